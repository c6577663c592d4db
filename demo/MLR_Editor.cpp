#include "demo/MLR_Editor.h"

#include "demo/DemoDataFiles.h"
#include "demo/Hypothesis_Test.h"
#include "demo/StatDemoData.h"
#include "statcomponents/StatToolsDialogs.h"

namespace orb {

TfrmMLREditor::TfrmMLREditor(QWidget* parent) : TfrmBasic(parent) {
  setObjectName("frmMLREditor");
  RegisterKesmarClasses();
  QrmMulLinReg = new TQrmMulLinReg(this);
  QrmMulLinReg->setObjectName("QrmMulLinReg");
  SetExplanation(
      {"Ready to use multiple linear regression editor can be  invoked with a single  procedure "
       "call (see the code) or  simply by dropping a TQrmMulLinReg component on the form  and "
       "then double clicking on it.",
       "Try changing data and parameters ..."});
  // Without its files the editor starts with an empty system; a failure
  // on Y leaves A unloaded.
  if (LoadDemoFile(QrmMulLinReg->Y(), kMulLinRegYFile))
    LoadDemoFile(QrmMulLinReg->A(), kMulLinRegAFile);
  QrmMulLinReg->SetDirty(true);

  Dialog = new TMulLinRegDialog(this);
  Dialog->SetSource(QrmMulLinReg);
  EmbedEditor(*Dialog, *Panel1);
}

}  // namespace orb

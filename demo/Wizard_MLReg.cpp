#include "demo/Wizard_MLReg.h"

#include "demo/DemoDataFiles.h"
#include "demo/MLRegWizard.h"
#include "demo/StatDemoData.h"
#include "statcomponents/StatTools.h"

namespace orb {

TfrmShowMLRWizard::TfrmShowMLRWizard(QWidget* parent) : TfrmBasic(parent) {
  setObjectName("frmShowMLRWizard");
  SetExplanation(
      {"By using TQrmMulLinReg component you can easiliy perform multiple linear regression. Just "
       "add a matrix of independent variables, vector of dependent variable and (optionally) "
       "weights and let Statistics regression routines do the rest."});
  Wizard = new TfrmMulLinRegWiz(Panel1);
  EmbedWizard(*Wizard, *Panel1);
  // Without its files the wizard starts with an empty system; a Y without
  // its A stays loaded and the system is not valid.
  if (LoadDemoFile(Wizard->QrmMulLinReg->Y(), kMulLinRegYFile))
    LoadDemoFile(Wizard->QrmMulLinReg->A(), kMulLinRegAFile);
}

}  // namespace orb

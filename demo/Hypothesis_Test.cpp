/*
 * Builds the hypothesis-test page: a TQrmHypothesisTest filled with two generated samples, and its
 * editor dialog opened inside Panel1 with OK and Cancel hidden. EmbedEditor connects
 * HideEditorButtons to the dialog's OnBeforeUpdate before calling Execute, so the handler is
 * already attached when the editor form is shown.
 */
#include "demo/Hypothesis_Test.h"

#include <QToolButton>

#include "components/QrmParametersEdit.h"
#include "demo/Application.h"
#include "numeric/Orbanum.h"
#include "statcomponents/StatEditorSupport.h"
#include "statcomponents/StatToolsDialogs.h"

namespace orb {

void HideEditorButtons(QWidget* Sender) {
  auto* form = qobject_cast<TParametersEditForm*>(Sender);
  if (form == nullptr) return;
  SetBarButtonVisible(*form, form->ButtonOK, false);
  SetBarButtonVisible(*form, form->ButtonCancel, false);
}

void EmbedEditor(TQrmDialog& Dialog, QWidget& Area) {
  // The connection's context object is Dialog, so Qt removes the connection when the dialog is
  // destroyed.
  QObject::connect(&Dialog, &TQrmDialog::OnBeforeUpdate, &Dialog, &HideEditorButtons);
  try {
    Dialog.Execute(false, &Area);
  } catch (...) {
    HandleException();
  }
}

TfrmHypTest::TfrmHypTest(QWidget* parent) : TfrmBasic(parent) {
  setObjectName("frmHypTest");
  RegisterKesmarClasses();
  QrmHypTest = new TQrmHypothesisTest(this);
  QrmHypTest->setObjectName("QrmHypTest");
  SetExplanation(
      {"Ready-to use hypothesis testing editor can be invoked with a single  procedure call (see "
       "the code) or simply by dropping a TQrmHypothesisTest  component on the form and then "
       "double clicking on it.",
       "Try changing data, hypothesis type and hypothesis method..."});
  // Both samples get 50 values before RandGauss fills them, around 5 and 3 with spread 0.2.
  // SetMean(5) and SetSigma(0.2) below take the same values as the first sample.
  QrmHypTest->DataVec1().Size(50, false);
  QrmHypTest->DataVec2().Size(50, false);
  QrmHypTest->DataVec1().RandGauss(5, 0.2);
  QrmHypTest->DataVec2().RandGauss(3, 0.2);
  QrmHypTest->SetDirty(true);
  QrmHypTest->SetMean(5);
  QrmHypTest->SetSigma(0.2);

  // The dialog edits QrmHypTest and, once embedded, fills Panel1.
  Dialog = new THypothesisTestDialog(this);
  Dialog->SetSource(QrmHypTest);
  EmbedEditor(*Dialog, *Panel1);
}

}  // namespace orb

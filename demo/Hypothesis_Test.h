// The hypothesis-test editor embedded in a page on two generated samples:
// the editor's options, size and recalculation, without OK and Cancel.
#pragma once

#include "demo/Basic_Form.h"

namespace orb {

class THypothesisTestDialog;
class TQrmDialog;
class TQrmHypothesisTest;

// The OnBeforeUpdate handler of the embedded editors: hides OK and Cancel
// of the editor form that is Sender (a page has nothing to confirm).
void HideEditorButtons(QWidget* Sender);

// Opens Dialog's editor on its source inside Area, without OK and Cancel;
// what that raises goes to the program's handler and leaves Area empty.
void EmbedEditor(TQrmDialog& Dialog, QWidget& Area);

class TfrmHypTest : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmHypTest(QWidget* parent = nullptr);

  // Owned by the page; the dialog owns the editor form that fills Panel1.
  TQrmHypothesisTest* QrmHypTest = nullptr;
  THypothesisTestDialog* Dialog = nullptr;
};

}  // namespace orb

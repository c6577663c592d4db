// The multiple-regression editor embedded in a page, its data read from the
// program's folder.
#pragma once

#include "demo/Basic_Form.h"

namespace orb {

class TMulLinRegDialog;
class TQrmMulLinReg;

class TfrmMLREditor : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmMLREditor(QWidget* parent = nullptr);

  // Owned by the page; the dialog owns the editor form that fills Panel1.
  TQrmMulLinReg* QrmMulLinReg = nullptr;
  TMulLinRegDialog* Dialog = nullptr;
};

}  // namespace orb

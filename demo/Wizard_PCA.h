// The principal-component wizard inside an example page, its data read from
// the program's folder and its Cancel button hidden.
#pragma once

#include "demo/Basic_Form.h"

namespace orb {

class TfrmPCAWiz;

class TfrmShowPCAWizard : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmShowPCAWizard(QWidget* parent = nullptr);

  // Owned by the page.
  TfrmPCAWiz* Wizard = nullptr;
};

}  // namespace orb

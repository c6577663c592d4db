// The multiple-regression wizard inside an example page, its data read from
// the program's folder and its Cancel button hidden (the page has none to
// close).
#pragma once

#include "demo/Basic_Form.h"

namespace orb {

class TfrmMulLinRegWiz;

class TfrmShowMLRWizard : public TfrmBasic {
  Q_OBJECT

 public:
  explicit TfrmShowMLRWizard(QWidget* parent = nullptr);

  // Owned by the page.
  TfrmMulLinRegWiz* Wizard = nullptr;
};

}  // namespace orb

// The variables control charts: X-bar, R and S charts of subgroup data, with
// the points beyond the control limits marked by their subgroup's index.
#pragma once

#include "demo/Basic_QC.h"
#include "demo/RadioGroup.h"

namespace orb {

class TfrmQCXR : public TfrmBasicQC {
  Q_OBJECT

 public:
  explicit TfrmQCXR(QWidget* parent = nullptr);

  TRadioGroup* RadioGroup1 = nullptr;

  void UpdateChart() override;

 protected:
  void FormShow() override { UpdateChart(); }
};

}  // namespace orb

// The attribute control charts: p, np, u and c charts of defect counts in
// samples of a common size, with the points beyond the limits marked.
#pragma once

#include <memory>

#include "demo/Basic_QC.h"
#include "demo/RadioGroup.h"

namespace orb {

class TfrmQCAttr : public TfrmBasicQC {
  Q_OBJECT

 public:
  explicit TfrmQCAttr(QWidget* parent = nullptr);
  ~TfrmQCAttr() override;

  QLabel* Label3 = nullptr;
  QLineEdit* Edit2 = nullptr;
  TRadioGroup* RadioGroup1 = nullptr;

  // Defects per sample.
  TVec& Counts() { return *Counts_; }
  int SampleSize() const { return SampleSize_; }

  void UpdateChart() override;
  // The sample size typed into Edit2 applies when editing finishes. A text
  // that is no integer, or a size below 1, is reported and the old size
  // stays.
  void Edit2Change();
  // "Edit Data": the value editor on the counts, modal; the chart keeps the
  // old counts until a setting changes.
  void Button2Click() override;

 protected:
  void FormShow() override;

 private:
  std::unique_ptr<TVec> Counts_;
  int SampleSize_ = 100;
};

}  // namespace orb

// The Weibull probability plot of a sample, on a logarithmic data axis so
// that the reference line is straight, its left axis in probabilities.
#pragma once

#include <memory>

#include "demo/Basic_Prob.h"

namespace orb {

class TfrmWeibullProb : public TfrmBasicProb {
  Q_OBJECT

 public:
  explicit TfrmWeibullProb(QWidget* parent = nullptr);
  ~TfrmWeibullProb() override;

  const TVec& Data() const { return *Data_; }
  void UpdatePlot() override;

 protected:
  // A Weibull sample of F(x) = 1 - exp(-A x^B).
  void Regenerate(int N, double A, double B) override;

 private:
  void Plot(const TVec& Sample);
  std::unique_ptr<TVec> Data_;
};

}  // namespace orb

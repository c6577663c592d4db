// The normal probability plot of a sample, its left axis in probabilities.
#pragma once

#include <memory>

#include "demo/Basic_Prob.h"

namespace orb {

class TfrmNormalProb : public TfrmBasicProb {
  Q_OBJECT

 public:
  explicit TfrmNormalProb(QWidget* parent = nullptr);
  ~TfrmNormalProb() override;

  const TVec& Data() const { return *Data_; }
  void UpdatePlot() override;

 protected:
  // A Gaussian sample with mean Mu and standard deviation Sigma.
  void Regenerate(int N, double Mu, double Sigma) override;

 private:
  void Plot(const TVec& Sample);
  std::unique_ptr<TVec> Data_;
};

}  // namespace orb

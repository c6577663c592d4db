// The quantile-quantile plot of two samples.
#pragma once

#include <memory>

#include "demo/Basic_Prob.h"

namespace orb {

class TfrmQQPlot : public TfrmBasicProb {
  Q_OBJECT

 public:
  explicit TfrmQQPlot(QWidget* parent = nullptr);
  ~TfrmQQPlot() override;

  const TVec& XData() const { return *XData_; }
  const TVec& YData() const { return *YData_; }
  void UpdatePlot() override;

 protected:
  // Two Gaussian samples of N points, both with mean Mu and standard
  // deviation Sigma.
  void Regenerate(int N, double Mu, double Sigma) override;

 private:
  void Plot(const TVec& X, const TVec& Y);
  std::unique_ptr<TVec> XData_, YData_;
};

}  // namespace orb

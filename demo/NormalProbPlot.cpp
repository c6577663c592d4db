/*
 * Plots a Gaussian sample on a normal probability chart. The constructor fills Data_ with 100
 * draws of mean 3.5 and deviation 0.1 and plots them. Regenerate replaces the sample with a new
 * one of the chosen size and parameters. Each plot goes through ShowPlot, whose callback lets
 * StatNormalPlot fill the point coordinates and the axis ranges.
 */
#include "demo/NormalProbPlot.h"

#include "numeric/Orbanum.h"

namespace orb {

TfrmNormalProb::TfrmNormalProb(QWidget* parent)
    : TfrmBasicProb({.Title = "Normal probability plot",
                     .BottomTitle = "Data",
                     .LeftTitle = "Probability",
                     .AxisType = stNormalSeries,
                     .EditFirst = false,
                     .PenCaption = "Slope pen...",
                     .FirstCaption = "Mu",
                     .FirstPrompt = "Mu (average) : ",
                     .SecondCaption = "Sigma",
                     .SecondPrompt = "Sigma (Std.dev.) : ",
                     .FirstRule = {"Mu", -INF, INF},
                     .SecondRule = {"Sigma", 0, INF, true}},
                    parent),
      Data_(std::make_unique<TVec>()) {
  setObjectName("frmNormalProb");
  SetExplanation({"Normal probability plot", "",
                  "The TStatSpecialSeries can be used to plot the Normal probability Chart. Most "
                  "properties can be customized (click the \"Edit\" button)"});
  Data_->Size(100, false);
  Data_->RandGauss(3.5, 0.1);
  UpdatePlot();
}

TfrmNormalProb::~TfrmNormalProb() = default;

void TfrmNormalProb::Plot(const TVec& Sample) {
  ShowPlot([&Sample](TVec& x, TVec& y, double& x0, double& x1, double& y0, double& y1) {
    StatNormalPlot(Sample, x, y, x0, x1, y0, y1, false);
  });
}

void TfrmNormalProb::UpdatePlot() { Plot(*Data_); }

void TfrmNormalProb::Regenerate(int N, double Mu, double Sigma) {
  auto sample = std::make_unique<TVec>();
  sample->Size(N, false);
  sample->RandGauss(Mu, Sigma);
  Plot(*sample);
  // The new sample is plotted before it replaces Data_, so if Plot throws, Data_ keeps the
  // previous sample.
  Data_ = std::move(sample);
}

}  // namespace orb

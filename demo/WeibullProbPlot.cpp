/*
 * The Weibull probability-plot page. The constructor configures the shared probability-plot base,
 * makes the data axis logarithmic and plots a sample of 100 values. Regenerate replaces the
 * sample, and Plot draws any sample through StatWeibullPlot.
 */
#include "demo/WeibullProbPlot.h"

#include "numeric/Orbanum.h"
#include "statistics/Random.h"

namespace orb {

TfrmWeibullProb::TfrmWeibullProb(QWidget* parent)
    : TfrmBasicProb({.Title = "Weibull probability plot",
                     .BottomTitle = "Data",
                     .LeftTitle = "Probability",
                     .AxisType = stWeibullSeries,
                     .EditFirst = false,
                     .PenCaption = "Slope pen...",
                     .FirstCaption = "a",
                     .FirstPrompt = "a (average) : ",
                     .SecondCaption = "b",
                     .SecondPrompt = "b (Std.dev.) : ",
                     .FirstRule = {"a", -INF, INF},
                     .SecondRule = {"b", -INF, INF}},
                    parent),
      Data_(std::make_unique<TVec>()) {
  setObjectName("frmWeibullProb");
  // The reference line is straight in ln x.
  Chart1->BottomAxis().SetLogarithmic(true);
  SetExplanation({"Weibull probability plot", "",
                  "The TStatSpecialSeries can be used to plot the Weibull probability Chart. Most "
                  "properties can be customized (click the \"Edit\" button)"});
  // The starting sample is 100 values drawn with A 3 and B 2.2.
  Data_->Size(100, false);
  RandomWeibull(3, 2.2, *Data_);
  UpdatePlot();
}

TfrmWeibullProb::~TfrmWeibullProb() = default;

void TfrmWeibullProb::Plot(const TVec& Sample) {
  // ShowPlot supplies the point vectors and the axis ranges, and StatWeibullPlot fills them from
  // Sample.
  ShowPlot([&Sample](TVec& x, TVec& y, double& x0, double& x1, double& y0, double& y1) {
    StatWeibullPlot(Sample, x, y, x0, x1, y0, y1, false);
  });
}

void TfrmWeibullProb::UpdatePlot() { Plot(*Data_); }

void TfrmWeibullProb::Regenerate(int N, double A, double B) {
  auto sample = std::make_unique<TVec>();
  sample->Size(N, false);
  RandomWeibull(A, B, *sample);
  // The sample is plotted before Data_ takes it, so if Plot throws, Data_ and Data() keep the old
  // sample.
  Plot(*sample);
  Data_ = std::move(sample);
}

}  // namespace orb

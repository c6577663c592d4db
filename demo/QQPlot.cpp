/*
 * Shows a quantile-quantile plot of two samples on the TfrmBasicProb base. The base is configured
 * with Mu and Sigma prompts whose rules allow any Mu and a Sigma from 0 upward. The constructor
 * starts with 100 draws from a normal distribution with mean 5 and standard deviation 0.1, against
 * 100 draws with mean 3 and standard deviation 0.3. Regenerate builds two new samples of size N
 * with a common Mu and Sigma and plots them. Only after that does it replace the stored pair, so
 * an exception from plotting leaves the old samples in place.
 */
#include "demo/QQPlot.h"

#include "components/Colors.h"
#include "demo/ChartStyle.h"
#include "numeric/Orbanum.h"

namespace orb {

TfrmQQPlot::TfrmQQPlot(QWidget* parent)
    : TfrmBasicProb({.Title = "Quantile-Quantile plot",
                     .BottomTitle = "X Quantiles",
                     .LeftTitle = "Y Quantiles",
                     .AxisType = stQQSeries,
                     .EditFirst = true,
                     .PenCaption = "Slope pen ...",
                     .FirstCaption = "Mu",
                     .FirstPrompt = "Mu (average) : ",
                     .SecondCaption = "Sigma",
                     .SecondPrompt = "Sigma (Std.dev.) : ",
                     .FirstRule = {"Mu", -INF, INF},
                     .SecondRule = {"Sigma", 0, INF, true}},
                    parent),
      XData_(std::make_unique<TVec>()),
      YData_(std::make_unique<TVec>()) {
  setObjectName("frmQQPlot");
  // A red dotted hair line vanished on the blue gradient.
  Series1->SlopePen().SetColor(ColorFromBGR(clWhite));
  Series1->SlopePen().SetStyle(Qt::DashLine);
  Series1->SlopePen().SetWidth(2);
  KeepClearOfBorder(Chart1->LeftAxis());
  KeepClearOfBorder(Chart1->BottomAxis());
  SetExplanation({"The Quantile-Quantile plot", "",
                  "The TStatSpecialSeries can be used to plot the Quantile-Quantile Chart. Most "
                  "properties can be customized (click the \"Edit\" button)"});
  XData_->Size(100, false);
  XData_->RandGauss(5, 0.1);
  YData_->Size(100, false);
  YData_->RandGauss(3, 0.3);
  UpdatePlot();
}

TfrmQQPlot::~TfrmQQPlot() = default;

void TfrmQQPlot::Plot(const TVec& X, const TVec& Y) {
  // ShowPlot supplies the output vectors and the axis ends, and StatQQPlot fills them from X and
  // Y. The lambda holds X and Y by reference, so it must run before Plot returns.
  ShowPlot([&X, &Y](TVec& x, TVec& y, double& x0, double& x1, double& y0, double& y1) {
    StatQQPlot(X, Y, x, y, x0, x1, y0, y1, false, false);
  });
}

void TfrmQQPlot::UpdatePlot() { Plot(*XData_, *YData_); }

void TfrmQQPlot::Regenerate(int N, double Mu, double Sigma) {
  auto x = std::make_unique<TVec>();
  auto y = std::make_unique<TVec>();
  x->Size(N, false);
  x->RandGauss(Mu, Sigma);
  // Size(*x) gives y the length of x, so both samples have N values.
  y->Size(*x);
  y->RandGauss(Mu, Sigma);
  Plot(*x, *y);
  // The moves come after Plot, so a failed plot leaves XData_ and YData_ unchanged.
  XData_ = std::move(x);
  YData_ = std::move(y);
}

}  // namespace orb

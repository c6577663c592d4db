// A tool that relabels a vertical axis drawn in quantile units with the
// matching probabilities: standard-normal quantiles for normal probability
// plots, ln(ln(1/(1 - p))) for Weibull plots.
#pragma once

#include <functional>

#include "components/chart/ChartTools.h"

class QString;

namespace orb {

// What the values of the relabelled axis are: standard-normal quantiles,
// ln(ln(1/(1 - p))), or data (a quantile-quantile plot, left as it is).
enum TProbSeriesType : int { stNormalSeries, stWeibullSeries, stQQSeries };

// The probability a label of the axis shows for the axis value V.
double AxisProbability(TProbSeriesType type, double V);

class TStatAxisLabelTool : public TChartAxisTool {
  Q_OBJECT
 public:
  explicit TStatAxisLabelTool(QObject* owner = nullptr);
  // Gives the chart back the label handler it had before the tool came.
  ~TStatAxisLabelTool() override;

  TProbSeriesType ProbSeriesType() const { return type_; }
  void SetProbSeriesType(TProbSeriesType t);

  // Attaching makes the tool the chart's label handler; the handler the
  // chart had is remembered and put back when the tool is detached or
  // destroyed (unless another handler has replaced the tool's meanwhile).
  void SetParentChart(TChart* chart) override;

  std::string EditorClassName() const override { return "TStatAxisEditor"; }
  QString Description() const override;

  // The chart's label handler while attached: on the tool's vertical axis,
  // a label that reads as a number (thousands separators removed) becomes
  // its probability in the axis' value format; anything else is left.
  void GetAxisLabel(TChartAxis* axis, QString& text) const;

 private:
  void Detach();

  TProbSeriesType type_ = stNormalSeries;
  std::function<void(TChartAxis*, QString&)> previous_;
};

}  // namespace orb

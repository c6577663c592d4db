/*
 * Makes the tool the chart's axis-label handler and turns numeric labels of its vertical axis into
 * probabilities. SetParentChart first detaches from the old chart, then saves the new chart's
 * current handler in previous_ and installs a LabelHook pointing at the tool. Detach restores
 * previous_ only when the chart's handler is still this tool's hook. GetAxisLabel parses the text
 * the axis formatter produced and writes AxisProbability of it back in the axis' value format.
 */
#include "components/chart/StatAxisLabelTool.h"

#include <QPointer>
#include <cmath>

#include "components/chart/Chart.h"
#include "numeric/NumberText.h"
#include "numeric/Probabilities.h"

namespace orb {

namespace {

// The handler a tool installs. It reaches the tool through a guarded
// pointer, so a chart that still holds it after the tool is gone calls
// nothing freed; the tool recognises its own handler by this type.
struct LabelHook {
  QPointer<const TStatAxisLabelTool> tool;
  void operator()(TChartAxis* axis, QString& text) const {
    if (tool) tool->GetAxisLabel(axis, text);
  }
};

// std::function::target yields null unless the stored callable is a LabelHook, and a hook of
// another tool holds a different pointer, so neither counts as this tool's.
bool InstalledBy(const TChart& chart, const TStatAxisLabelTool* tool) {
  const LabelHook* hook = chart.OnGetAxisLabel().target<LabelHook>();
  return hook && hook->tool == tool;
}

}  // namespace

// The Weibull case inverts V = ln(ln(1/(1 - p))): exp(V) gives ln(1/(1 - p)), its exp gives 1/(1 -
// p), so 1 minus its reciprocal is p. For V = 0 this gives 1 - 1/e, about 0.632. Normal V = 0
// gives 0.5; a QQ plot keeps V.
double AxisProbability(TProbSeriesType type, double V) {
  switch (type) {
    case stNormalSeries:
      return NormalCDF(V);
    case stWeibullSeries:
      return 1 - 1 / std::exp(std::exp(V));
    default:
      return V;
  }
}

TStatAxisLabelTool::TStatAxisLabelTool(QObject* owner) : TChartAxisTool(owner) {}

TStatAxisLabelTool::~TStatAxisLabelTool() { Detach(); }

QString TStatAxisLabelTool::Description() const { return QStringLiteral("Probability label"); }

void TStatAxisLabelTool::SetProbSeriesType(TProbSeriesType t) {
  // Repaints only when StoreChanged reports that the type changed.
  if (StoreChanged(type_, t)) Repaint();
}

void TStatAxisLabelTool::Detach() {
  TChart* chart = ParentChart();
  // Restoring only while the tool's own hook is installed keeps a handler that replaced it
  // meanwhile from being overwritten; previous_ is cleared in either case.
  if (chart && InstalledBy(*chart, this)) chart->SetOnGetAxisLabel(std::move(previous_));
  previous_ = nullptr;
}

void TStatAxisLabelTool::SetParentChart(TChart* chart) {
  if (chart == ParentChart()) return;
  // Runs before the base call because Detach reads ParentChart(), which must still be the old
  // chart.
  Detach();
  TChartAxisTool::SetParentChart(chart);
  if (!chart) return;
  previous_ = chart->OnGetAxisLabel();
  chart->SetOnGetAxisLabel(LabelHook{this});
}

void TStatAxisLabelTool::GetAxisLabel(TChartAxis* axis, QString& text) const {
  const TChartAxis* mine = Axis();
  // Leaves the text as formatted when the tool is inactive, has no axis, the axis is another or
  // horizontal one, or the plot is a QQ plot.
  if (!Active() || !mine || axis != mine || !mine->Vertical() || type_ == stQQSeries) return;
  // The character removed is derived from the decimal separator, so a label with grouped digits
  // still parses as one number.
  const QChar thousands = QLatin1Char(OtherDecimalSeparator(DecimalSeparator()));
  QString plain = text;
  plain.remove(thousands);
  double v;
  // A label that does not parse as a number stays as it was.
  if (!TryStrToFloat(plain.toStdString(), v)) return;
  text =
      QString::fromStdString(FormatSample(mine->Labels().ValueFormat(), AxisProbability(type_, v)));
}

}  // namespace orb

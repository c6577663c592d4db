/*
 * Implements the axis settings and the geometry queries that read the axis's layout binding. The
 * title, labels, grid and axis pen forward their Changed signals to the axis, and the axis
 * forwards its own Changed to the chart's Invalidate, so editing any sub-setting reaches a redraw.
 * The setters for ends, automatic flags and log scale all go through EndsChanged, which drops the
 * binding's view before signalling. Until a binding exists whose axis rect has positive width and
 * height, the geometry functions give NaN, 0 or an invalid mapper.
 */
#include "components/chart/ChartAxis.h"

#include <limits>

#include "components/chart/Chart.h"
#include "components/chart/detail/ChartImpl.h"
#include "numeric/MathCore.h"

namespace orb {

TChartAxisTitle::TChartAxisTitle(QObject* parent, int angle)
    : TChartPersistent(parent), angle_(angle), font_(new TChartFont(this)) {
  connect(font_, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
}

TChartAxisLabels::TChartAxisLabels(QObject* parent)
    : TChartPersistent(parent), font_(new TChartFont(this)) {
  connect(font_, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
}

// The right axis title gets angle 270, other vertical titles get 90 and horizontal ones get 0. The
// depth axis starts hidden.
TChartAxis::TChartAxis(TChart* chart, TChartAxisKind kind, bool horizontal)
    : TChartPersistent(chart),
      chart_(chart),
      kind_(kind),
      horizontal_(horizontal),
      title_(new TChartAxisTitle(this, kind == akRight ? 270 : (horizontal ? 0 : 90))),
      labels_(new TChartAxisLabels(this)),
      grid_(new TChartPen(this, QColor(0xA0, 0xA0, 0xA0), 1, Qt::DotLine)),
      axisPen_(new TChartPen(this, Qt::black)) {
  for (TChartPersistent* p :
       std::initializer_list<TChartPersistent*>{title_, labels_, grid_, axisPen_})
    connect(p, &TChartPersistent::Changed, this, &TChartPersistent::Changed);
  // This is chained after the sub-object connections, so an edit to the grid pen travels from the
  // grid to the axis to the chart's Invalidate.
  connect(this, &TChartPersistent::Changed, chart, &TChart::Invalidate);
  if (kind == akDepth) visible_ = false;
}

TChartAxis::~TChartAxis() = default;

int TChartAxis::Index() const { return chart_ ? chart_->AxisIndex(this) : -1; }

void TChartAxis::SetOtherSide(bool b) {
  // An unchanged value returns without any notification. A real change is reported to the chart
  // through AxisChanged rather than through Changed.
  if (b == otherSide_) return;
  otherSide_ = b;
  if (chart_) chart_->AxisChanged(this, true);
}

void TChartAxis::EndsChanged() {
  // The binding's view is cleared before Changed so that the redraw starts from the stored ends.
  // With no binding, only Changed is emitted.
  if (binding_) binding_->view.reset();
  emit Changed();
}

// These flag setters always signal, even when the flag already held that value, unlike the
// Update-based setters.
void TChartAxis::SetAutomatic(bool b) {
  autoMin_ = autoMax_ = b;
  EndsChanged();
}

void TChartAxis::SetAutomaticMinimum(bool b) {
  autoMin_ = b;
  EndsChanged();
}

void TChartAxis::SetAutomaticMaximum(bool b) {
  autoMax_ = b;
  EndsChanged();
}

void TChartAxis::SetMinimum(double v) {
  min_ = v;
  // A fixed end takes effect at once. While the end is automatic, SetMinimum(5) only stores 5 and
  // leaves Minimum() unchanged.
  if (!autoMin_) effMin_ = v;
  EndsChanged();
}

void TChartAxis::SetMaximum(double v) {
  max_ = v;
  if (!autoMax_) effMax_ = v;
  EndsChanged();
}

void TChartAxis::SetMinMax(double lo, double hi) {
  // The swap makes SetMinMax(10, 2) equal to SetMinMax(2, 10).
  if (lo > hi) std::swap(lo, hi);
  autoMin_ = autoMax_ = false;
  min_ = effMin_ = lo;
  max_ = effMax_ = hi;
  EndsChanged();
}

void TChartAxis::SetIncrement(double inc) {
  // The test !(inc >= 0) also catches NaN. Negative, NaN and infinite increments all become 0,
  // which means automatic spacing.
  if (!(inc >= 0) || !std::isfinite(inc)) inc = 0;
  Update(increment_, inc);
}

void TChartAxis::SetLogarithmic(bool b) {
  if (b == log_) return;
  log_ = b;
  EndsChanged();
}

namespace {
// Returns true only once the binding has a QCustomPlot axis whose axis rect has a positive size.
bool LaidOut(const detail::AxisBinding* b) {
  return b && b->qcp && b->qcp->axisRect() && b->qcp->axisRect()->width() > 0 &&
         b->qcp->axisRect()->height() > 0;
}
}  // namespace

double TChartAxis::CalcPosValue(double value) const {
  if (!LaidOut(binding_) || !std::isfinite(value)) return NaN;
  // A logarithmic axis has no pixel for zero or negative values.
  if (log_ && !(value > 0)) return NaN;
  // The binding's scale turns axis values into plot coordinates, and CalcPosPoint divides by it to
  // go back.
  return binding_->qcp->coordToPixel(value * binding_->scale);
}

double TChartAxis::CalcPosPoint(double pixel) const {
  if (!LaidOut(binding_)) return NaN;
  return binding_->qcp->pixelToCoord(pixel) / binding_->scale;
}

TAxisMapper TChartAxis::Mapper() const {
  TAxisMapper m;
  if (!LaidOut(binding_)) return m;
  const QCPAxis& q = *binding_->qcp;
  const QCPRange r = q.range();
  m.log = q.scaleType() == QCPAxis::stLogarithmic;
  // Two pixels of QCustomPlot's own mapping fix the line, so series,
  // grid and ticks agree to the pixel.
  const double p0 = q.coordToPixel(r.lower), p1 = q.coordToPixel(r.upper);
  // On a log axis the line is fitted in ln space, which matches TAxisMapper::Map taking ln v
  // before computing a + b·v.
  const double u0 = m.log ? std::log(r.lower) : r.lower;
  const double u1 = m.log ? std::log(r.upper) : r.upper;
  // The test !(u1 != u0) also rejects NaN, so a zero or NaN span leaves the mapper invalid.
  if (!(u1 != u0) || !std::isfinite(p0) || !std::isfinite(p1)) return m;
  // In plot coordinates first, whose span is finite; the scale then turns
  // the slope into pixels per axis value.
  const double slope = (p1 - p0) / (u1 - u0);
  // On a linear axis, b absorbs the scale. For example, with p0=100, p1=300 and range 0..10, the
  // slope is 20 and a is 100; a scale of 2 makes b 40, so Map(5) gives 300.
  m.b = m.log ? slope : slope * binding_->scale;
  m.a = p0 - slope * u0;
  m.valid = std::isfinite(m.a) && std::isfinite(m.b);
  return m;
}

int TChartAxis::IStartPos() const {
  if (!LaidOut(binding_)) return 0;
  const QRect r = binding_->qcp->axisRect()->rect();
  // QRect's right() and bottom() are inclusive, so IEndPos is the last pixel inside the rect.
  return horizontal_ ? r.left() : r.top();
}

int TChartAxis::IEndPos() const {
  if (!LaidOut(binding_)) return 0;
  const QRect r = binding_->qcp->axisRect()->rect();
  return horizontal_ ? r.right() : r.bottom();
}

bool TChartAxis::Shown() const { return binding_ && binding_->shown; }

QVector<double> TChartAxis::TickValues() const {
  // Returns a copy from the last layout, or an empty vector before any binding exists.
  return binding_ ? binding_->ticks : QVector<double>();
}

QVector<QString> TChartAxis::TickLabels() const {
  return binding_ ? binding_->labels : QVector<QString>();
}

}  // namespace orb

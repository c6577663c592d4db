// Axis rendering on QCustomPlot: tick generation and the axis painter.
#include <QFontMetrics>
#include <algorithm>
#include <cmath>

#include "components/chart/AxisTicks.h"
#include "components/chart/detail/ChartImpl.h"
#include "numeric/NumberText.h"

namespace orb::detail {

namespace {

// Copies StepMultiples' result into the QVector that QCustomPlot's ticker interface uses.
void Multiples(const QCPRange& r, double step, QVector<double>& ticks) {
  const std::vector<double> t = StepMultiples(r.lower, r.upper, step);
  ticks = QVector<double>(t.begin(), t.end());
}

QString Formatted(const TChartAxis& a, double v) {
  return QString::fromStdString(FormatSample(a.Labels().ValueFormat(), v));
}

}  // namespace

// The formatted label is handed to the chart's label hook, which may rewrite it in place; this is
// how a probability-label tool relabels an axis.
QString ChartTicker::Label(double v) const {
  TChartAxis* a = binding_->axis;
  QString text = Formatted(*a, v);
  if (TChart* c = a->Chart(); c && c->OnGetAxisLabel()) {
    try {
      c->OnGetAxisLabel()(a, text);
    } catch (const std::exception& e) {
      // A failing hook leaves the label as formatted.
      if (binding_->impl) binding_->impl->ReportDrawingError("the axis label hook", e);
    }
  }
  return text;
}

// Pixels one tick needs along the axis for its label not to touch the next.
double ChartTicker::Spacing(const QCPRange& r, double step) const {
  TChartAxis* a = binding_->axis;
  const QFontMetrics fm(a->Labels().Font().Font());
  // A vertical axis needs one text row per tick, whatever the step.
  if (!a->Horizontal()) return fm.height() * 1.4;
  QVector<double> t;
  Multiples(r, step, t);
  int widest = 0;
  const int n = static_cast<int>(t.size());
  // Only about 50 labels are measured: with 500 ticks the stride is 10.
  const int stride = std::max(1, n / 50);
  for (int i = 0; i < n; i += stride)
    widest = std::max(widest, fm.horizontalAdvance(Formatted(*a, t[i])));
  // The widest label plus two average character widths of gap.
  return widest + 2.0 * fm.averageCharWidth();
}

void ChartTicker::LinearTicks(const QCPRange& r, double len, QVector<double>& ticks) const {
  ticks.clear();
  const double span = r.upper - r.lower;
  // !(span > 0) also rejects a NaN span, so empty, reversed and non-finite ranges give no ticks.
  if (!(span > 0) || !std::isfinite(span)) return;
  const double inc = binding_->axis->Increment();
  // The widest step the room allows first guesses the count; it is then
  // widened until neighbouring labels leave a gap.
  double step = 0;
  {
    // The label width at a step of a fifth of the span estimates how many ticks fit: with len 400
    // and 80 pixels per tick, count is 5 and raw is span / 5.
    const double perTick = Spacing(r, NiceStep(span / 5));
    const double count = std::max(1.0, std::floor(len / std::max(1.0, perTick)));
    const double raw = span / count;
    // With an increment the step is the smallest multiple of it not below raw, and at least one
    // increment: inc 0.5 and raw 1.2 give 1.5. The 1e-9 keeps a raw of exactly 3 increments from
    // becoming 4.
    step = inc > 0 ? inc * std::max(1.0, std::ceil(raw / inc - 1e-9)) : NiceStep(raw);
  }
  // Caps the count at 2000 ticks before any labels are measured.
  if (span / step > 2000) step = NiceStep(span / 2000);
  // At most 30 widenings; the loop stops once the pixel distance step / span * len gives the
  // labels room. With an increment, step 1.5 and inc 0.5 become 2.0.
  for (int iter = 0; iter < 30; ++iter) {
    const double need = Spacing(r, step);
    if (step / span * len >= need) break;
    if (inc > 0)
      step = inc * (std::floor(step / inc + 0.5) + 1);
    else
      step = NextNiceStep(step);
  }
  Multiples(r, step, ticks);
}

void ChartTicker::LogTicks(const QCPRange& r, double len, QVector<double>& ticks,
                           QVector<double>* subTicks) const {
  ticks.clear();
  const QFontMetrics fm(binding_->axis->Labels().Font().Font());
  // Narrow ranges get ticks from NarrowLogTicks, which asks for each label's pixel need: its width
  // plus two character widths on a horizontal axis, a row on a vertical one.
  if (IsNarrowLogRange(r.lower, r.upper)) {
    // Decade ticks would label such a range once or never.
    const TChartAxis& a = *binding_->axis;
    const double avg = fm.averageCharWidth(), rowHeight = fm.height() * 1.4;
    const std::vector<double> t = NarrowLogTicks(r.lower, r.upper, len, [&](double v) {
      return a.Horizontal() ? fm.horizontalAdvance(Formatted(a, v)) + 2.0 * avg : rowHeight;
    });
    ticks = QVector<double>(t.begin(), t.end());
    return;
  }
  // Decade exponents run from floor(log10 lower) to ceil(log10 upper), with 1e-9 keeping exact
  // powers from moving outwards: 1 to 1000 gives 0 to 3.
  const double lo = std::floor(std::log10(r.lower) + 1e-9);
  const double hi = std::ceil(std::log10(r.upper) - 1e-9);
  // A horizontal decade label is taken as five average character widths plus 12 pixels.
  const double need =
      binding_->axis->Horizontal() ? 5.0 * fm.averageCharWidth() + 12 : fm.height() * 1.4;
  const double fit = std::max(1.0, std::floor(len / need));
  // Decades per labelled tick: 8 decades with room for 3 labels give every 3.
  const double every = std::max(1.0, std::ceil((hi - lo) / fit));
  for (double e = lo; e <= hi; e += 1) {
    const double t = std::pow(10.0, e);
    // Labels decades a multiple of every from lo that lie inside the range, within a 1e-12
    // relative tolerance.
    if (std::fmod(e - lo, every) == 0 && t >= r.lower * (1 - 1e-12) && t <= r.upper * (1 + 1e-12))
      ticks.push_back(t);
    // The 2 to 9 multiples of each decade are minor ticks only when every decade is labelled, and
    // only strictly inside the range.
    if (subTicks && every == 1)
      for (int m = 2; m <= 9; ++m) {
        const double s = m * t;
        if (s > r.lower && s < r.upper) subTicks->push_back(s);
      }
  }
}

void ChartTicker::generate(const QCPRange& range, const QLocale&, QChar, int,
                           QVector<double>& ticks, QVector<double>* subTicks,
                           QVector<QString>* tickLabels) {
  ticks.clear();
  if (subTicks) subTicks->clear();
  TChartAxis* a = binding_->axis;
  // The axis rect's length along the axis, 400 pixels without a plot, never under 20.
  const double len =
      std::max(20.0, binding_->qcp ? (a->Horizontal() ? binding_->qcp->axisRect()->width()
                                                      : binding_->qcp->axisRect()->height())
                                   : 400.0);
  // Linear ticks are chosen among the values the labels show; the plot's
  // coordinates are the axis values times the binding's scale.
  const double k = a->Logarithmic() ? 1.0 : a->Labels().ValueScale();
  // Plot coordinates are label values / k * q: with k 1000 and q 1, a range 0 to 0.01 picks ticks
  // over 0 to 10, and tick 2 is stored as 0.002 at plot coordinate 0.002.
  const double q = binding_->scale;
  // A logarithmic axis whose range reaches zero or below falls back to linear ticks.
  if (a->Logarithmic() && range.lower > 0) {
    LogTicks(range, len, ticks, subTicks);
  } else {
    LinearTicks(QCPRange(range.lower / q * k, range.upper / q * k), len, ticks);
    const int minor = a->MinorTickCount();
    if (subTicks && minor > 0 && ticks.size() >= 2) {
      const double step = ticks[1] - ticks[0];
      const double sub = step / (minor + 1);
      // Starting one step before the first major tick also yields minor ticks below it; all are
      // kept only strictly inside the range.
      for (double base = ticks.front() - step; base <= ticks.back(); base += step)
        for (int m = 1; m <= minor; ++m) {
          const double s = (base + m * sub) / k * q;
          if (s > range.lower && s < range.upper) subTicks->push_back(s);
        }
    }
  }
  QVector<QString> labels;
  QVector<double> values;
  labels.reserve(ticks.size());
  values.reserve(ticks.size());
  // Labels are made from the tick in label units; the binding keeps the axis value t / k and the
  // tick becomes a plot coordinate.
  for (double& t : ticks) {
    labels.push_back(Label(t));
    values.push_back(t / k);
    t = t / k * q;
  }
  if (tickLabels) *tickLabels = labels;
  // The binding keeps the values and labels of the latest generation.
  binding_->ticks = values;
  binding_->labels = labels;
}

// ---- axis painter

ChartAxisPainter::ChartAxisPainter(QCustomPlot* plot, AxisBinding* b,
                                   const QCPAxisPainterPrivate& f)
    : QCPAxisPainterPrivate(plot), binding_(b) {
  // The replacement takes over every setting of the stock painter it was built from.
  type = f.type;
  basePen = f.basePen;
  lowerEnding = f.lowerEnding;
  upperEnding = f.upperEnding;
  labelPadding = f.labelPadding;
  labelFont = f.labelFont;
  labelColor = f.labelColor;
  label = f.label;
  tickLabelPadding = f.tickLabelPadding;
  tickLabelRotation = f.tickLabelRotation;
  tickLabelSide = f.tickLabelSide;
  substituteExponent = f.substituteExponent;
  numberMultiplyCross = f.numberMultiplyCross;
  tickLengthIn = f.tickLengthIn;
  tickLengthOut = f.tickLengthOut;
  subTickLengthIn = f.subTickLengthIn;
  subTickLengthOut = f.subTickLengthOut;
  tickPen = f.tickPen;
  subTickPen = f.subTickPen;
  tickLabelFont = f.tickLabelFont;
  tickLabelColor = f.tickLabelColor;
  axisRect = f.axisRect;
  viewportRect = f.viewportRect;
  offset = f.offset;
  abbreviateDecimalPowers = f.abbreviateDecimalPowers;
  reversedEndings = f.reversedEndings;
}

// Left and right axes with outside labels reserve the width the labels' Size asks for beyond the
// widest label: 60 wanted and 42 measured give 18 more pixels.
int ChartAxisPainter::ExtraLabelRoom() const {
  const int want = binding_->axis->Labels().Size();
  if (want <= 0 || tickLabels.isEmpty() || tickLabelSide != QCPAxis::lsOutside) return 0;
  if (type != QCPAxis::atLeft && type != QCPAxis::atRight) return 0;
  const QFontMetrics fm(tickLabelFont);
  int widest = 0;
  for (const QString& t : tickLabels) widest = std::max(widest, fm.horizontalAdvance(t));
  return std::max(0, want - widest);
}

// Adding the room here makes QCustomPlot reserve it beside the axis.
int ChartAxisPainter::size() { return QCPAxisPainterPrivate::size() + ExtraLabelRoom(); }

void ChartAxisPainter::draw(QCPPainter* painter) {
  // The title is cleared so the stock painter leaves it out; it is drawn below at the outer edge
  // of the reserved band and restored afterwards.
  const QString title = label;
  label.clear();
  QCPAxisPainterPrivate::draw(painter);
  label = title;
  if (title.isEmpty()) return;
  const int total = size();
  const int h = QFontMetrics(labelFont).boundingRect(0, 0, 0, 0, Qt::TextDontClip, title).height();
  painter->setFont(labelFont);
  painter->setPen(QPen(labelColor));
  const int flags = Qt::TextDontClip | Qt::AlignCenter;
  switch (type) {
    case QCPAxis::atBottom:
      // The title's bottom edge lies offset + total below the axis rect.
      painter->drawText(
          QRect(axisRect.left(), axisRect.bottom() + offset + total - h, axisRect.width(), h),
          flags, title);
      break;
    case QCPAxis::atTop:
      painter->drawText(
          QRect(axisRect.left(), axisRect.top() - offset - total, axisRect.width(), h), flags,
          title);
      break;
    case QCPAxis::atLeft:
    case QCPAxis::atRight: {
      // A left title's band starts offset + total outside the rect; a right title's band ends
      // there.
      const int bandLeft = type == QCPAxis::atLeft ? axisRect.left() - offset - total
                                                   : axisRect.right() + offset + total - h;
      // The angle is normalised into 0 to 359: -90 becomes 270.
      const int angle = ((binding_->axis->Title().Angle() % 360) + 360) % 360;
      const QTransform old = painter->transform();
      // Rotating by 90 makes the text read top to bottom from the rect's top; every other angle
      // reads bottom to top.
      if (angle == 270) {  // reads downwards
        painter->translate(bandLeft + h, axisRect.top());
        painter->rotate(90);
      } else {  // reads upwards
        painter->translate(bandLeft, axisRect.bottom() + 1);
        painter->rotate(-90);
      }
      painter->drawText(QRect(0, 0, axisRect.height(), h), flags, title);
      painter->setTransform(old);
      break;
    }
  }
}

ChartQcpAxis::ChartQcpAxis(QCPAxisRect* rect, AxisType type, AxisBinding* b) : QCPAxis(rect, type) {
  // The stock painter holds the settings the constructor made; the
  // replacement takes them over.
  auto* replacement = new ChartAxisPainter(rect->parentPlot(), b, *mAxisPainter);
  delete mAxisPainter;
  mAxisPainter = replacement;
}

}  // namespace orb::detail

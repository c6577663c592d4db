/*
 * Implements the base chart series: paired X and Y value lists kept in the X list's order, lazily
 * cached extents, mapping to pixels, value marks, legend symbol and hit testing. Changes go
 * through Repaint, which invalidates the parent chart unless a BeginUpdate and EndUpdate bracket
 * holds it back until the outermost EndUpdate. Bulk setters replace the lists and call
 * RefreshSeries to sort them, while RefreshSeriesAsWritten keeps the written order and only
 * records whether X ascends.
 */
#include "components/chart/ChartSeries.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <typeinfo>

#include "components/chart/Chart.h"
#include "components/chart/ChartGeometry.h"
#include "numeric/MathCore.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {

// Strict weak order with NaN after every number, so that sorting a list
// that holds NaN stays well defined.
bool XLess(double a, double b) { return std::isnan(b) ? !std::isnan(a) : a < b; }

}  // namespace

double TChartValueList::MinValue() const {
  // Gives NaN for an empty or all non-finite list. !(v >= m) holds while m is still NaN, so the
  // first finite value seeds m: {NaN, 3, inf, 1} gives 1.
  double m = NaN;
  for (double v : values_)
    if (std::isfinite(v) && !(v >= m)) m = v;
  return m;
}

double TChartValueList::MaxValue() const {
  double m = NaN;
  for (double v : values_)
    if (std::isfinite(v) && !(v <= m)) m = v;
  return m;
}

struct TChartSeries::Extents {
  // Every field stays NaN until a pair with finite X and Y is seen; the minPos fields count only
  // values above zero.
  double minX = NaN, maxX = NaN, minY = NaN, maxY = NaN;
  double minPosX = NaN, minPosY = NaN;
};

TChartSeries::TChartSeries(QObject* owner) : QObject(owner), marks_(new TSeriesMarks(this)) {
  // marks_ is created as this series' child, and Watch turns each Changed signal from it into a
  // Repaint.
  Watch(marks_);
}

TChartSeries::~TChartSeries() {
  // Tells the parent chart through SeriesDestroyed, just as leaving a chart does in
  // SetParentChart.
  if (chart_) chart_->SeriesDestroyed(this);
  chart_ = nullptr;
}

void TChartSeries::Watch(TChartPersistent* part) {
  connect(part, &TChartPersistent::Changed, this, &TChartSeries::Repaint);
}

void TChartSeries::SetParentChart(TChart* chart) {
  // Setting the same chart again does nothing, so this path never pushes the series onto one
  // chart's list twice.
  if (chart == chart_) return;
  if (chart_) chart_->SeriesDestroyed(this);
  chart_ = chart;
  if (chart_) {
    chart_->series_.push_back(this);
    // A series without a valid colour of its own takes the chart's next series colour when it
    // joins.
    if (!color_.isValid()) SetSeriesColor(chart_->NextSeriesColor());
    chart_->Invalidate();
  }
}

void TChartSeries::SetTitle(const QString& t) {
  if (StoreChanged(title_, t)) Repaint();
}

void TChartSeries::SetSeriesColor(const QColor& c) {
  if (StoreChanged(color_, c)) Repaint();
}

void TChartSeries::SetActive(bool a) {
  if (a == active_) return;
  active_ = a;
  // Hidden series change the axes, so the whole chart is redrawn.
  if (chart_) chart_->Invalidate();
}

void TChartSeries::SetShowInLegend(bool b) {
  if (StoreChanged(showInLegend_, b)) Repaint();
}

void TChartSeries::SetValueFormat(const std::string& f) {
  if (f == valueFormat_) return;
  valueFormat_ = f;
  Repaint();
}

// ---- axes

void TChartSeries::SetHorizAxisIndex(int index) {
  if (StoreChanged(horizAxis_, index)) Repaint();
}

void TChartSeries::SetVertAxisIndex(int index) {
  if (StoreChanged(vertAxis_, index)) Repaint();
}

void TChartSeries::SetHorizAxis(const TChartAxis* axis) {
  // An axis on no chart is ignored. Only the axis's index is stored, and GetHorizAxis and
  // GetVertAxis look that index up on the current chart.
  if (axis && axis->Chart()) SetHorizAxisIndex(axis->Index());
}

void TChartSeries::SetVertAxis(const TChartAxis* axis) {
  if (axis && axis->Chart()) SetVertAxisIndex(axis->Index());
}

TChartAxis* TChartSeries::GetHorizAxis() const {
  return chart_ ? chart_->Axis(horizAxis_) : nullptr;
}
TChartAxis* TChartSeries::GetVertAxis() const { return chart_ ? chart_->Axis(vertAxis_) : nullptr; }

bool TChartSeries::UsesAxis(const TChartAxis* axis) const {
  return axis && (GetHorizAxis() == axis || GetVertAxis() == axis);
}

// ---- values

int TChartSeries::AddXY(double x, double y) {
  // A pending refresh is applied first, so insertion searches a list that is already in order.
  EnsureValid();
  auto& xs = x_.Values();
  auto& ys = y_.Values();
  std::size_t at = xs.size();
  // In written order, or with no order, the point is appended. Otherwise equal X go after the
  // existing ones: adding 3 to ascending 1, 3, 3, 5 inserts it at index 3, which is returned.
  if (asWritten_) {
    if (!xs.empty() && XLess(x, xs.back())) writtenAscending_ = false;
  } else if (x_.Order() == loAscending)
    at = static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), x, XLess) - xs.begin());
  else if (x_.Order() == loDescending)
    at = static_cast<std::size_t>(
        std::upper_bound(xs.begin(), xs.end(), x, [](double a, double b) { return XLess(b, a); }) -
        xs.begin());
  xs.insert(xs.begin() + static_cast<std::ptrdiff_t>(at), x);
  ys.insert(ys.begin() + static_cast<std::ptrdiff_t>(at), y);
  InvalidateCaches();
  Repaint();
  return static_cast<int>(at);
}

void TChartSeries::Delete(int index) {
  if (index < 0 || index >= Count() || index >= x_.Count()) return;
  x_.Values().erase(x_.Values().begin() + index);
  y_.Values().erase(y_.Values().begin() + index);
  InvalidateCaches();
  Repaint();
}

void TChartSeries::Clear() {
  x_.Values().clear();
  y_.Values().clear();
  dirty_ = false;
  // Clearing also leaves written order, so later additions follow the X order again.
  asWritten_ = false;
  InvalidateCaches();
  Repaint();
}

void TChartSeries::SetXY(std::span<const double> x, std::span<const double> y) {
  if (x.size() != y.size()) ERaise("SetXY: X.Length <> Y.Length");
  x_.Values().assign(x.begin(), x.end());
  y_.Values().assign(y.begin(), y.end());
  RefreshSeries();
}

void TChartSeries::SetY(std::span<const double> y, double x0, double dx) {
  auto& xs = x_.Values();
  xs.resize(y.size());
  // X is generated as x0 + i*dx, so x0 = 10 and dx = 0.5 give 10, 10.5, 11.
  for (std::size_t i = 0; i < y.size(); ++i) xs[i] = x0 + static_cast<double>(i) * dx;
  y_.Values().assign(y.begin(), y.end());
  RefreshSeries();
}

void TChartSeries::AssignValues(const TChartSeries& source) {
  x_.Values() = source.x_.Values();
  y_.Values() = source.y_.Values();
  RefreshSeries();
}

void TChartSeries::SortByX() {
  auto& xs = x_.Values();
  auto& ys = y_.Values();
  // A list that was written shorter or longer than the other is cut to the
  // common length, so that every index reads both lists in range.
  const std::size_t n = std::min(xs.size(), ys.size());
  xs.resize(n);
  ys.resize(n);
  if (asWritten_) {
    // In written order nothing moves; only whether X ascends is recorded.
    writtenAscending_ = std::is_sorted(xs.begin(), xs.end(), XLess);
    return;
  }
  if (x_.Order() == loNone || n < 2) return;
  const bool ascending = x_.Order() == loAscending;
  auto less = [ascending](double a, double b) { return ascending ? XLess(a, b) : XLess(b, a); };
  bool sorted = true;
  for (std::size_t i = 1; i < n && sorted; ++i) sorted = !less(xs[i], xs[i - 1]);
  if (sorted) return;
  // An index permutation is sorted stably and both lists are rebuilt from it, so X and Y stay
  // paired and equal X keep their order. NaN X go last when ascending and first when descending.
  std::vector<std::size_t> perm(n);
  std::iota(perm.begin(), perm.end(), std::size_t{0});
  std::stable_sort(perm.begin(), perm.end(),
                   [&](std::size_t a, std::size_t b) { return less(xs[a], xs[b]); });
  std::vector<double> nx(n), ny(n);
  for (std::size_t i = 0; i < n; ++i) nx[i] = xs[perm[i]], ny[i] = ys[perm[i]];
  xs.swap(nx);
  ys.swap(ny);
}

void TChartSeries::EnsureValid() {
  if (!dirty_) return;
  SortByX();
  dirty_ = false;
  InvalidateCaches();
}

void TChartSeries::Refresh(bool asWritten) {
  // Refresh orders the values at once and clears both lists' modified flags before repainting.
  asWritten_ = asWritten;
  dirty_ = true;
  EnsureValid();
  x_.SetModified(false);
  y_.SetModified(false);
  Repaint();
}

void TChartSeries::RefreshSeries() { Refresh(false); }

void TChartSeries::RefreshSeriesAsWritten() { Refresh(true); }

void TChartSeries::BeginUpdate() { ++updating_; }

void TChartSeries::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored. Only the outermost one repaints, once,
  // and only if a Repaint was held back meanwhile.
  if (updating_ > 0 && --updating_ == 0 && pendingRepaint_) {
    pendingRepaint_ = false;
    Repaint();
  }
}

void TChartSeries::Repaint() {
  if (updating_ > 0) {
    pendingRepaint_ = true;
    return;
  }
  if (chart_) chart_->Invalidate();
}

void TChartSeries::InvalidateCaches() { extents_.reset(); }

// ---- extents

const TChartSeries::Extents& TChartSeries::CachedExtents() const {
  // Extents are computed on first request and kept until InvalidateCaches. Pairs with a non-finite
  // X or Y are skipped, and only the length both lists share is read.
  if (extents_) return *extents_;
  auto e = std::make_unique<Extents>();
  const auto& xs = x_.Values();
  const auto& ys = y_.Values();
  const std::size_t n = std::min(xs.size(), ys.size());
  for (std::size_t i = 0; i < n; ++i) {
    const double x = xs[i], y = ys[i];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (!(x >= e->minX)) e->minX = x;
    if (!(x <= e->maxX)) e->maxX = x;
    if (!(y >= e->minY)) e->minY = y;
    if (!(y <= e->maxY)) e->maxY = y;
    if (x > 0 && !(x >= e->minPosX)) e->minPosX = x;
    if (y > 0 && !(y >= e->minPosY)) e->minPosY = y;
  }
  extents_ = std::move(e);
  return *extents_;
}

double TChartSeries::MinXValue() const { return CachedExtents().minX; }
double TChartSeries::MaxXValue() const { return CachedExtents().maxX; }
double TChartSeries::MinYValue() const { return CachedExtents().minY; }
double TChartSeries::MaxYValue() const { return CachedExtents().maxY; }
double TChartSeries::MinPositiveXValue() const { return CachedExtents().minPosX; }
double TChartSeries::MinPositiveYValue() const { return CachedExtents().minPosY; }
void TChartSeries::ExtentMargins(bool horizontal, int& low, int& high) const {
  low = high = 0;
  // Only the vertical axis gets room, and only above the data while marks are shown: arrow length
  // plus text height plus 4 pixels.
  if (horizontal || !marks_->Visible()) return;
  const QFontMetrics fm(marks_->Font().Font());
  high = marks_->ArrowLength() + fm.height() + 4;
}

// ---- drawing

QPointF TChartSeries::PointPixel(int i) const {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  // A NaN point means there is no pixel: no axis, an index beyond either list, or a non-finite
  // value.
  if (!h || !v || i < 0 || i >= std::min(x_.Count(), y_.Count())) return {NaN, NaN};
  const double x = x_.Values()[static_cast<std::size_t>(i)];
  const double y = y_.Values()[static_cast<std::size_t>(i)];
  if (!std::isfinite(x) || !std::isfinite(y)) return {NaN, NaN};
  return {h->Mapper().Map(x), v->Mapper().Map(y)};
}

void TChartSeries::VisibleRange(int& first, int& last) const {
  const int n = std::min(x_.Count(), y_.Count());
  first = 0;
  last = n;
  const TChartAxis* h = GetHorizAxis();
  // The binary search is used only for ascending data with no pending refresh and at least 64
  // points; otherwise the whole list is returned.
  if (!h || dirty_ || !AscendingX() || n < 64) return;
  const auto& xs = x_.Values();
  const double lo = h->Minimum(), hi = h->Maximum();
  // b is the first X not below the axis minimum and e the first X above its maximum; NaN X sit
  // past both.
  auto b = std::lower_bound(xs.begin(), xs.begin() + n, lo, XLess);
  auto e = std::upper_bound(xs.begin(), xs.begin() + n, hi, XLess);
  // One point beyond each end keeps the lines into the plot.
  first = std::max(0, static_cast<int>(b - xs.begin()) - 1);
  last = std::min(n, static_cast<int>(e - xs.begin()) + 1);
}

void TChartSeries::DrawAllValues(TChartCanvas&) {}

bool TChartSeries::MarkAnchor(int valueIndex, QPointF& anchor, bool& above) const {
  anchor = PointPixel(valueIndex);
  above = true;
  // The base anchor is the point itself, with the mark above it; returns false when the point maps
  // to no finite pixel.
  return std::isfinite(anchor.x()) && std::isfinite(anchor.y());
}

QString TChartSeries::GetMarkText(int valueIndex) {
  QString text;
  // The Y value is formatted with the value format and may be rewritten by the handler; an empty
  // result leaves the point without a mark.
  if (valueIndex >= 0 && valueIndex < y_.Count())
    text = QString::fromStdString(
        FormatSample(valueFormat_, y_.Values()[static_cast<std::size_t>(valueIndex)]));
  if (onGetMarkText_) onGetMarkText_(this, valueIndex, text);
  return text;
}

void TChartSeries::DrawMarks(TChartCanvas& canvas) {
  if (!marks_->Visible()) return;
  QPainter& p = canvas.Painter();
  const QRect plot = canvas.PlotRect();
  const QFont font = marks_->Font().Font();
  const QFontMetrics fm(font);
  int first, last;
  VisibleRange(first, last);
  struct Mark {
    QPointF anchor;
    QString text;
  };
  std::vector<Mark> marks;
  std::vector<QRectF> boxes;
  const int len = marks_->ArrowLength();
  for (int i = first; i < last; ++i) {
    QPointF a;
    bool above;
    // A point on the border (the end of a fixed range) keeps its mark.
    if (!MarkAnchor(i, a, above) || !QRectF(plot).adjusted(-1, -1, 1, 1).contains(a)) continue;
    QString text = GetMarkText(i);
    if (text.isEmpty()) continue;
    // The box is centred over the arrow's tip, either above or below it, with 6 pixels of width
    // and 2 of height around the text.
    const QPointF tip(a.x(), above ? a.y() - len : a.y() + len);
    const QSize ts(fm.horizontalAdvance(text) + 6, fm.height() + 2);
    boxes.emplace_back(tip.x() - ts.width() / 2.0, above ? tip.y() - ts.height() : tip.y(),
                       ts.width(), ts.height());
    marks.push_back({a, std::move(text)});
  }
  // Clipped marks stay in the plot; unclipped ones may stand out of it by
  // about one mark, not over the titles and legend beyond.
  const double rise = fm.height() + 2 + len;
  QRectF free = QRectF(plot).adjusted(-2 * rise, -rise, 2 * rise, rise);
  if (p.device()) free &= QRectF(0, 0, p.device()->width(), p.device()->height());
  // marks and boxes share indices, and PlaceMarks only moves boxes, so mark k still draws in box
  // k.
  PlaceMarks(boxes, marks_->Clip() ? QRectF(plot) : free);
  if (marks_->Clip()) canvas.ClipToPlot();
  p.setFont(font);
  for (std::size_t k = 0; k < marks.size(); ++k) {
    const Mark& m = marks[k];
    const QRectF& box = boxes[k];
    if (marks_->Arrow().Draws()) {
      // To the box's nearest edge, wherever placing moved it.
      const double y = box.center().y() < m.anchor.y() ? box.bottom() : box.top();
      p.setPen(marks_->Arrow().ToQPen());
      p.drawLine(m.anchor, QPointF(std::clamp(m.anchor.x(), box.left(), box.right()), y));
    }
    p.setPen(marks_->Frame().ToQPen());
    p.setBrush(marks_->Transparent() ? QBrush(Qt::NoBrush) : QBrush(marks_->BackColor()));
    if (!marks_->Transparent() || marks_->Frame().Draws()) p.drawRect(box);
    p.setPen(marks_->Font().Color());
    p.drawText(box, Qt::AlignCenter, m.text);
  }
  if (marks_->Clip()) canvas.Unclip();
}

void TChartSeries::DoAfterDrawValues(TChartCanvas& canvas) { emit OnAfterDrawValues(this, canvas); }

// ---- legend

QColor TChartSeries::LegendItemColor(int) const { return color_; }

QString TChartSeries::LegendItemText(int) const { return title_; }

void TChartSeries::DrawLegendSymbol(QPainter& p, const QRect& r, int item) const {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(item < 0 ? color_ : LegendItemColor(item));
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// ---- hit test

int TChartSeries::Clicked(int x, int y) const {
  int first, last;
  VisibleRange(first, last);
  int best = -1;
  // Only points within 4 pixels count. Because the test is <=, a later point at equal distance
  // wins; NaN pixels never qualify, and -1 means none was found.
  double bestD = 4.0 * 4.0;
  for (int i = first; i < last; ++i) {
    const QPointF p = PointPixel(i);
    const double d = (p.x() - x) * (p.x() - x) + (p.y() - y) * (p.y() - y);
    if (d <= bestD) bestD = d, best = i;
  }
  return best;
}

// ---- editing and gallery

bool TChartSeries::SameClass(const TChartSeries& other) const {
  // The exact dynamic type counts, so a derived series is not the same class as its base.
  return typeid(*this) == typeid(other);
}

void TChartSeries::Assign(const TChartSeries& s) {
  // Copies settings only; the values are copied by AssignValues.
  if (&s == this) return;
  title_ = s.title_;
  color_ = s.color_;
  active_ = s.active_;
  showInLegend_ = s.showInLegend_;
  marks_->Assign(*s.marks_);
  valueFormat_ = s.valueFormat_;
  horizAxis_ = s.horizAxis_;
  vertAxis_ = s.vertAxis_;
  Repaint();
}

void TChartSeries::AddSampleValues(int NumValues) {
  // A fixed seed: previews look the same every time they are shown.
  std::mt19937 gen(12345);
  std::uniform_real_distribution<double> step(-1.0, 1.0);
  // Builds a random walk from 50 with steps drawn from -10 up to 10; a negative count gives no
  // values.
  std::vector<double> y(static_cast<std::size_t>(std::max(0, NumValues)));
  double v = 50;
  for (double& e : y) e = v += 10 * step(gen);
  SetY(y);
}

}  // namespace orb

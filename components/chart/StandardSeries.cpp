/*
 * Draws the standard series. TCustomSeries (line, point, fast line) maps the visible points
 * through the axis mappers, draws the line as clipped polylines and the markers with per-pixel
 * thinning. TBarSeries builds each bar's rectangle from the smallest X spacing, cached in spacing_
 * until InvalidateCaches resets it. THistogramSeries draws adjacent bins whose edges lie halfway
 * between neighbouring X values, then an outline over their tops. Each Assign copies the base
 * state first, then the pens and settings of its own class.
 */
#include "components/chart/StandardSeries.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "components/chart/Chart.h"
#include "numeric/MathCore.h"

namespace orb {

namespace {

// Bars that stand on the minimum of a logarithmic axis get room below the
// smallest of them.
void LogFootRoom(const TChartSeries& s, double base, int& low) {
  const TChartAxis* v = s.GetVertAxis();
  // Only for a logarithmic vertical axis and a base that is not positive (NaN included) is the low
  // margin raised to at least kLogBarFootRoom.
  if (v && v->Logarithmic() && !(base > 0)) low = std::max(low, kLogBarFootRoom);
}

bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Above this many segments or markers, drawing is not antialiased.
constexpr std::size_t kSmoothLimit = 20000;

}  // namespace

// ---- lines and points

TCustomSeries::TCustomSeries(QObject* owner)
    : TChartSeries(owner), linePen_(new TChartPen(this)), pointer_(new TSeriesPointer(this)) {
  Watch(linePen_);
  Watch(pointer_);
}

void TCustomSeries::SetSeriesColor(const QColor& c) {
  TChartSeries::SetSeriesColor(c);
  // The line pen follows the series colour, so a new series colour recolours the line.
  linePen_->SetColor(c);
}

void TCustomSeries::DrawLine(TChartCanvas& canvas, int first, int last) {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  // The range first..last is half-open and needs at least two points for a segment.
  if (!h || !v || !linePen_->Draws() || last - first < 2) return;
  const TAxisMapper mx = h->Mapper(), my = v->Mapper();
  if (!mx.valid || !my.valid) return;
  const double* xs = XData().data();
  const double* ys = YData().data();
  const QRect plot = canvas.PlotRect();
  std::vector<QPointF> pts;
  // Reduction starts above 4 points per plot column; a 500 px plot reduces from 2001 points on.
  // Reduced output is reserved at 8 points per column plus 16.
  const bool reduce = last - first > 4 * std::max(1, plot.width());
  pts.reserve(reduce ? static_cast<std::size_t>(8 * plot.width() + 16)
                     : static_cast<std::size_t>(last - first));
  TColumnReducer reducer(pts);
  for (int i = first; i < last; ++i) {
    // Non-finite points are skipped, so the line joins their neighbours across the gap instead of
    // breaking.
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
    const QPointF p(mx.Map(xs[i]), my.Map(ys[i]));
    if (!Finite(p)) continue;
    if (reduce)
      reducer.Add(p);
    else
      pts.push_back(p);
  }
  // Flush runs even without reduction, when the reducer was never fed.
  reducer.Flush();
  QPainter& painter = canvas.Painter();
  painter.setPen(linePen_->ToQPen());
  painter.setBrush(Qt::NoBrush);
  // Tens of thousands of segments that the reduction could not merge (X out
  // of order) cover the plot anyway; smoothing them costs seconds.
  if (pts.size() > kSmoothLimit) painter.setRenderHint(QPainter::Antialiasing, false);
  // The clip rectangle reaches the pen width plus 2 px beyond the plot, so segment ends cut at its
  // edge fall outside the visible plot.
  const double pad = linePen_->Width() + 2;
  const QRectF clip = QRectF(plot).adjusted(-pad, -pad, pad, pad);
  std::vector<QPointF> piece;
  auto emitPiece = [&] {
    if (piece.size() >= 2) painter.drawPolyline(piece.data(), static_cast<int>(piece.size()));
    piece.clear();
  };
  for (std::size_t i = 1; i < pts.size(); ++i) {
    QPointF a = pts[i - 1], b = pts[i];
    if (!ClipSegment(a, b, clip)) continue;
    // A new polyline starts whenever a clipped segment does not begin where the last one ended,
    // after a segment left the clip area. Connected segments share one drawPolyline call.
    if (piece.empty() || piece.back() != a) {
      emitPiece();
      piece.push_back(a);
    }
    piece.push_back(b);
  }
  emitPiece();
}

void TCustomSeries::DrawPointers(TChartCanvas& canvas, int first, int last) {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  if (!h || !v || !pointer_->Visible() || pointer_->Style() == psNothing) return;
  const TAxisMapper mx = h->Mapper(), my = v->Mapper();
  if (!mx.valid || !my.valid) return;
  const double* xs = XData().data();
  const double* ys = YData().data();
  // Padding by the marker size plus 2 px keeps markers whose centre lies just outside the plot
  // partly visible.
  const double pad = std::max(pointer_->HorizSize(), pointer_->VertSize()) + 2;
  const QRectF area = QRectF(canvas.PlotRect()).adjusted(-pad, -pad, pad, pad);
  // Beyond a few thousand markers, several land on one pixel; one of them
  // is drawn.
  const bool dedupe = last - first > 4096;
  // The thinning grid has one byte per pixel of the padded area, with 2 extra in each direction
  // for coordinates rounded up past the edge.
  const int w = static_cast<int>(area.width()) + 2, hgt = static_cast<int>(area.height()) + 2;
  std::vector<unsigned char> seen(dedupe ? static_cast<std::size_t>(w) * hgt : 0);
  std::vector<QPointF> centers;
  for (int i = first; i < last; ++i) {
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) continue;
    const QPointF p(mx.Map(xs[i]), my.Map(ys[i]));
    if (!Finite(p) || !area.contains(p)) continue;
    if (dedupe) {
      const std::size_t cell = static_cast<std::size_t>(std::lround(p.y() - area.top())) * w +
                               static_cast<std::size_t>(std::lround(p.x() - area.left()));
      // An index past the grid is dropped like a pixel already taken.
      if (cell >= seen.size() || seen[cell]) continue;
      seen[cell] = 1;
    }
    centers.push_back(p);
  }
  if (centers.size() > kSmoothLimit) canvas.Painter().setRenderHint(QPainter::Antialiasing, false);
  pointer_->DrawMany(canvas.Painter(), centers.data(), centers.size(), SeriesColor());
}

void TCustomSeries::DrawAllValues(TChartCanvas& canvas) {
  int first, last;
  VisibleRange(first, last);
  DrawLine(canvas, first, last);
  DrawPointers(canvas, first, last);
}

void TCustomSeries::ExtentMargins(bool horizontal, int& low, int& high) const {
  TChartSeries::ExtentMargins(horizontal, low, high);
  if (!pointer_->Visible() || !pointer_->InflateMargins() || pointer_->Style() == psNothing) return;
  // The room is the marker size in that direction plus 1, the marker pen width and kPointerRoom,
  // on both sides. It applies only when markers are visible, have a style and inflate margins.
  const int m = (horizontal ? pointer_->HorizSize() : pointer_->VertSize()) + 1 +
                pointer_->Pen().Width() + kPointerRoom;
  low = std::max(low, m);
  high = std::max(high, m);
}

void TCustomSeries::DrawLegendSymbol(QPainter& p, const QRect& r, int item) const {
  // A non-negative item uses the base symbol; item < 0 asks for the series' own symbol.
  if (item >= 0) {
    TChartSeries::DrawLegendSymbol(p, r, item);
    return;
  }
  const QPointF c = QRectF(r).center();
  if (linePen_->Draws()) {
    QPen pen = linePen_->ToQPen();
    // The legend line is at most 3 px wide.
    pen.setWidth(std::min(3, pen.width()));
    p.setPen(pen);
    p.drawLine(QPointF(r.left(), c.y()), QPointF(r.right(), c.y()));
  }
  if (pointer_->Visible() && pointer_->Style() != psNothing) {
    // A temporary copy takes the reduced sizes, so the series' own marker is not changed. Each
    // size is capped at half the symbol height.
    TSeriesPointer small(nullptr);
    small.Assign(*pointer_);
    small.SetHorizSize(std::min(pointer_->HorizSize(), r.height() / 2));
    small.SetVertSize(std::min(pointer_->VertSize(), r.height() / 2));
    small.Draw(p, c, SeriesColor());
  } else if (!linePen_->Draws()) {
    // With neither line nor marker, the base symbol is drawn instead of nothing.
    TChartSeries::DrawLegendSymbol(p, r, item);
  }
}

void TCustomSeries::Assign(const TChartSeries& Source) {
  TChartSeries::Assign(Source);
  if (const auto* s = qobject_cast<const TCustomSeries*>(&Source)) {
    linePen_->Assign(*s->linePen_);
    pointer_->Assign(*s->pointer_);
  }
}

TLineSeries::TLineSeries(QObject* owner) : TCustomSeries(owner) {}

// Point series show markers and no line.
TPointSeries::TPointSeries(QObject* owner) : TCustomSeries(owner) {
  LinePen().SetVisible(false);
  Pointer().SetVisible(true);
}

TFastLineSeries::TFastLineSeries(QObject* owner) : TCustomSeries(owner) {}

// Fast lines draw the line only, never markers.
void TFastLineSeries::DrawAllValues(TChartCanvas& canvas) {
  int first, last;
  VisibleRange(first, last);
  DrawLine(canvas, first, last);
}

// ---- bars

TBarSeries::TBarSeries(QObject* owner)
    : TChartSeries(owner), barPen_(new TChartPen(this)), gradient_(new TChartGradient(this)) {
  gradient_->SetEndColor(QColor());
  Watch(barPen_);
  Watch(gradient_);
}

void TBarSeries::SetBarWidthPercent(int p) {
  // Clamping to 1..100 comes before the comparison, so out-of-range values that clamp alike do
  // nothing.
  p = std::clamp(p, 1, 100);
  if (p == widthPercent_) return;
  widthPercent_ = p;
  Repaint();
}

void TBarSeries::SetUseOrigin(bool b) {
  if (b == useOrigin_) return;
  useOrigin_ = b;
  Repaint();
}

void TBarSeries::SetOrigin(double o) {
  // Non-finite origins are ignored and the previous origin stays.
  if (o == origin_ || !std::isfinite(o)) return;
  origin_ = o;
  Repaint();
}

void TBarSeries::InvalidateCaches() {
  // -1 marks the cached spacing stale, and Spacing recomputes any value not above 0.
  spacing_ = -1;
  TChartSeries::InvalidateCaches();
}

// The smallest positive distance of two X values (1 when there is none), so
// that neighbouring bars never overlap.
double TBarSeries::Spacing() const {
  // Only points with finite X and Y count. Duplicate X values give a gap of 0, which is skipped: X
  // 1, 2, 2, 4 gives gaps 1, 0, 2 and a spacing of 1. A single point gives 1.
  if (spacing_ > 0) return spacing_;
  std::vector<double> xs;
  const int n = PointCount();
  xs.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (std::isfinite(XData()[i]) && std::isfinite(YData()[i])) xs.push_back(XData()[i]);
  std::sort(xs.begin(), xs.end());
  double s = 0;
  for (std::size_t i = 1; i < xs.size(); ++i) {
    const double d = xs[i] - xs[i - 1];
    if (d > 0 && (s == 0 || d < s)) s = d;
  }
  spacing_ = s > 0 ? s : 1;
  return spacing_;
}

// Padding by half the spacing fits the outer bars; a spacing of 2 widens each end by 1.
double TBarSeries::MinXValue() const { return TChartSeries::MinXValue() - Spacing() / 2; }
double TBarSeries::MaxXValue() const { return TChartSeries::MaxXValue() + Spacing() / 2; }

double TBarSeries::MinYValue() const {
  const double m = TChartSeries::MinYValue();
  // The origin widens the extent only with UseOrigin on and data present, so NaN for no data
  // passes through.
  return useOrigin_ && !std::isnan(m) ? std::min(m, origin_) : m;
}

double TBarSeries::MaxYValue() const {
  const double m = TChartSeries::MaxYValue();
  return useOrigin_ && !std::isnan(m) ? std::max(m, origin_) : m;
}

void TBarSeries::ExtentMargins(bool horizontal, int& low, int& high) const {
  TChartSeries::ExtentMargins(horizontal, low, high);
  if (!horizontal) LogFootRoom(*this, Base(), low);
}

QRectF TBarSeries::BarRect(int i) const {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  if (!h || !v || i < 0 || i >= PointCount()) return {};
  const double x = XData()[i], y = YData()[i];
  if (!std::isfinite(x) || !std::isfinite(y)) return {};
  const TAxisMapper mx = h->Mapper(), my = v->Mapper();
  // The half width is spacing times percent over 200: spacing 1 at 70% gives 0.35 each side, a bar
  // 0.7 wide.
  const double half = Spacing() * widthPercent_ / 200.0;
  double x0 = mx.Map(x - half), x1 = mx.Map(x + half);
  const double y0 = my.Map(BarFootValue(Base(), v->Logarithmic(), v->Minimum()));
  const double y1 = my.Map(y);
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
    return {};
  // A bar narrower than one pixel is widened to 1 px around its centre so it stays visible.
  if (std::fabs(x1 - x0) < 1) {
    const double c = (x0 + x1) / 2;
    x0 = c - 0.5, x1 = c + 0.5;
  }
  return QRectF(QPointF(std::min(x0, x1), std::min(y0, y1)),
                QPointF(std::max(x0, x1), std::max(y0, y1)));
}

void TBarSeries::DrawAllValues(TChartCanvas& canvas) {
  int first, last;
  VisibleRange(first, last);
  QPainter& p = canvas.Painter();
  p.setPen(barPen_->ToQPen());
  const QRectF plot = QRectF(canvas.PlotRect()).adjusted(-2, -2, 2, 2);
  for (int i = first; i < last; ++i) {
    const QRectF r = BarRect(i);
    if (r.isNull() || !r.intersects(plot)) continue;
    // The drawn rectangle is cut to the plot grown by 10000 px, which bounds the coordinates of
    // far-off bars while their cut edges stay out of sight. The gradient is laid over this cut
    // rectangle.
    const QRectF shown = r.intersected(QRectF(plot).adjusted(-1e4, -1e4, 1e4, 1e4));
    p.setBrush(gradient_->Visible() ? gradient_->ToQBrush(shown, SeriesColor())
                                    : QBrush(SeriesColor()));
    p.drawRect(shown);
  }
}

bool TBarSeries::MarkAnchor(int i, QPointF& anchor, bool& above) const {
  const QRectF r = BarRect(i);
  if (r.isNull()) return false;
  // A bar at or above Base is labelled at its top edge, one below it at its bottom edge.
  above = YData()[i] >= Base();
  anchor = QPointF(r.center().x(), above ? r.top() : r.bottom());
  return true;
}

int TBarSeries::Clicked(int x, int y) const {
  // The first bar in index order that contains the point wins.
  for (int i = 0; i < PointCount(); ++i)
    if (BarRect(i).contains(QPointF(x, y))) return i;
  return -1;
}

void TBarSeries::Assign(const TChartSeries& Source) {
  TChartSeries::Assign(Source);
  if (const auto* s = qobject_cast<const TBarSeries*>(&Source)) {
    barPen_->Assign(*s->barPen_);
    gradient_->Assign(*s->gradient_);
    widthPercent_ = s->widthPercent_;
    useOrigin_ = s->useOrigin_;
    origin_ = s->origin_;
  }
}

// ---- histogram

THistogramSeries::THistogramSeries(QObject* owner)
    : TChartSeries(owner),
      linesPen_(new TChartPen(this, Qt::black, 1, Qt::SolidLine, false)),
      pen_(new TChartPen(this)) {
  Watch(linesPen_);
  Watch(pen_);
}

namespace {
// Indices of the points that can be drawn, in the order of X.
std::vector<int> Drawable(const std::vector<double>& xs, const std::vector<double>& ys, int n) {
  std::vector<int> idx;
  idx.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (std::isfinite(xs[i]) && std::isfinite(ys[i])) idx.push_back(i);
  // The stable sort keeps points with equal X in index order.
  std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return xs[a] < xs[b]; });
  return idx;
}

void EdgesOf(const std::vector<double>& xs, const std::vector<int>& idx, std::size_t k, double& l,
             double& r) {
  const std::size_t m = idx.size();
  const double x = xs[idx[k]];
  // Each bin reaches half the gap to each neighbour, and an end bin mirrors its inner gap. X 0, 1,
  // 3 gives bins [-0.5, 0.5], [0.5, 2] and [2, 4]; a lone point gets width 1.
  const double before = k > 0 ? x - xs[idx[k - 1]] : (m > 1 ? xs[idx[1]] - xs[idx[0]] : 1);
  const double after = k + 1 < m ? xs[idx[k + 1]] - x : (m > 1 ? x - xs[idx[m - 2]] : 1);
  l = x - before / 2;
  r = x + after / 2;
}
}  // namespace

double THistogramSeries::MinXValue() const {
  const std::vector<int> idx = Drawable(XData(), YData(), PointCount());
  // The X extent runs from the first bin's left edge to the last bin's right edge, and is NaN
  // without drawable points.
  if (idx.empty()) return NaN;
  double l, r;
  EdgesOf(XData(), idx, 0, l, r);
  return l;
}

double THistogramSeries::MaxXValue() const {
  const std::vector<int> idx = Drawable(XData(), YData(), PointCount());
  if (idx.empty()) return NaN;
  double l, r;
  EdgesOf(XData(), idx, idx.size() - 1, l, r);
  return r;
}

void THistogramSeries::ExtentMargins(bool horizontal, int& low, int& high) const {
  TChartSeries::ExtentMargins(horizontal, low, high);
  if (!horizontal) LogFootRoom(*this, 0, low);
}

double THistogramSeries::MinYValue() const {
  const double m = TChartSeries::MinYValue();
  // The vertical extent always includes 0, where the bins stand; no data stays NaN.
  return std::isnan(m) ? m : std::min(m, 0.0);
}

double THistogramSeries::MaxYValue() const {
  const double m = TChartSeries::MaxYValue();
  return std::isnan(m) ? m : std::max(m, 0.0);
}

void THistogramSeries::DrawAllValues(TChartCanvas& canvas) {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  if (!h || !v) return;
  const TAxisMapper mx = h->Mapper(), my = v->Mapper();
  if (!mx.valid || !my.valid) return;
  const std::vector<int> idx = Drawable(XData(), YData(), PointCount());
  if (idx.empty()) return;
  QPainter& p = canvas.Painter();
  const double base = my.Map(BarFootValue(0, v->Logarithmic(), v->Minimum()));
  std::vector<QPointF> outline;
  outline.reserve(2 * idx.size() + 2);
  for (std::size_t k = 0; k < idx.size(); ++k) {
    double l, r;
    EdgesOf(XData(), idx, k, l, r);
    const double x0 = mx.Map(l), x1 = mx.Map(r), top = my.Map(YData()[idx[k]]);
    // A bin whose edges or top map to a non-finite pixel is neither drawn nor added to the
    // outline.
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(top)) continue;
    const QRectF bar(QPointF(std::min(x0, x1), std::min(top, base)),
                     QPointF(std::max(x0, x1), std::max(top, base)));
    p.setPen(linesPen_->ToQPen());
    p.setBrush(SeriesColor());
    p.drawRect(bar);
    // The outline starts at the base under the first drawn bin, steps across each bin's top and
    // drops to the base after the last bin.
    if (outline.empty()) outline.emplace_back(x0, base);
    outline.emplace_back(x0, top);
    outline.emplace_back(x1, top);
    if (k + 1 == idx.size()) outline.emplace_back(x1, base);
  }
  if (pen_->Draws() && outline.size() >= 2) {
    p.setPen(pen_->ToQPen());
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(outline.data(), static_cast<int>(outline.size()));
  }
}

bool THistogramSeries::MarkAnchor(int i, QPointF& anchor, bool& above) const {
  const TChartAxis* v = GetVertAxis();
  if (!v || i < 0 || i >= PointCount()) return false;
  const QPointF p = PointPixel(i);
  if (!Finite(p)) return false;
  // The label sits at the point's own pixel, above for Y >= 0 and below otherwise.
  above = YData()[i] >= 0;
  anchor = p;
  return true;
}

void THistogramSeries::Assign(const TChartSeries& Source) {
  TChartSeries::Assign(Source);
  if (const auto* s = qobject_cast<const THistogramSeries*>(&Source)) {
    linesPen_->Assign(*s->linesPen_);
    pen_->Assign(*s->pen_);
  }
}

}  // namespace orb

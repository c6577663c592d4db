/*
 * Computes box-plot statistics from a series' raw Y values and draws them as a vertical or
 * horizontal box. ComputeBoxStatistics keeps only the finite samples, sorts them, and derives the
 * quartiles, the fences, the whisker ends and the two outlier lists. TCustomBoxSeries caches that
 * result in stats_ until InvalidateCaches drops it. The extent queries, BoxRect, drawing and hit
 * testing all read from that cache. The Vertical flag decides which axis carries the values and
 * which carries Position.
 */
#include "components/chart/BoxSeries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "components/chart/Chart.h"
#include "numeric/MathCore.h"
#include "statistics/Descriptive.h"

namespace orb {

// The quartiles are the statistics library's Percentile of the finite values,
// whiskers reach to the last value within WhiskerLength (1.5) interquartile
// ranges of the box, and values beyond are outliers (extreme beyond twice).
double BoxPercentile(std::span<const double> sorted, double P) {
  // Rejects an empty input and any P outside [0, 1], NaN included, before the library call is
  // made.
  if (sorted.empty() || !(P >= 0 && P <= 1)) return NaN;
  return PercentileOfSorted(sorted, P);
}

// Because the whole computation works on one sorted copy, the binary searches below can find the
// whisker ends. Worked example with w = 1.5, Q1 = 10 and Q3 = 20: IQR is 10, the inner fences are
// -5 and 35, and the outer fences are -20 and 50. A value of 40 then becomes a mild outlier and 60
// an extreme one.
TBoxStatistics ComputeBoxStatistics(std::span<const double> samples, double WhiskerLength) {
  std::vector<double> v;
  v.reserve(samples.size());
  for (double x : samples)
    if (std::isfinite(x)) v.push_back(x);
  std::sort(v.begin(), v.end());
  TBoxStatistics s;
  s.Count = static_cast<int>(v.size());
  // With no finite values only Count is set, and it is 0. The callers below check Count before
  // using any other field.
  if (v.empty()) return s;
  s.Min = v.front();
  s.Max = v.back();
  s.Q1 = BoxPercentile(v, 0.25);
  s.Median = BoxPercentile(v, 0.5);
  s.Q3 = BoxPercentile(v, 0.75);
  s.IQR = s.Q3 - s.Q1;
  // A whisker length that is negative, NaN or infinite falls back to 1.5.
  const double w = std::isfinite(WhiskerLength) && WhiskerLength >= 0 ? WhiskerLength : 1.5;
  s.InnerLow = s.Q1 - w * s.IQR;
  s.InnerHigh = s.Q3 + w * s.IQR;
  s.OuterLow = s.Q1 - 2 * w * s.IQR;
  s.OuterHigh = s.Q3 + 2 * w * s.IQR;
  // The lower whisker is the first sorted value that is not below the inner low fence.
  s.WhiskerLow = *std::lower_bound(v.begin(), v.end(), s.InnerLow);
  // The upper whisker is the last sorted value that is not above the inner high fence, found one
  // step before the first value past it.
  s.WhiskerHigh = *(std::upper_bound(v.begin(), v.end(), s.InnerHigh) - 1);
  // The whiskers never end inside the box.
  s.WhiskerLow = std::min(s.WhiskerLow, s.Q1);
  s.WhiskerHigh = std::max(s.WhiskerHigh, s.Q3);
  for (double x : v) {
    // Only values outside the inner fences are classified. Among them, a value also outside an
    // outer fence is extreme, and any other is mild.
    if (x < s.InnerLow || x > s.InnerHigh)
      (x < s.OuterLow || x > s.OuterHigh ? s.ExtremeOutliers : s.MildOutliers).push_back(x);
  }
  return s;
}

TCustomBoxSeries::TCustomBoxSeries(QObject* owner, bool vertical)
    : TChartSeries(owner),
      vertical_(vertical),
      pointer_(new TSeriesPointer(this, true)),
      pen_(new TChartPen(this)),
      mildOut_(new TSeriesPointer(this, true)),
      extrOut_(new TSeriesPointer(this, true)) {
  // The X values of a box series are not kept in any order.
  XValues().SetOrder(loNone);
  pointer_->SetSize(15);
  pointer_->Brush().SetColor(Qt::white);
  mildOut_->SetStyle(psCircle);
  mildOut_->SetSize(3);
  extrOut_->SetStyle(psStar);
  extrOut_->SetSize(3);
  for (TChartPersistent* p :
       std::initializer_list<TChartPersistent*>{pointer_, pen_, mildOut_, extrOut_})
    Watch(p);
}

void TCustomBoxSeries::SetPosition(double p) {
  // NaN, an infinite value or an unchanged position is ignored, so no repaint is triggered.
  if (p == position_ || !std::isfinite(p)) return;
  position_ = p;
  Repaint();
}

void TCustomBoxSeries::SetWhiskerLength(double w) {
  // Only finite, non-negative lengths are accepted. The cache is dropped because the fences,
  // whiskers and outliers all depend on this length.
  if (w == whiskerLength_ || !(w >= 0) || !std::isfinite(w)) return;
  whiskerLength_ = w;
  InvalidateCaches();
  Repaint();
}

void TCustomBoxSeries::InvalidateCaches() {
  stats_.reset();
  TChartSeries::InvalidateCaches();
}

const TBoxStatistics& TCustomBoxSeries::Statistics() const {
  // The statistics are computed lazily on the first call after an invalidation. stats_ is mutable
  // so that this const accessor can fill it.
  if (!stats_)
    stats_ = std::make_unique<TBoxStatistics>(ComputeBoxStatistics(YData(), whiskerLength_));
  return *stats_;
}

double TCustomBoxSeries::MinPositiveSample() const {
  double m = NaN;
  for (double y : YData())
    if (std::isfinite(y) && y > 0 && !(y >= m)) m = y;
  return m;
}

double TCustomBoxSeries::MinXValue() const {
  // Along the position axis the series spans Position ± 0.5. Along the value axis it spans the
  // minimum to the maximum sample. Each extent is NaN when there is no finite sample.
  if (Statistics().Count == 0) return NaN;
  return vertical_ ? position_ - 0.5 : Statistics().Min;
}
double TCustomBoxSeries::MaxXValue() const {
  if (Statistics().Count == 0) return NaN;
  return vertical_ ? position_ + 0.5 : Statistics().Max;
}
double TCustomBoxSeries::MinYValue() const {
  if (Statistics().Count == 0) return NaN;
  return vertical_ ? Statistics().Min : position_ - 0.5;
}
double TCustomBoxSeries::MaxYValue() const {
  if (Statistics().Count == 0) return NaN;
  return vertical_ ? Statistics().Max : position_ + 0.5;
}
double TCustomBoxSeries::MinPositiveXValue() const {
  // The position-axis answer is NaN when Position - 0.5 is not above zero.
  return vertical_ ? (position_ - 0.5 > 0 ? position_ - 0.5 : NaN) : MinPositiveSample();
}
double TCustomBoxSeries::MinPositiveYValue() const {
  return vertical_ ? MinPositiveSample() : (position_ - 0.5 > 0 ? position_ - 0.5 : NaN);
}

void TCustomBoxSeries::ExtentMargins(bool horizontal, int& low, int& high) const {
  low = high = 0;
  // Outlier markers on the value axis stay whole.
  if (horizontal == vertical_) return;
  // On the value axis, each end gets room for the larger outlier marker plus 2 pixels.
  low = high = std::max(mildOut_->HorizSize(), extrOut_->HorizSize()) + 2;
}

// Returns the box between Q1 and Q3 in pixels, extending HorizSize to either side of the position
// line. The result is a null rectangle when an axis is missing, there is no data, or a mapping is
// not finite. The min and max calls put the corners in order whichever way the axis runs in
// pixels.
QRectF TCustomBoxSeries::BoxRect() const {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  const TBoxStatistics& s = Statistics();
  if (!h || !v || s.Count == 0) return {};
  const TAxisMapper mp = (vertical_ ? h : v)->Mapper();
  const TAxisMapper mv = (vertical_ ? v : h)->Mapper();
  const double c = mp.Map(position_), a = mv.Map(s.Q1), b = mv.Map(s.Q3);
  if (!std::isfinite(c) || !std::isfinite(a) || !std::isfinite(b)) return {};
  const double half = pointer_->HorizSize();
  if (vertical_)
    return QRectF(QPointF(c - half, std::min(a, b)), QPointF(c + half, std::max(a, b)));
  return QRectF(QPointF(std::min(a, b), c - half), QPointF(std::max(a, b), c + half));
}

// Drawing order is whisker lines, end caps, the filled box, the median and then the outlier
// markers. The whisker lines start at the quartiles, so none is drawn through the box.
void TCustomBoxSeries::DrawAllValues(TChartCanvas& canvas) {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  const TBoxStatistics& s = Statistics();
  if (!h || !v || s.Count == 0) return;
  const TAxisMapper mp = (vertical_ ? h : v)->Mapper();
  const TAxisMapper mv = (vertical_ ? v : h)->Mapper();
  if (!mp.valid || !mv.valid) return;
  const double c = mp.Map(position_);
  const double half = pointer_->HorizSize();
  // (along the position axis, along the value axis) to pixels
  auto at = [&](double across, double value) {
    const double pv = mv.Map(value);
    return vertical_ ? QPointF(c + across, pv) : QPointF(pv, c + across);
  };
  QPainter& p = canvas.Painter();
  const QPen pen = pen_->ToQPen();
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // whiskers with their end caps
  p.drawLine(at(0, s.Q3), at(0, s.WhiskerHigh));
  p.drawLine(at(0, s.Q1), at(0, s.WhiskerLow));
  // The caps run from -half/2 to +half/2, which makes them half as wide as the box, whose full
  // width is 2 × half.
  p.drawLine(at(-half / 2, s.WhiskerHigh), at(half / 2, s.WhiskerHigh));
  p.drawLine(at(-half / 2, s.WhiskerLow), at(half / 2, s.WhiskerLow));
  // the box and its median
  const QRectF box = BoxRect();
  if (!box.isNull()) {
    if (pointer_->Visible()) {
      p.setBrush(pointer_->Brush().ToQBrush(SeriesColor()));
      p.drawRect(box);
    }
    QPen median = pen;
    // The median is drawn one pixel wider than the outline, but only when the pen draws at all.
    if (pen_->Draws()) median.setWidth(pen_->Width() + 1);
    p.setPen(median);
    p.drawLine(at(-half, s.Median), at(half, s.Median));
  }
  std::vector<QPointF> mild, extreme;
  for (double x : s.MildOutliers) mild.push_back(at(0, x));
  for (double x : s.ExtremeOutliers) extreme.push_back(at(0, x));
  // Outliers are placed on the centre line of the box and take the series colour.
  if (mildOut_->Visible()) mildOut_->DrawMany(p, mild.data(), mild.size(), SeriesColor());
  if (extrOut_->Visible()) extrOut_->DrawMany(p, extreme.data(), extreme.size(), SeriesColor());
}

int TCustomBoxSeries::Clicked(int x, int y) const {
  const QRectF box = BoxRect();
  // Only the box itself responds to a click, and it reports value index 0. Whiskers and outliers
  // return -1.
  return !box.isNull() && box.contains(QPointF(x, y)) ? 0 : -1;
}

void TCustomBoxSeries::DrawLegendSymbol(QPainter& painter, const QRect& rect, int item) const {
  // A non-negative item is drawn by the base class. Item -1 draws a box symbol, inset by half a
  // pixel so that its outline stays inside the rectangle.
  if (item >= 0) {
    TChartSeries::DrawLegendSymbol(painter, rect, item);
    return;
  }
  painter.setPen(pen_->ToQPen());
  painter.setBrush(pointer_->Brush().ToQBrush(SeriesColor()));
  painter.drawRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5));
}

void TCustomBoxSeries::Assign(const TChartSeries& Source) {
  TChartSeries::Assign(Source);
  // The box settings are copied only from another box series. The cache is dropped because the
  // whisker length may have changed.
  if (const auto* s = qobject_cast<const TCustomBoxSeries*>(&Source)) {
    position_ = s->position_;
    whiskerLength_ = s->whiskerLength_;
    pointer_->Assign(*s->pointer_);
    pen_->Assign(*s->pen_);
    mildOut_->Assign(*s->mildOut_);
    extrOut_->Assign(*s->extrOut_);
    InvalidateCaches();
  }
}

void TCustomBoxSeries::AddSampleValues(int NumValues) {
  // The fixed seed gives the same normal samples (mean 50, deviation 10) on every call. With at
  // least four values, 120 and -10 are planted far outside that spread so the sample shows
  // outliers.
  std::mt19937 gen(4321);
  std::normal_distribution<double> d(50, 10);
  std::vector<double> y(static_cast<std::size_t>(std::max(0, NumValues)));
  for (double& e : y) e = d(gen);
  if (y.size() >= 4) y[0] = 120, y[1] = -10;
  SetY(y);
}

}  // namespace orb

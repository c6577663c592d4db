/*
 * Implements two statistical series. TStatProbSeries draws its points, then a reference segment
 * from (X0, Y0) to (X1, Y1) mapped through its axes and cut to the plot. TQCSeries draws its line,
 * then horizontal lines at UCL, LCL and CL, optionally labelled with their values, and stretches
 * its Y extents to include finite limits. Both pass the series colour on to their extra pens in
 * SetSeriesColor and register those pens with Watch.
 */
#include "components/chart/StatSeries.h"

#include <algorithm>
#include <cmath>

#include "components/chart/Chart.h"
#include "numeric/NumberText.h"

namespace orb {

namespace {

// Rejects mapped points that came out infinite or NaN.
bool Finite(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// NaN counts as equal to NaN, so setting NaN over NaN does not repaint; plain == would report a
// change.
bool SameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// ---- probability plot

TStatProbSeries::TStatProbSeries(QObject* owner)
    : TPointSeries(owner), slopePen_(new TChartPen(this, Qt::black, 1, Qt::DotLine)) {
  Watch(slopePen_);
}

void TStatProbSeries::SetSlope(double x0, double y0, double x1, double y1) {
  X0 = x0, Y0 = y0, X1 = x1, Y1 = y1;
  Repaint();
}

void TStatProbSeries::SetSeriesColor(const QColor& c) {
  TPointSeries::SetSeriesColor(c);
  slopePen_->SetColor(c);
}

void TStatProbSeries::DoAfterDrawValues(TChartCanvas& canvas) {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  if (slopePen_->Draws() && h && v) {
    const TAxisMapper mx = h->Mapper(), my = v->Mapper();
    QPointF a(mx.Map(X0), my.Map(Y0)), b(mx.Map(X1), my.Map(Y1));
    const double pad = slopePen_->Width() + 2;
    // The area is larger than the plot by the pen width plus 2 pixels (3 for a 1-pixel pen), so a
    // line along the edge survives ClipSegment; ClipToPlot then trims it exactly.
    const QRectF area = QRectF(canvas.PlotRect()).adjusted(-pad, -pad, pad, pad);
    // Finite(b - a) catches two finite ends whose difference overflows; ClipSegment fails when the
    // segment misses the area.
    if (mx.valid && my.valid && Finite(a) && Finite(b) && Finite(b - a) &&
        ClipSegment(a, b, area)) {
      canvas.ClearBrush();
      canvas.SetPen(*slopePen_);
      canvas.ClipToPlot();
      canvas.Line(a.x(), a.y(), b.x(), b.y());
      canvas.Unclip();
    }
  }
  TPointSeries::DoAfterDrawValues(canvas);
}

void TStatProbSeries::AddSampleValues(int NumValues) {
  TPointSeries::AddSampleValues(NumValues);
  // The sample line runs from X 0 to X Count(), spanning the smallest to the largest sample Y.
  X0 = 0;
  Y0 = YValues().MinValue();
  X1 = Count();
  Y1 = YValues().MaxValue();
}

// ---- control chart

TQCSeries::TQCSeries(QObject* owner)
    : TLineSeries(owner),
      controlLimitPen_(new TChartPen(this, Qt::black, 1, Qt::DotLine)),
      clPen_(new TChartPen(this, Qt::black, 1, Qt::SolidLine)) {
  // Control charts show their markers from the start.
  Pointer().SetVisible(true);
  Watch(controlLimitPen_);
  Watch(clPen_);
}

void TQCSeries::SetLimit(double& field, double v) {
  if (SameValue(field, v)) return;
  field = v;
  Repaint();
}

void TQCSeries::SetShowText(bool b) {
  if (b == showText_) return;
  showText_ = b;
  Repaint();
}

QString TQCSeries::LimitText(const char* name, double value) {
  return QString::fromLatin1(name) + QStringLiteral(" = ") +
         QString::fromStdString(FormatFloat("0.00", value));
}

void TQCSeries::SetSeriesColor(const QColor& c) {
  TLineSeries::SetSeriesColor(c);
  clPen_->SetColor(c);
  controlLimitPen_->SetColor(c);
}

void TQCSeries::DrawLimit(TChartCanvas& canvas, const TChartPen& pen, const char* name,
                          double value, bool labelAbove, int textHeight) {
  const TChartAxis* axis = GetVertAxis();
  if (!axis || !std::isfinite(value)) return;
  const TAxisMapper m = axis->Mapper();
  const double y = m.Map(value);
  const QRect plot = canvas.PlotRect();
  // A line far off the plot has no label inside it either.
  const double reach = textHeight + pen.Width() + 2;
  if (!m.valid || !std::isfinite(y) || y < plot.top() - reach || y > plot.bottom() + reach) return;
  canvas.SetPen(pen);
  canvas.HorizLine(y);
  if (!showText_) return;
  const int row = static_cast<int>(std::lround(y));
  // The text starts 50 pixels right of the plot's left edge; labelAbove moves it up by one text
  // height plus the pen width.
  canvas.TextOut(plot.left() + 50, labelAbove ? row - textHeight - pen.Width() : row,
                 LimitText(name, value));
}

void TQCSeries::DoAfterDrawValues(TChartCanvas& canvas) {
  TLineSeries::DoAfterDrawValues(canvas);
  canvas.SetFont(Marks().Font());
  // The height of "W" in the marks font serves as the text height for all three labels.
  const int h = canvas.TextHeight(QStringLiteral("W"));
  canvas.ClearBrush();
  canvas.ClipToPlot();
  DrawLimit(canvas, *controlLimitPen_, "UCL", ucl_, false, h);
  DrawLimit(canvas, *controlLimitPen_, "LCL", lcl_, true, h);
  DrawLimit(canvas, *clPen_, "CL", cl_, false, h);
  canvas.Unclip();
}

bool TQCSeries::SameClass(const TChartSeries& other) const {
  return qobject_cast<const TQCSeries*>(&other) != nullptr;
}

double TQCSeries::MaxYValue() const {
  const double m = TLineSeries::MaxYValue();
  if (!std::isfinite(ucl_)) return m;
  // Without data m is NaN and std::max(NaN, ucl_) would return NaN, so the limit alone is
  // returned.
  return std::isnan(m) ? ucl_ : std::max(m, ucl_);
}

double TQCSeries::MinYValue() const {
  const double m = TLineSeries::MinYValue();
  if (!std::isfinite(lcl_)) return m;
  return std::isnan(m) ? lcl_ : std::min(m, lcl_);
}

void TQCSeries::ExtentMargins(bool horizontal, int& low, int& high) const {
  TLineSeries::ExtentMargins(horizontal, low, high);
  if (horizontal) return;
  // The margin is the wider pen plus 2 pixels (pens 1 and 3 give 5); it only raises the inherited
  // margins.
  const int m = std::max(controlLimitPen_->Width(), clPen_->Width()) + 2;
  low = std::max(low, m);
  high = std::max(high, m);
}

void TQCSeries::Assign(const TChartSeries& Source) {
  // The line series' assignment copies the markers with their visibility.
  TLineSeries::Assign(Source);
  // Only another control chart supplies limits, texts and pens; any other source gets just the
  // line series' assignment.
  if (const auto* s = qobject_cast<const TQCSeries*>(&Source)) {
    lcl_ = s->lcl_;
    ucl_ = s->ucl_;
    cl_ = s->cl_;
    showText_ = s->showText_;
    controlLimitPen_->Assign(*s->controlLimitPen_);
    clPen_->Assign(*s->clPen_);
    Repaint();
  }
}

}  // namespace orb

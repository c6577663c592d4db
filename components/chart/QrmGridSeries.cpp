/*
 * Draws a real matrix as an image, one pixel per element, stretched over the chart cells.
 * SetMatrix records the matrix with a weak lifetime token and adds zero placeholder points.
 * DoBeforeDrawChart builds the range palette whenever the palette is empty. DrawAllValues then
 * renders the image and maps it over the axes. Each element's colour comes from ValueColor, which
 * picks a GridPalette function by style and reads range_ and palette_, and the colour setters
 * refresh only the channels in range_.
 */
#include "components/chart/QrmGridSeries.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "components/chart/Chart.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"

namespace orb {

TQrmGridSeries::TQrmGridSeries(QObject* owner) : TChartSeries(owner) {
  XValues().SetOrder(loNone);
  // range_ starts with the default colours and a zero range, so RangeColor gives Top until a
  // matrix has been measured.
  range_ = MakeColorRange(bottomColor_, topColor_, 0, 0);
}

TQrmGridSeries::~TQrmGridSeries() = default;

// Once the lifetime token has expired, matrix_ may dangle, so every accessor goes through Matrix()
// rather than reading matrix_.
const TQrm* TQrmGridSeries::Matrix() const { return matrixAlive_.expired() ? nullptr : matrix_; }

int TQrmGridSeries::Rows() const { return Matrix() ? Matrix()->Rows() : 0; }
int TQrmGridSeries::Cols() const { return Matrix() ? Matrix()->Cols() : 0; }

void TQrmGridSeries::SetMatrix(const TQrm* A) {
  matrix_ = A;
  // A null matrix resets the token to an empty weak_ptr, which counts as expired.
  matrixAlive_ = A ? A->Lifetime() : std::weak_ptr<const void>();
  // In palRange style the emptied palette is rebuilt from the new matrix by DoBeforeDrawChart. The
  // custom styles keep their entries, and only the recorded range (whose Min palRangeCustom uses)
  // is refreshed, and only for a real matrix with a finite value.
  if (paletteStyle_ == palRange) {
    palette_.clear();
  } else if (A) {
    double lo, hi;
    if (!A->Complex() && FiniteMinMax(A->Values(), lo, hi))
      range_ = MakeColorRange(bottomColor_, topColor_, lo, hi);
  }
  // Placeholder points make the series count as holding data.
  BeginUpdate();
  Clear();
  if (A) {
    // The placeholder count is the larger dimension plus 2, all at (0, 0); a 3 x 5 matrix gives 7
    // points.
    const int n = std::max(A->Rows(), A->Cols()) + 2;
    std::vector<double> zeros(static_cast<std::size_t>(n), 0.0);
    SetXY(zeros, zeros);
  }
  EndUpdate();
  Repaint();
}

void TQrmGridSeries::ChannelsChanged() {
  const TGridColorRange channels = MakeColorRange(bottomColor_, topColor_, 0, 0);
  // Only Base and Delta are copied, so Min, Range and InvRange of the last build survive a colour
  // change.
  std::copy(std::begin(channels.Base), std::end(channels.Base), std::begin(range_.Base));
  std::copy(std::begin(channels.Delta), std::end(channels.Delta), std::begin(range_.Delta));
  // Range palette entries carry colours, so they are rebuilt. Custom entries are left as they are.
  if (paletteStyle_ == palRange) BuildRangePalette();
  Repaint();
}

void TQrmGridSeries::SetTopColor(TColor Value) {
  if (Value == topColor_) return;
  topColor_ = Value;
  ChannelsChanged();
}

void TQrmGridSeries::SetBottomColor(TColor Value) {
  if (Value == bottomColor_) return;
  bottomColor_ = Value;
  ChannelsChanged();
}

void TQrmGridSeries::SetPaletteSteps(int Value) {
  // Clamping before the comparison makes 0, 1 and 2 all store 2, so repeating any of them does
  // nothing.
  Value = std::max(Value, 2);
  if (Value == paletteSteps_) return;
  paletteSteps_ = Value;
  if (paletteStyle_ == palRange) BuildRangePalette();
  Repaint();
}

void TQrmGridSeries::SetPaletteStyle(TGridPaletteStyle Value) {
  if (Value == paletteStyle_) return;
  paletteStyle_ = Value;
  // DoBeforeDrawChart refills an empty palette as a range palette in any style, so a custom style
  // shows range entries until Palette() is filled.
  palette_.clear();
  Repaint();
}

// Without a matrix, or with a complex or all-non-finite one, a zero range is recorded. The free
// function then leaves palette_ as it was.
void TQrmGridSeries::BuildRangePalette() {
  const TQrm* a = Matrix();
  double lo = 0, hi = 0;
  if (a && !a->Complex() && FiniteMinMax(a->Values(), lo, hi)) {
    range_ = MakeColorRange(bottomColor_, topColor_, lo, hi);
  } else {
    range_ = MakeColorRange(bottomColor_, topColor_, 0, 0);
  }
  orb::BuildRangePalette(palette_, range_, paletteSteps_);
}

TColor TQrmGridSeries::ValueColor(double v) const {
  switch (paletteStyle_) {
    case palRangeCustom:
      return RangeCustomColor(palette_, range_.Min, bottomColor_, v);
    case palCustom:
      return CustomColor(palette_, bottomColor_, v);
    default:
      return RangeColor(range_, topColor_, v);
  }
}

void TQrmGridSeries::DoBeforeDrawChart() {
  TChartSeries::DoBeforeDrawChart();
  const TQrm* a = Matrix();
  // A palette that is not empty is kept even after the matrix' values change in place. Only
  // clearing it (SetMatrix in palRange, SetPaletteStyle) brings a rebuild.
  if (a && a->ElementCount() > 0 && palette_.empty()) BuildRangePalette();
}

void TQrmGridSeries::RenderImage() {
  const TQrm* a = Matrix();
  if (!a || a->ElementCount() == 0 || a->Complex()) {
    image_ = QImage();
    return;
  }
  const int rows = a->Rows(), cols = a->Cols();
  // The image is reallocated only on a size change; every pixel is rewritten below.
  if (image_.width() != cols || image_.height() != rows)
    image_ = QImage(cols, rows, QImage::Format_ARGB32);
  for (int r = 0; r < rows; ++r) {
    const std::span<const double> row = a->Row(r);
    auto* px = reinterpret_cast<std::uint32_t*>(image_.scanLine(r));
    // The fast path needs a nonzero InvRange. A zero range takes the per-pixel loop, where
    // RangeColor returns Top.
    if (paletteStyle_ == palRange && range_.InvRange != 0) {
      RangePixels(range_, row, px);
    } else {
      for (int c = 0; c < cols; ++c) {
        const double v = row[static_cast<std::size_t>(c)];
        // v == v is false only for NaN, which gives a transparent 0 pixel.
        px[c] = v == v ? ColorToPixel(ValueColor(v)) : 0u;
      }
    }
  }
}

void TQrmGridSeries::DrawAllValues(TChartCanvas& canvas) {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  if (!h || !v) return;
  RenderImage();
  if (image_.isNull()) return;
  const TAxisMapper mh = h->Mapper(), mv = v->Mapper();
  if (!mh.valid || !mv.valid) return;
  // The image spans -0.5 to Cols - 0.5 so that pixel j is centred on value j. Vertically, 4 rows
  // span -0.5 to 3.5, with image row 0 at the top, centred on 3.
  const double x0 = mh.Map(-0.5), x1 = mh.Map(image_.width() - 0.5);
  const double y0 = mv.Map(image_.height() - 0.5), y1 = mv.Map(-0.5);
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return;
  // Inverted axes turn the image over instead of giving a negative extent.
  const QImage& shown = (x1 < x0 || y1 < y0) ? image_.mirrored(x1 < x0, y1 < y0) : image_;
  const QRectF target(QPointF(std::min(x0, x1), std::min(y0, y1)),
                      QPointF(std::max(x0, x1), std::max(y0, y1)));
  QPainter& p = canvas.Painter();
  // Without smoothing each element stays a sharp block when scaled up.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(target, shown);
}

QColor TQrmGridSeries::LegendItemColor(int item) const {
  const int n = CountLegendItems();
  if (item < 0 || item >= n) return SeriesColor();
  // Item 0 shows the last entry, the largest value. Entries hold host colour values, which
  // ColorFromBGR converts.
  return ColorFromBGR(palette_[static_cast<std::size_t>(n - 1 - item)].Color);
}

QString TQrmGridSeries::LegendItemText(int item) const {
  const int n = CountLegendItems();
  if (item < 0 || item >= n) return {};
  return QString::fromStdString(
      FormatSample(ValueFormat(), palette_[static_cast<std::size_t>(n - 1 - item)].Value));
}

// Without a matrix, or with an empty one, the extents are 0, never an
// inverted range.
double TQrmGridSeries::MaxXValue() const { return std::max(0, Cols() - 1); }
double TQrmGridSeries::MaxYValue() const { return std::max(0, Rows() - 1); }
// With two or more columns, 1 is the smallest positive column value. With one column the only
// value is 0, so there is none (NaN).
double TQrmGridSeries::MinPositiveXValue() const { return Cols() > 1 ? 1 : NaN; }
double TQrmGridSeries::MinPositiveYValue() const { return Rows() > 1 ? 1 : NaN; }

int TQrmGridSeries::Clicked(int x, int y) const {
  const TChartAxis* h = GetHorizAxis();
  const TChartAxis* v = GetVertAxis();
  if (!h || !v) return -1;
  return GridHitIndex(h->CalcPosPoint(x), v->CalcPosPoint(y), Rows(), Cols());
}

void TQrmGridSeries::Assign(const TChartSeries& Source) {
  TChartSeries::Assign(Source);
  // Only colours, style, palette and range are copied; the target keeps its own matrix and image.
  if (const auto* s = qobject_cast<const TQrmGridSeries*>(&Source)) {
    topColor_ = s->topColor_;
    bottomColor_ = s->bottomColor_;
    paletteSteps_ = s->paletteSteps_;
    paletteStyle_ = s->paletteStyle_;
    palette_ = s->palette_;
    range_ = s->range_;
    Repaint();
  }
}

void TQrmGridSeries::AddSampleValues(int NumValues) {
  // The sample is n x n with n in [2, 200], so 500 gives 200 x 200. sample_ is reused across calls
  // and owned by the series.
  const int n = std::clamp(NumValues, 2, 200);
  if (!sample_) sample_ = std::make_unique<TQrm>();
  sample_->Size(n, n, false);
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) (*sample_)(r, c) = std::sin(6.0 * r / n) * std::cos(4.0 * c / n);
  SetMatrix(sample_.get());
}

}  // namespace orb

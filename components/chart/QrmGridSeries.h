// A chart series that draws a real matrix as an image, one cell per element
// coloured by its value through a palette, with the palette as its legend and
// a hit test that finds the element under a point. Column j stands at
// horizontal value j and row 0 at the top, at vertical value Rows - 1.
#pragma once

#include <QImage>
#include <memory>

#include "components/chart/ChartSeries.h"
#include "components/chart/GridPalette.h"

namespace orb {

class TQrm;

class TQrmGridSeries : public TChartSeries {
  Q_OBJECT
 public:
  explicit TQrmGridSeries(QObject* owner = nullptr);
  ~TQrmGridSeries() override;

  // The matrix drawn: not owned and not copied, so edits in place show at
  // the next repaint; nullptr once the matrix is destroyed or given back to
  // the pool. A new matrix rebuilds the range palette before the next
  // drawing (style palRange); the custom styles keep their palette.
  const TQrm* Matrix() const;
  void SetMatrix(const TQrm* A);

  TColor TopColor() const { return topColor_; }
  void SetTopColor(TColor Value);
  TColor BottomColor() const { return bottomColor_; }
  void SetBottomColor(TColor Value);
  // Entries of a range palette; below 2 counts as 2.
  int PaletteSteps() const { return paletteSteps_; }
  void SetPaletteSteps(int Value);
  // A change empties the palette.
  TGridPaletteStyle PaletteStyle() const { return paletteStyle_; }
  void SetPaletteStyle(TGridPaletteStyle Value);
  TPaletteList& Palette() { return palette_; }
  const TPaletteList& Palette() const { return palette_; }
  // The data range and colour channels of the last range-palette build.
  const TGridColorRange& ColorRange() const { return range_; }
  // Records the matrix' finite range and, when it is above 0, fills the
  // palette from the bottom to the top colour.
  void BuildRangePalette();

  // The colour of a value in the present style.
  TColor ValueColor(double v) const;
  // The image of the last drawing: Cols x Rows pixels, image row r showing
  // matrix row r; a non-finite value leaves its pixel transparent.
  const QImage& Image() const { return image_; }
  // Fills Image from the matrix (done by every drawing).
  void RenderImage();

  std::string EditorClassName() const override { return "TQrmGridSeriesEditor"; }
  void DoBeforeDrawChart() override;
  void DrawAllValues(TChartCanvas& canvas) override;
  bool MarkAnchor(int, QPointF&, bool&) const override { return false; }
  int CountLegendItems() const override { return static_cast<int>(palette_.size()); }
  // Item i is palette entry Count - 1 - i: the largest value first.
  QColor LegendItemColor(int item) const override;
  QString LegendItemText(int item) const override;
  double MinXValue() const override { return 0; }
  double MinYValue() const override { return 0; }
  double MaxXValue() const override;
  double MaxYValue() const override;
  double MinPositiveXValue() const override;
  double MinPositiveYValue() const override;
  int Clicked(int x, int y) const override;
  void Assign(const TChartSeries& Source) override;
  // A smooth made-up matrix of its own, for gallery previews.
  void AddSampleValues(int NumValues) override;

 private:
  void ChannelsChanged();
  int Rows() const;
  int Cols() const;

  const TQrm* matrix_ = nullptr;
  std::weak_ptr<const void> matrixAlive_;
  std::unique_ptr<TQrm> sample_;
  QImage image_;
  TColor topColor_ = clWhite;
  TColor bottomColor_ = clNavy;
  int paletteSteps_ = 10;
  TGridPaletteStyle paletteStyle_ = palRange;
  TPaletteList palette_;
  TGridColorRange range_;
};

}  // namespace orb

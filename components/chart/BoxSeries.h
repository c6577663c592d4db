// Box plots (vertical and horizontal) that compute their statistics from the
// raw values written into the Y list: quartiles and median by the statistics
// library's percentile definition, whiskers to the most extreme values within
// 1.5 interquartile ranges of the box, and the values beyond them as mild
// outliers (up to 3 ranges) or extreme outliers.
#pragma once

#include <span>
#include <vector>

#include "components/chart/ChartSeries.h"

namespace orb {

// The P-quantile (0 <= P <= 1) of ascending finite values by the statistics
// library's Percentile definition: the order statistics sit at (k - 0.5)/n,
// the minimum at 0 and the maximum past 1, with linear interpolation between
// neighbours. NaN for no values or P outside [0, 1].
double BoxPercentile(std::span<const double> sorted, double P);

struct TBoxStatistics {
  int Count = 0;  // finite values
  double Min = 0, Max = 0;
  double Q1 = 0, Median = 0, Q3 = 0, IQR = 0;
  double InnerLow = 0, InnerHigh = 0;      // Q1 - 1.5 IQR, Q3 + 1.5 IQR
  double OuterLow = 0, OuterHigh = 0;      // Q1 - 3 IQR,   Q3 + 3 IQR
  double WhiskerLow = 0, WhiskerHigh = 0;  // most extreme values inside the inner fences
  std::vector<double> MildOutliers;        // between the inner and the outer fences
  std::vector<double> ExtremeOutliers;     // beyond the outer fences
};

// Statistics of the finite values among Samples (non-finite ones are left
// out); WhiskerLength is the fence distance in interquartile ranges.
TBoxStatistics ComputeBoxStatistics(std::span<const double> samples, double WhiskerLength = 1.5);

class TCustomBoxSeries : public TChartSeries {
  Q_OBJECT
 public:
  TCustomBoxSeries(QObject* owner, bool vertical);

  bool Vertical() const { return vertical_; }
  // Where the box stands on the other axis.
  double Position() const { return position_; }
  void SetPosition(double p);
  double WhiskerLength() const { return whiskerLength_; }
  void SetWhiskerLength(double w);
  // The box: its brush fills it, its HorizSize is half the box width in
  // pixels. The series' Pen outlines the box and draws the median and the
  // whiskers; outliers are drawn in the series colour.
  TSeriesPointer& Pointer() { return *pointer_; }
  TSeriesPointer* EditablePointer() override { return pointer_; }
  TChartPen& Pen() { return *pen_; }
  TChartPen* EditableLinePen() override { return pen_; }
  TSeriesPointer& MildOut() { return *mildOut_; }
  TSeriesPointer& ExtrOut() { return *extrOut_; }

  const TBoxStatistics& Statistics() const;

  double MinXValue() const override;
  double MaxXValue() const override;
  double MinYValue() const override;
  double MaxYValue() const override;
  double MinPositiveXValue() const override;
  double MinPositiveYValue() const override;
  void ExtentMargins(bool horizontal, int& low, int& high) const override;
  void DrawAllValues(TChartCanvas& canvas) override;
  bool MarkAnchor(int, QPointF&, bool&) const override { return false; }
  int Clicked(int x, int y) const override;
  void DrawLegendSymbol(QPainter& painter, const QRect& rect, int item) const override;
  void Assign(const TChartSeries& Source) override;
  void AddSampleValues(int NumValues) override;

 protected:
  void InvalidateCaches() override;

 private:
  double MinPositiveSample() const;
  QRectF BoxRect() const;

  bool vertical_;
  double position_ = 0;
  double whiskerLength_ = 1.5;
  TSeriesPointer* pointer_;
  TChartPen* pen_;
  TSeriesPointer* mildOut_;
  TSeriesPointer* extrOut_;
  mutable std::unique_ptr<TBoxStatistics> stats_;
};

// Values along the vertical axis, the box at X = Position.
class TBoxSeries : public TCustomBoxSeries {
  Q_OBJECT
 public:
  explicit TBoxSeries(QObject* owner = nullptr) : TCustomBoxSeries(owner, true) {}
};

// Values along the horizontal axis, the box at Y = Position.
class THorizBoxSeries : public TCustomBoxSeries {
  Q_OBJECT
 public:
  explicit THorizBoxSeries(QObject* owner = nullptr) : TCustomBoxSeries(owner, false) {}
};

}  // namespace orb

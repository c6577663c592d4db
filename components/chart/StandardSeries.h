// The standard series kinds of the chart layer: lines and points (one class
// with a line pen and a point marker), fast lines, bars at numeric X and
// histograms. Box plots are in BoxSeries.h.
#pragma once

#include "components/chart/ChartSeries.h"

namespace orb {

// Points joined by a line in the order of X (ascending, unless XValues'
// order is set to loNone, which joins them in the order written), with an
// optional marker at each point.
class TCustomSeries : public TChartSeries {
  Q_OBJECT
 public:
  explicit TCustomSeries(QObject* owner = nullptr);

  TChartPen& LinePen() { return *linePen_; }
  const TChartPen& LinePen() const { return *linePen_; }
  TSeriesPointer& Pointer() { return *pointer_; }
  const TSeriesPointer& Pointer() const { return *pointer_; }
  TChartPen* EditableLinePen() override { return linePen_; }
  TSeriesPointer* EditablePointer() override { return pointer_; }

  void SetSeriesColor(const QColor& c) override;
  void DrawAllValues(TChartCanvas& canvas) override;
  void ExtentMargins(bool horizontal, int& low, int& high) const override;
  void DrawLegendSymbol(QPainter& painter, const QRect& rect, int item) const override;
  void Assign(const TChartSeries& Source) override;

 protected:
  void DrawLine(TChartCanvas& canvas, int first, int last);
  void DrawPointers(TChartCanvas& canvas, int first, int last);

 private:
  TChartPen* linePen_;
  TSeriesPointer* pointer_;
};

class TLineSeries : public TCustomSeries {
  Q_OBJECT
 public:
  explicit TLineSeries(QObject* owner = nullptr);
};

class TPointSeries : public TCustomSeries {
  Q_OBJECT
 public:
  explicit TPointSeries(QObject* owner = nullptr);
};

// A line without markers, meant for long vectors.
class TFastLineSeries : public TCustomSeries {
  Q_OBJECT
 public:
  explicit TFastLineSeries(QObject* owner = nullptr);
  TSeriesPointer* EditablePointer() override { return nullptr; }
  void DrawAllValues(TChartCanvas& canvas) override;
};

// Bars from an origin to each Y at numeric X; the bar width is a share of
// the smallest distance between neighbouring X.
class TBarSeries : public TChartSeries {
  Q_OBJECT
 public:
  explicit TBarSeries(QObject* owner = nullptr);

  TChartPen& BarPen() { return *barPen_; }
  TChartPen* EditableLinePen() override { return barPen_; }
  // Filled from StartColor at the top to the bar colour at the bottom when
  // visible (the end colour follows the series colour unless set).
  TChartGradient& Gradient() { return *gradient_; }
  int BarWidthPercent() const { return widthPercent_; }
  void SetBarWidthPercent(int p);
  bool UseOrigin() const { return useOrigin_; }
  void SetUseOrigin(bool b);
  double Origin() const { return origin_; }
  void SetOrigin(double o);

  double MinXValue() const override;
  double MaxXValue() const override;
  double MinYValue() const override;
  double MaxYValue() const override;
  void ExtentMargins(bool horizontal, int& low, int& high) const override;
  void DrawAllValues(TChartCanvas& canvas) override;
  bool MarkAnchor(int valueIndex, QPointF& anchor, bool& above) const override;
  int Clicked(int x, int y) const override;
  void Assign(const TChartSeries& Source) override;

 protected:
  void InvalidateCaches() override;

 private:
  double Spacing() const;
  double Base() const { return useOrigin_ ? origin_ : MinYData(); }
  double MinYData() const { return TChartSeries::MinYValue(); }
  QRectF BarRect(int i) const;

  TChartPen* barPen_;
  TChartGradient* gradient_;
  int widthPercent_ = 70;
  bool useOrigin_ = true;
  double origin_ = 0;
  mutable double spacing_ = -1;
};

// Bars that share their edges, each reaching halfway to its neighbours.
class THistogramSeries : public TChartSeries {
  Q_OBJECT
 public:
  explicit THistogramSeries(QObject* owner = nullptr);

  // The outline of each bar.
  TChartPen& LinesPen() { return *linesPen_; }
  // The outline of the whole histogram.
  TChartPen& Pen() { return *pen_; }
  TChartPen* EditableLinePen() override { return pen_; }

  double MinXValue() const override;
  double MaxXValue() const override;
  double MinYValue() const override;
  double MaxYValue() const override;
  void ExtentMargins(bool horizontal, int& low, int& high) const override;
  void DrawAllValues(TChartCanvas& canvas) override;
  bool MarkAnchor(int valueIndex, QPointF& anchor, bool& above) const override;
  void Assign(const TChartSeries& Source) override;

 private:
  TChartPen* linesPen_;
  TChartPen* pen_;
};

}  // namespace orb

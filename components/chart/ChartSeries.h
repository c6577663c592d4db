// The series base of the chart layer. A series holds two value lists (X, Y)
// that callers may size and write directly, and draws itself on the chart's
// canvas. The system's own series derive from it (or from the standard kinds
// in StandardSeries.h) and override its extents, drawing and hooks.
//
// Non-finite values are never drawn and never widen an axis.
#pragma once

#include <QObject>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "components/chart/ChartBase.h"
#include "components/chart/ChartCanvas.h"

namespace orb {

class TChart;
class TChartAxis;
namespace detail {
struct ChartImpl;
}

enum TChartListOrder : int { loNone, loAscending, loDescending };

class TChartValueList {
 public:
  explicit TChartValueList(TChartListOrder order = loNone) : order_(order) {}

  int Count() const { return static_cast<int>(values_.size()); }
  double Value(int i) const { return values_.at(static_cast<std::size_t>(i)); }
  double operator[](int i) const { return Value(i); }
  // Direct access for bulk writes. After writing, call the series'
  // RefreshSeries so that it orders, measures and repaints its points.
  std::vector<double>& Values() { return values_; }
  const std::vector<double>& Values() const { return values_; }
  double* Data() { return values_.data(); }
  void Resize(int n) { values_.resize(n > 0 ? static_cast<std::size_t>(n) : 0); }

  bool Modified() const { return modified_; }
  void SetModified(bool m) { modified_ = m; }
  // The order the series keeps its points in, by this list's values.
  TChartListOrder Order() const { return order_; }
  void SetOrder(TChartListOrder o) { order_ = o; }

  // Smallest and largest finite value; NaN when there is none.
  double MinValue() const;
  double MaxValue() const;

 private:
  std::vector<double> values_;
  TChartListOrder order_;
  bool modified_ = false;
};

class TChartSeries : public QObject {
  Q_OBJECT
 public:
  using TGetMarkText = std::function<void(TChartSeries* sender, int valueIndex, QString& text)>;

  explicit TChartSeries(QObject* owner = nullptr);
  ~TChartSeries() override;

  // ---- chart membership
  TChart* ParentChart() const { return chart_; }
  // Adds the series to Chart (removing it from its former chart); nullptr
  // takes it out of any chart. Ownership is not affected.
  virtual void SetParentChart(TChart* chart);

  // ---- appearance
  QString Title() const { return title_; }
  void SetTitle(const QString& t);
  QColor SeriesColor() const { return color_; }
  virtual void SetSeriesColor(const QColor& c);
  bool Active() const { return active_; }
  void SetActive(bool a);
  bool ShowInLegend() const { return showInLegend_; }
  void SetShowInLegend(bool b);
  TSeriesMarks& Marks() { return *marks_; }
  const TSeriesMarks& Marks() const { return *marks_; }
  // Number format of the default mark texts and legend values.
  std::string ValueFormat() const { return valueFormat_; }
  void SetValueFormat(const std::string& f);

  // ---- axes: by index into the chart's axis list (bottom 0, left 2, ...)
  int HorizAxisIndex() const { return horizAxis_; }
  int VertAxisIndex() const { return vertAxis_; }
  void SetHorizAxisIndex(int index);
  void SetVertAxisIndex(int index);
  void SetHorizAxis(const TChartAxis* axis);
  void SetVertAxis(const TChartAxis* axis);
  // The axes resolved in the parent chart; nullptr without one.
  TChartAxis* GetHorizAxis() const;
  TChartAxis* GetVertAxis() const;

  // ---- values
  // Writable access marks the values as touched: before the next drawing the
  // series restores its X order and measures its extents again.
  TChartValueList& XValues() {
    dirty_ = true;
    return x_;
  }
  const TChartValueList& XValues() const { return x_; }
  TChartValueList& YValues() {
    dirty_ = true;
    return y_;
  }
  const TChartValueList& YValues() const { return y_; }
  int Count() const { return y_.Count(); }
  // Adds a point at its place in the series' X order; returns its index.
  int AddXY(double x, double y);
  // Adds a point at x = Count().
  int Add(double y) { return AddXY(Count(), y); }
  void Delete(int index);
  virtual void Clear();
  // Bulk writes replacing every point; X and Y must have the same length.
  void SetXY(std::span<const double> x, std::span<const double> y);
  // Y at x = X0 + i * Dx.
  void SetY(std::span<const double> y, double x0 = 0, double dx = 1);
  void AssignValues(const TChartSeries& source);
  // After direct writes into the value lists: restores the X order, drops
  // cached extents and repaints.
  void RefreshSeries();
  // After direct writes that give the drawing order themselves (a path, a
  // closed curve, a loop): the points stay in the order written, whatever X
  // order the series keeps, until a write that asks for that order again
  // (RefreshSeries, SetXY, SetY, Clear). Points added meanwhile go last.
  void RefreshSeriesAsWritten();
  // Updates inside Begin/EndUpdate repaint once, at the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  void Repaint();

  // ---- extents (finite values only; NaN when there are none)
  virtual double MinXValue() const;
  virtual double MaxXValue() const;
  virtual double MinYValue() const;
  virtual double MaxYValue() const;
  // The smallest positive value, for logarithmic axes.
  virtual double MinPositiveXValue() const;
  virtual double MinPositiveYValue() const;
  // Pixels the automatic ranges leave below and above the extents on the
  // horizontal or vertical axis (marks shown above the points need room).
  virtual void ExtentMargins(bool horizontal, int& low, int& high) const;
  bool UsesAxis(const TChartAxis* axis) const;

  // ---- drawing
  // Runs before the chart computes its axes for a new drawing.
  virtual void DoBeforeDrawChart() {}
  // Draws the points. The base class draws nothing.
  virtual void DrawAllValues(TChartCanvas& canvas);
  // Draws the marks of the visible points when Marks().Visible().
  virtual void DrawMarks(TChartCanvas& canvas);
  // Runs after the points and marks; the base emits OnAfterDrawValues.
  virtual void DoAfterDrawValues(TChartCanvas& canvas);
  // Where the mark of point i is anchored (pixels), and whether it points up.
  virtual bool MarkAnchor(int valueIndex, QPointF& anchor, bool& above) const;
  // Default text (Y in the value format), then the OnGetMarkText hook; an
  // empty text draws no mark.
  QString GetMarkText(int valueIndex);
  void SetOnGetMarkText(TGetMarkText hook) { onGetMarkText_ = std::move(hook); }

  // ---- legend: -1 items means one entry with the title and colour
  virtual int CountLegendItems() const { return -1; }
  virtual QColor LegendItemColor(int item) const;
  virtual QString LegendItemText(int item) const;
  virtual void DrawLegendSymbol(QPainter& painter, const QRect& rect, int item) const;

  // ---- hit test: the index of the point at a pixel of the chart, or -1
  virtual int Clicked(int x, int y) const;

  // ---- editing and gallery
  // The name of the registered editor page of this series; empty for the
  // layer's standard pages.
  virtual std::string EditorClassName() const { return {}; }
  // Sub-objects the standard editor pages offer, when the kind has them.
  virtual TChartPen* EditableLinePen() { return nullptr; }
  virtual TSeriesPointer* EditablePointer() { return nullptr; }
  virtual bool SameClass(const TChartSeries& other) const;
  // Copies the settings (not the values) of Source.
  virtual void Assign(const TChartSeries& Source);
  // Fills the series with NumValues made-up points for gallery previews.
  virtual void AddSampleValues(int NumValues);

 signals:
  void OnAfterDrawValues(orb::TChartSeries* sender, orb::TChartCanvas& canvas);

 protected:
  // Read access for drawing code that must not mark the values touched.
  const std::vector<double>& XData() const { return x_.Values(); }
  const std::vector<double>& YData() const { return y_.Values(); }
  // Points both lists hold (they may differ in length between direct writes).
  int PointCount() const { return std::min(x_.Count(), y_.Count()); }
  // Pixel position of point i through the series' axes (NaN when unmapped).
  QPointF PointPixel(int i) const;
  // Drops what derived classes compute from the values; they extend it.
  virtual void InvalidateCaches();
  // Connects a sub-object so that its changes repaint the chart.
  void Watch(TChartPersistent* part);
  // Index range [first, last) of points whose X may be visible, found by
  // bisection when the series keeps ascending X order.
  void VisibleRange(int& first, int& last) const;

 private:
  friend class TChart;
  friend struct detail::ChartImpl;
  struct Extents;
  const Extents& CachedExtents() const;
  // Sorts the points by X when the series keeps that order and its points
  // are not kept as written; clears dirty_.
  void EnsureValid();
  void SortByX();
  void Refresh(bool asWritten);
  // Whether the points lie in ascending X order, which the bisections of
  // VisibleRange need.
  bool AscendingX() const {
    return x_.Order() == loAscending && (!asWritten_ || writtenAscending_);
  }

  TChart* chart_ = nullptr;
  QString title_;
  QColor color_;
  bool active_ = true;
  bool showInLegend_ = true;
  TSeriesMarks* marks_;
  std::string valueFormat_ = "#,##0.###";
  int horizAxis_ = 0;
  int vertAxis_ = 2;
  TChartValueList x_{loAscending};
  TChartValueList y_{loNone};
  bool dirty_ = false;
  bool asWritten_ = false;
  bool writtenAscending_ = false;
  int updating_ = 0;
  bool pendingRepaint_ = false;
  TGetMarkText onGetMarkText_;
  mutable std::unique_ptr<Extents> extents_;
};

}  // namespace orb

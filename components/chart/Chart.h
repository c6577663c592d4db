// The chart widget of the chart layer: titles, legend, background, the axis
// list, its series and tools, zoom and scroll with the mouse, and export.
// Pages and the system's series work through this header and its siblings
// only; how the chart is rendered stays behind it.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "components/chart/ChartAxis.h"
#include "components/chart/ChartBase.h"
#include "components/chart/ChartCanvas.h"
#include "components/chart/ChartSeries.h"
#include "components/chart/ChartTools.h"

namespace orb {

namespace detail {
struct ChartImpl;
}

// What a left-button drag does on the plot.
enum TChartMouseMode : int { cmZoom, cmMove };

class TChart : public QWidget {
  Q_OBJECT
 public:
  // Called for every tick label with its axis; the text may be replaced.
  using TGetAxisLabel = std::function<void(TChartAxis* axis, QString& labelText)>;

  explicit TChart(QWidget* parent = nullptr);
  ~TChart() override;

  // ---- panel
  TChartTitle& Title() { return *title_; }
  TChartTitle& SubTitle() { return *subTitle_; }
  TChartTitle& Foot() { return *foot_; }
  TChartTitle& SubFoot() { return *subFoot_; }
  TChartLegend& Legend() { return *legend_; }
  TChartGradient& Gradient() { return *gradient_; }
  // The panel colour, covered by the gradient when that is visible.
  QColor Color() const { return color_; }
  void SetColor(const QColor& c);
  // Fill of the plotting rectangle; invalid (the default) leaves it clear.
  QColor BackColor() const { return backColor_; }
  void SetBackColor(const QColor& c);
  // A one-pixel frame round the chart.
  bool Border() const { return border_; }
  void SetBorder(bool b);

  // ---- axes: bottom 0, top 1, left 2, right 3, depth 4, custom from 5
  int AxisCount() const { return static_cast<int>(axes_.size()); }
  TChartAxis* Axis(int index) const;
  int AxisIndex(const TChartAxis* axis) const;
  TChartAxis& BottomAxis() { return *axes_[0]; }
  TChartAxis& TopAxis() { return *axes_[1]; }
  TChartAxis& LeftAxis() { return *axes_[2]; }
  TChartAxis& RightAxis() { return *axes_[3]; }
  TChartAxis& DepthAxis() { return *axes_[4]; }
  TChartAxis* AddCustomAxis(bool horizontal);
  int CustomAxisCount() const { return AxisCount() - 5; }
  // Custom axis K (0-based), or nullptr.
  TChartAxis* CustomAxis(int k) const { return Axis(5 + k); }
  // Series and tools on the removed axis fall back to the standard axes.
  void RemoveCustomAxis(TChartAxis* axis);

  // ---- series (the chart does not own them; FreeAllSeries deletes them)
  void AddSeries(TChartSeries* series);
  void RemoveSeries(TChartSeries* series);
  int SeriesCount() const { return static_cast<int>(series_.size()); }
  TChartSeries* Series(int i) const;
  int SeriesIndex(const TChartSeries* series) const;
  void FreeAllSeries();
  void ExchangeSeries(int a, int b);

  // ---- tools (not owned either)
  void AddTool(TChartTool* tool);
  void RemoveTool(TChartTool* tool);
  int ToolCount() const { return static_cast<int>(tools_.size()); }
  TChartTool* Tool(int i) const;

  // ---- events
  void SetOnGetAxisLabel(TGetAxisLabel hook) { onGetAxisLabel_ = std::move(hook); }
  const TGetAxisLabel& OnGetAxisLabel() const { return onGetAxisLabel_; }

  // ---- mouse
  bool AllowZoom() const { return allowZoom_; }
  void SetAllowZoom(bool b) { allowZoom_ = b; }
  TPanningMode AllowPanning() const { return panning_; }
  void SetAllowPanning(TPanningMode m) { panning_ = m; }
  TChartMouseMode MouseMode() const { return mouseMode_; }
  void SetMouseMode(TChartMouseMode m) { mouseMode_ = m; }
  // The rectangle drawn while zooming.
  TChartPen& ZoomPen() { return *zoomPen_; }
  TChartBrush& ZoomBrush() { return *zoomBrush_; }
  // Drags shorter than this (in both directions) neither zoom nor undo.
  int ZoomMinimumPixels() const { return zoomMinPixels_; }
  void SetZoomMinimumPixels(int p) { zoomMinPixels_ = p; }
  // Zooms every axis to the pixel rectangle R (chart widget coordinates).
  void ZoomRect(const QRect& r);
  // Moves every axis that panning allows by (Dx, Dy) pixels.
  void Scroll(int dx, int dy);
  // Returns every axis to its state before the first zoom or scroll.
  void UndoZoom();
  bool IsZoomed() const;

  // ---- drawing and export
  // Queues one repaint for the next event-loop turn (coalesced).
  void Invalidate();
  // Lays out and draws now.
  void Draw();
  bool AutoRepaint() const { return autoRepaint_; }
  void SetAutoRepaint(bool b);
  // The plotting rectangle of the last layout (chart widget coordinates).
  QRect ChartRect() const;
  // Renders the chart at Width x Height (0: the widget's size).
  QImage ToImage(int width = 0, int height = 0);
  // Save the chart rendered at Width x Height (0: the widget's size). The old
  // file is replaced only by a complete new one; false when it could not be
  // written, with the reason (the system's, for a write error) in Error.
  bool SaveToPng(const QString& fileName, int width = 0, int height = 0, QString* error = nullptr);
  bool SaveToPdf(const QString& fileName, int width = 0, int height = 0, QString* error = nullptr);
  void CopyToClipboard();
  // Asks for a printer and prints the chart on one page.
  void Print(QWidget* dialogParent = nullptr);
  // The next colour of the series palette.
  QColor NextSeriesColor();

  QSize sizeHint() const override { return {400, 300}; }
  QSize minimumSizeHint() const override;

 signals:
  // After everything else was drawn, with the canvas unclipped.
  void OnAfterDraw(orb::TChartCanvas& canvas);
  void OnZoom();
  void OnUndoZoom();
  void OnScroll();
  void OnClickSeries(orb::TChartSeries* series, int valueIndex, Qt::MouseButton button);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  friend class TChartSeries;
  friend class TChartTool;
  friend class TChartAxis;
  friend struct detail::ChartImpl;
  void SeriesDestroyed(TChartSeries* s);
  void ToolDestroyed(TChartTool* t);
  void AxisChanged(TChartAxis* axis, bool structure);
  void Watch(TChartPersistent* part);

  std::unique_ptr<detail::ChartImpl> impl_;
  TChartTitle* title_;
  TChartTitle* subTitle_;
  TChartTitle* foot_;
  TChartTitle* subFoot_;
  TChartLegend* legend_;
  TChartGradient* gradient_;
  TChartPen* zoomPen_;
  TChartBrush* zoomBrush_;
  QColor color_ = Qt::white;
  QColor backColor_;
  bool border_ = false;
  std::vector<TChartAxis*> axes_;  // owned (QObject children)
  std::vector<TChartSeries*> series_;
  std::vector<TChartTool*> tools_;
  TGetAxisLabel onGetAxisLabel_;
  bool allowZoom_ = true;
  TPanningMode panning_ = pmBoth;
  TChartMouseMode mouseMode_ = cmZoom;
  int zoomMinPixels_ = 16;
  bool autoRepaint_ = true;
  int paletteIndex_ = 0;
};

}  // namespace orb

// Rendering of the chart layer on QCustomPlot. Only the layer's own .cpp
// files include this header; pages and series never see QCustomPlot.
//
// QCustomPlot supplies the axes (line, ticks, tick labels, grid), the layout
// and the export paths. Everything else is drawn by our own layerables and
// layout elements, so that titles, legend, series and tools behave as the
// chart layer specifies and not as the plotting library happens to.
#pragma once

#include <qcustomplot.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "components/chart/Chart.h"

namespace orb::detail {

struct ChartImpl;

// One chart axis bound to its QCustomPlot axis.
struct AxisBinding {
  TChartAxis* axis = nullptr;
  ChartImpl* impl = nullptr;     // the chart's implementation, which owns the binding
  QCPAxis* qcp = nullptr;        // nullptr for the depth axis
  std::optional<QCPRange> view;  // zoom or scroll in effect, in axis values
  // QCustomPlot coordinate = axis value × scale, a power of two (exact):
  // QCustomPlot refuses ranges beyond 1e250, so a linear axis over larger
  // values hands it scaled ones. 1 for every other axis.
  double scale = 1;
  bool shown = false;
  QVector<double> ticks;
  QVector<QString> labels;
  static AxisBinding* Of(const TChartAxis* a) { return a->binding_; }
  // The range of the axis in axis values.
  QCPRange DataRange() const {
    const QCPRange r = qcp->range();
    return {r.lower / scale, r.upper / scale};
  }
};

// Tick positions and label texts of one axis: fixed increments, logarithmic
// decades and room-dependent spacing, labels through the axis' value format
// and then the chart's label hook.
class ChartTicker : public QCPAxisTicker {
 public:
  explicit ChartTicker(AxisBinding* b) : binding_(b) {}
  void generate(const QCPRange& range, const QLocale& locale, QChar formatChar, int precision,
                QVector<double>& ticks, QVector<double>* subTicks,
                QVector<QString>* tickLabels) override;

 private:
  void LinearTicks(const QCPRange& range, double len, QVector<double>& ticks) const;
  void LogTicks(const QCPRange& range, double len, QVector<double>& ticks,
                QVector<double>* subTicks) const;
  QString Label(double v) const;
  double Spacing(const QCPRange& range, double step) const;
  AxisBinding* binding_;
};

// Draws the axis title itself, so that vertical titles can read either way
// and the tick labels can be given a minimum room.
class ChartAxisPainter : public QCPAxisPainterPrivate {
 public:
  ChartAxisPainter(QCustomPlot* plot, AxisBinding* b, const QCPAxisPainterPrivate& from);
  void draw(QCPPainter* painter) override;
  int size() override;

 private:
  int ExtraLabelRoom() const;
  AxisBinding* binding_;
};

class ChartQcpAxis : public QCPAxis {
 public:
  ChartQcpAxis(QCPAxisRect* rect, AxisType type, AxisBinding* b);
};

class PlotWidget : public QCustomPlot {
 public:
  PlotWidget(QWidget* parent, ChartImpl* impl) : QCustomPlot(parent), impl_(impl) {}
  void LayoutNow() { updateLayout(); }

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }
  void paintEvent(QPaintEvent* e) override;

 private:
  ChartImpl* impl_;
};

// A layerable that hands its drawing to a function of the chart.
class DrawLayerable : public QCPLayerable {
 public:
  using DrawFn = void (ChartImpl::*)(QCPPainter&);
  DrawLayerable(QCustomPlot* plot, const QString& layer, ChartImpl* impl, DrawFn fn)
      : QCPLayerable(plot, layer), impl_(impl), fn_(fn) {}

 protected:
  void applyDefaultAntialiasingHint(QCPPainter* painter) const override {
    painter->setAntialiasing(true);
  }
  QRect clipRect() const override { return mParentPlot->viewport(); }
  void draw(QCPPainter* painter) override;

 private:
  ChartImpl* impl_;
  DrawFn fn_;
};

// Title, subtitle, foot or subfoot: zero height when it shows nothing.
class TitleElement : public QCPLayoutElement {
 public:
  TitleElement(QCustomPlot* plot, TChartTitle* title) : QCPLayoutElement(plot), title_(title) {}
  QSize minimumOuterSizeHint() const override;
  QSize maximumOuterSizeHint() const override;

 protected:
  void draw(QCPPainter* painter) override;

 private:
  int Height() const;
  TChartTitle* title_;
};

struct LegendEntry {
  TChartSeries* series;
  int item;  // -1: the series' own entry
  QString text;
};

// The legend at one side of the plot; zero size unless it is the side in use.
class LegendElement : public QCPLayoutElement {
 public:
  LegendElement(QCustomPlot* plot, ChartImpl* impl, TLegendAlignment side)
      : QCPLayoutElement(plot), impl_(impl), side_(side) {}
  QSize minimumOuterSizeHint() const override;
  QSize maximumOuterSizeHint() const override;

 protected:
  void draw(QCPPainter* painter) override;

 private:
  bool InUse() const;
  QSize Extent() const;
  ChartImpl* impl_;
  TLegendAlignment side_;
};

struct ChartImpl {
  ChartImpl(TChart* chart);
  ~ChartImpl();

  // Before every layout: series hooks, appearance, legend entries, ranges.
  void Prepare();
  void SyncAxes();
  void ComputeRanges();
  void CollectLegend();
  void BindAxis(TChartAxis* axis);
  void RebuildAxis(TChartAxis* axis);
  void UnbindAxis(TChartAxis* axis);
  double AxisLength(const AxisBinding& b) const;
  // A series, tool or hook that fails while the chart is drawn draws what
  // it has and the chart goes on; the failure is logged once per chart, so
  // that a repaint loop does not flood the log and a modal box never opens
  // inside a paint event.
  void ReportDrawingError(const char* where, const std::exception& error);

  // Layerable drawing functions.
  void DrawBackground(QCPPainter& p);
  void DrawSeries(QCPPainter& p);
  void DrawTools(QCPPainter& p);

  // Mouse.
  void MousePress(QMouseEvent* e);
  void MouseMove(QMouseEvent* e);
  void MouseRelease(QMouseEvent* e);
  void PaintOverlay(QPainter& p);
  void ShiftView(const std::vector<std::pair<AxisBinding*, TAxisMapper>>& from,
                 const std::vector<QCPRange>& ranges, int dx, int dy);

  TChart* chart;
  PlotWidget* plot;
  QCPAxisRect* rect;
  std::vector<std::unique_ptr<AxisBinding>> bindings;
  std::vector<LegendEntry> legend;
  TitleElement* titles[4] = {};
  LegendElement* legends[4] = {};
  bool preparing = false;
  QSize minimumShown;  // the chart's minimum size hint its layout last heard of
  void NoteMinimumSize();
  bool replotting = false;
  bool exporting = false;

  enum Drag { dragNone, dragTool, dragZoom, dragPan };
  Drag drag = dragNone;
  QPoint pressPos, currentPos;
  Qt::MouseButton pressButton = Qt::NoButton;
  QPointer<TChartTool> grabbed;
  std::vector<std::pair<AxisBinding*, TAxisMapper>> panFrom;
  std::vector<QCPRange> panRanges;
  bool panMoved = false;
  std::set<std::string> reportedErrors;
};

}  // namespace orb::detail

// Chart tools: objects attached to a chart that draw after the series and
// may take the mouse. TChartAxisTool is the base of tools that work on one
// axis (the probability-axis labels derive from it); TColorLineTool is a line
// across the plot at an axis value that the user can drag.
#pragma once

#include <QObject>
#include <string>

#include "components/chart/ChartBase.h"
#include "components/chart/ChartCanvas.h"

class QMouseEvent;

namespace orb {

class TChart;
class TChartAxis;

class TChartTool : public QObject {
  Q_OBJECT
 public:
  explicit TChartTool(QObject* owner = nullptr);
  ~TChartTool() override;

  TChart* ParentChart() const { return chart_; }
  // Attaches the tool to Chart (detaching it from its former chart);
  // nullptr detaches it. Derived tools hook into the chart here.
  virtual void SetParentChart(TChart* chart);
  bool Active() const { return active_; }
  void SetActive(bool a);

  // The name of the registered editor page of this tool; empty for none.
  virtual std::string EditorClassName() const { return {}; }
  // What the tools gallery and the chart editor call this kind of tool.
  virtual QString Description() const { return QStringLiteral("Tool"); }

  // Drawn after every series, in the order the tools were added.
  virtual void Draw(TChartCanvas& canvas) { (void)canvas; }
  // Mouse events in chart widget coordinates. A tool returning true from
  // MouseDown receives the following moves and the release.
  virtual bool MouseDown(QMouseEvent& event) {
    (void)event;
    return false;
  }
  virtual void MouseMove(QMouseEvent& event) { (void)event; }
  virtual void MouseUp(QMouseEvent& event) { (void)event; }
  // The cursor shown while the mouse hovers at (X, Y); false for none.
  virtual bool CursorAt(int x, int y, Qt::CursorShape& shape) const {
    (void)x, (void)y, (void)shape;
    return false;
  }

 protected:
  void Repaint();
  // Connects a sub-object so that its changes repaint the chart.
  void Watch(TChartPersistent* part);

 private:
  friend class TChart;
  TChart* chart_ = nullptr;
  bool active_ = true;
};

class TChartAxisTool : public TChartTool {
  Q_OBJECT
 public:
  explicit TChartAxisTool(QObject* owner = nullptr) : TChartTool(owner) {}

  // The axis by its index in the parent chart's axis list; -1 for none.
  int AxisIndex() const { return axis_; }
  void SetAxisIndex(int index);
  void SetAxis(const TChartAxis* axis);
  // nullptr without a chart or an axis.
  TChartAxis* Axis() const;

 private:
  int axis_ = -1;
};

class TColorLineTool : public TChartAxisTool {
  Q_OBJECT
 public:
  explicit TColorLineTool(QObject* owner = nullptr);

  double Value() const { return value_; }
  void SetValue(double v);
  TChartPen& Pen() { return *pen_; }
  bool AllowDrag() const { return allowDrag_; }
  void SetAllowDrag(bool b) { allowDrag_ = b; }
  // Without it a dragged line stays inside the axis' range.
  bool NoLimitDrag() const { return noLimitDrag_; }
  void SetNoLimitDrag(bool b) { noLimitDrag_ = b; }
  bool Dragging() const { return dragging_; }

  QString Description() const override { return QStringLiteral("Color Line"); }
  void Draw(TChartCanvas& canvas) override;
  bool MouseDown(QMouseEvent& event) override;
  void MouseMove(QMouseEvent& event) override;
  void MouseUp(QMouseEvent& event) override;
  bool CursorAt(int x, int y, Qt::CursorShape& shape) const override;
  // Whether pixel (X, Y) lies on the line (within a few pixels).
  bool Clicked(int x, int y) const;

 signals:
  // While the line moves under the mouse, and once when it is let go.
  void OnDragLine(orb::TColorLineTool* sender);
  void OnEndDragLine(orb::TColorLineTool* sender);

 private:
  double PixelOfValue() const;

  double value_ = 0;
  TChartPen* pen_;
  bool allowDrag_ = true;
  bool noLimitDrag_ = false;
  bool dragging_ = false;
};

}  // namespace orb

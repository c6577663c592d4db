/*
 * Connects chart tools to their chart and implements the draggable colour line. Attaching adds a
 * tool to the chart's tools_ list, while detaching or destroying it calls the chart's
 * ToolDestroyed; changes to a tool or its watched sub-objects invalidate the chart. The colour
 * line turns its value into a pixel through its axis for drawing and hit tests. A drag runs
 * MouseDown, MouseMove, MouseUp in that order, with dragging_ set from the press to the release.
 */
#include "components/chart/ChartTools.h"

#include <QMouseEvent>
#include <algorithm>
#include <cmath>

#include "components/chart/Chart.h"
#include "numeric/MathCore.h"

namespace orb {

TChartTool::TChartTool(QObject* owner) : QObject(owner) {}

TChartTool::~TChartTool() {
  if (chart_) chart_->ToolDestroyed(this);
  chart_ = nullptr;
}

void TChartTool::SetParentChart(TChart* chart) {
  // Attaching to the same chart again returns here, so the tool is never pushed twice into tools_.
  if (chart == chart_) return;
  // The former chart drops the tool before chart_ moves on, so no chart keeps a tool that points
  // elsewhere.
  if (chart_) chart_->ToolDestroyed(this);
  chart_ = chart;
  if (chart_) {
    chart_->tools_.push_back(this);
    chart_->Invalidate();
  }
}

void TChartTool::SetActive(bool a) {
  // Repaints only when StoreChanged reports a new value.
  if (StoreChanged(active_, a)) Repaint();
}

void TChartTool::Repaint() {
  if (chart_) chart_->Invalidate();
}

void TChartTool::Watch(TChartPersistent* part) {
  connect(part, &TChartPersistent::Changed, this, &TChartTool::Repaint);
}

// ---- axis tool

void TChartAxisTool::SetAxisIndex(int index) {
  if (StoreChanged(axis_, index)) Repaint();
}

void TChartAxisTool::SetAxis(const TChartAxis* axis) {
  // An axis not in a chart selects no axis (-1).
  SetAxisIndex(axis && axis->Chart() ? axis->Index() : -1);
}

TChartAxis* TChartAxisTool::Axis() const {
  return ParentChart() ? ParentChart()->Axis(axis_) : nullptr;
}

// ---- colour line

TColorLineTool::TColorLineTool(QObject* owner)
    : TChartAxisTool(owner), pen_(new TChartPen(this, Qt::red)) {
  Watch(pen_);
}

void TColorLineTool::SetValue(double v) {
  // Only finite values are stored, here and in MouseMove, so value_ stays finite.
  if (v == value_ || !std::isfinite(v)) return;
  value_ = v;
  Repaint();
}

double TColorLineTool::PixelOfValue() const {
  const TChartAxis* a = Axis();
  return a ? a->CalcPosValue(value_) : NaN;
}

void TColorLineTool::Draw(TChartCanvas& canvas) {
  const TChartAxis* a = Axis();
  if (!a || !pen_->Draws()) return;
  const double px = PixelOfValue();
  if (!std::isfinite(px)) return;
  canvas.ClipToPlot();
  canvas.SetPen(*pen_);
  // On a horizontal axis the value is an x pixel, so the line runs vertically through the plot,
  // and the other way round.
  if (a->Horizontal())
    canvas.VertLine(px);
  else
    canvas.HorizLine(px);
  canvas.Unclip();
}

bool TColorLineTool::Clicked(int x, int y) const {
  const TChartAxis* a = Axis();
  if (!a || !ParentChart()) return false;
  const double px = PixelOfValue();
  if (!std::isfinite(px)) return false;
  const QRect plot = ParentChart()->ChartRect();
  // Tolerance grows with the pen: width 3 gives 4.5 pixels on either side of the line.
  const double tol = 3 + pen_->Width() / 2.0;
  // The hit must also fall within the plot's extent along the line, not only near its pixel.
  if (a->Horizontal()) return std::fabs(x - px) <= tol && y >= plot.top() && y <= plot.bottom();
  return std::fabs(y - px) <= tol && x >= plot.left() && x <= plot.right();
}

bool TColorLineTool::CursorAt(int x, int y, Qt::CursorShape& shape) const {
  if (!allowDrag_ || !Clicked(x, y)) return false;
  // Axis() is not null here, because Clicked returned true only with an axis.
  shape = Axis()->Horizontal() ? Qt::SizeHorCursor : Qt::SizeVerCursor;
  return true;
}

bool TColorLineTool::MouseDown(QMouseEvent& e) {
  if (!allowDrag_ || e.button() != Qt::LeftButton) return false;
  const QPoint p = e.position().toPoint();
  if (!Clicked(p.x(), p.y())) return false;
  dragging_ = true;
  return true;
}

void TColorLineTool::MouseMove(QMouseEvent& e) {
  if (!dragging_) return;
  const TChartAxis* a = Axis();
  if (!a) return;
  const QPoint p = e.position().toPoint();
  double v = a->CalcPosPoint(a->Horizontal() ? p.x() : p.y());
  if (!std::isfinite(v)) return;
  // Unless noLimitDrag_, the value is kept within the axis range; std::clamp needs Minimum() not
  // above Maximum().
  if (!noLimitDrag_) v = std::clamp(v, a->Minimum(), a->Maximum());
  // A move that keeps the same value emits no signal and repaints nothing.
  if (v == value_) return;
  value_ = v;
  emit OnDragLine(this);
  Repaint();
}

void TColorLineTool::MouseUp(QMouseEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  // OnEndDragLine fires once per drag, and only for a press this tool took.
  emit OnEndDragLine(this);
}

}  // namespace orb

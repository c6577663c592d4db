// What a series, a tool or an after-draw handler draws on: a painter set up
// for the chart's surface, the plotting rectangle, and a few helpers in the
// host canvas' terms. Valid only during the drawing call that hands it out.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>

#include "components/chart/ChartGeometry.h"

namespace orb {

class TChart;
class TChartPen;
class TChartFont;

class TChartCanvas {
 public:
  TChartCanvas(QPainter& painter, TChart& chart, const QRect& plotRect);

  QPainter& Painter() { return painter_; }
  TChart& Chart() { return chart_; }
  // The plotting rectangle (inside the axes) in chart widget coordinates.
  QRect PlotRect() const { return plotRect_; }

  void ClipToPlot();
  void Unclip();

  void SetPen(const TChartPen& pen);
  void SetPen(const QPen& pen) { painter_.setPen(pen); }
  void ClearBrush() { painter_.setBrush(Qt::NoBrush); }
  void SetFont(const TChartFont& font);
  int TextHeight(const QString& text) const;
  int TextWidth(const QString& text) const;
  // Text with its top-left corner at (X, Y), in the current font colour.
  void TextOut(int x, int y, const QString& text);
  void Line(double x0, double y0, double x1, double y1);
  // A line across the whole plotting rectangle at pixel row Y / column X.
  void HorizLine(double y);
  void VertLine(double x);

 private:
  QPainter& painter_;
  TChart& chart_;
  QRect plotRect_;
  QColor fontColor_ = Qt::black;
};

}  // namespace orb

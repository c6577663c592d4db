/*
 * Wraps a QPainter for one drawing pass. It holds the plotting rectangle and a separate font
 * colour, because QPainter draws text with its pen. Text and line helpers work in chart widget
 * coordinates.
 */
#include "components/chart/ChartCanvas.h"

#include <QFontMetrics>
#include <algorithm>

#include "components/chart/ChartBase.h"

namespace orb {

TChartCanvas::TChartCanvas(QPainter& painter, TChart& chart, const QRect& plotRect)
    : painter_(painter), chart_(chart), plotRect_(plotRect) {}

// The clip is one pixel wider and taller than plotRect_ so lines drawn at right()+1 or bottom()+1
// by HorizLine and VertLine are not cut off.
void TChartCanvas::ClipToPlot() { painter_.setClipRect(plotRect_.adjusted(0, 0, 1, 1)); }

void TChartCanvas::Unclip() { painter_.setClipping(false); }

void TChartCanvas::SetPen(const TChartPen& pen) { painter_.setPen(pen.ToQPen()); }

void TChartCanvas::SetFont(const TChartFont& font) {
  painter_.setFont(font.Font());
  // Kept apart from the painter's pen; TextOut swaps it in only while drawing text.
  fontColor_ = font.Color();
}

int TChartCanvas::TextHeight(const QString& text) const {
  return QFontMetrics(painter_.font()).boundingRect(text).height();
}

int TChartCanvas::TextWidth(const QString& text) const {
  return QFontMetrics(painter_.font()).horizontalAdvance(text);
}

// Y is the text's top, so the baseline is Y plus the font ascent. The pen is restored afterwards
// so later line drawing is unaffected.
void TChartCanvas::TextOut(int x, int y, const QString& text) {
  const QPen keep = painter_.pen();
  painter_.setPen(fontColor_);
  const QFontMetrics fm(painter_.font());
  painter_.drawText(QPointF(x, y + fm.ascent()), text);
  painter_.setPen(keep);
}

void TChartCanvas::Line(double x0, double y0, double x1, double y1) {
  painter_.drawLine(QPointF(x0, y0), QPointF(x1, y1));
}

void TChartCanvas::HorizLine(double y) { Line(plotRect_.left(), y, plotRect_.right() + 1, y); }

void TChartCanvas::VertLine(double x) { Line(x, plotRect_.top(), x, plotRect_.bottom() + 1); }

}  // namespace orb

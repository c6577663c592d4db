#include "components/chart/ChartCanvas.h"

#include <QFontMetrics>
#include <algorithm>

#include "components/chart/ChartBase.h"

namespace orb {

// Liang and Barsky (1984) parametric clipping.
bool ClipSegment(QPointF& p0, QPointF& p1, const QRectF& r) {
  const double dx = p1.x() - p0.x(), dy = p1.y() - p0.y();
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {p0.x() - r.left(), r.right() - p0.x(), p0.y() - r.top(),
                       r.bottom() - p0.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const QPointF a(p0.x() + t0 * dx, p0.y() + t0 * dy), b(p0.x() + t1 * dx, p0.y() + t1 * dy);
  if (t0 > 0) p0 = a;
  if (t1 < 1) p1 = b;
  return true;
}

TChartCanvas::TChartCanvas(QPainter& painter, TChart& chart, const QRect& plotRect)
    : painter_(painter), chart_(chart), plotRect_(plotRect) {}

void TChartCanvas::ClipToPlot() { painter_.setClipRect(plotRect_.adjusted(0, 0, 1, 1)); }

void TChartCanvas::Unclip() { painter_.setClipping(false); }

void TChartCanvas::SetPen(const TChartPen& pen) { painter_.setPen(pen.ToQPen()); }

void TChartCanvas::SetFont(const TChartFont& font) {
  painter_.setFont(font.Font());
  fontColor_ = font.Color();
}

int TChartCanvas::TextHeight(const QString& text) const {
  return QFontMetrics(painter_.font()).boundingRect(text).height();
}

int TChartCanvas::TextWidth(const QString& text) const {
  return QFontMetrics(painter_.font()).horizontalAdvance(text);
}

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

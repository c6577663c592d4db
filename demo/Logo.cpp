/*
 * Paints the logo into a transparent pixmap: twelve translucent bars under a bell curve on the
 * left, and the name and a subtitle to their right. toX maps x in [-3, 3] and toY maps a height in
 * [0, 1] onto the plot rectangle.
 */
#include "demo/Logo.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace orb {

QPixmap DrawLogo() {
  constexpr int kWidth = 188;
  constexpr int kHeight = 80;
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);

  // Plot area of the emblem: x in [-3, 3] standard deviations.
  const QRectF plot(4, 8, 64, 62);
  // This density is not normalised and equals 1 at x = 0, so toY puts the curve's peak at the top
  // of the plot.
  const auto density = [](double x) { return std::exp(-0.5 * x * x); };
  const auto toX = [&](double x) { return plot.left() + (x + 3.0) / 6.0 * plot.width(); };
  const auto toY = [&](double d) { return plot.bottom() - d * plot.height(); };

  // Histogram bars, one per half standard deviation, heights at the bar centres.
  p.setPen(Qt::NoPen);
  for (int i = 0; i < 12; ++i) {
    const double x0 = -3.0 + 0.5 * i;
    // Bar i spans [x0, x0 + 0.5]. For i = 0 that is -3 to -2.5, with its height taken at -2.75 and
    // scaled by 0.92, so each bar stays under the curve.
    const double h = density(x0 + 0.25) * 0.92;
    // Trimming 0.8 pixel from each side leaves a gap between neighbouring bars.
    const QRectF bar(QPointF(toX(x0) + 0.8, toY(h)), QPointF(toX(x0 + 0.5) - 0.8, plot.bottom()));
    p.setBrush(QColor(255, 255, 255, i % 2 ? 110 : 150));
    p.drawRect(bar);
  }

  QPainterPath curve;
  // Draws 61 points in steps of 0.1, from -3 to 3 inclusive.
  for (int i = 0; i <= 60; ++i) {
    const double x = -3.0 + 0.1 * i;
    const QPointF pt(toX(x), toY(density(x)));
    if (i == 0)
      curve.moveTo(pt);
    else
      curve.lineTo(pt);
  }
  p.setPen(QPen(QColor(255, 214, 0), 2.5));
  p.setBrush(Qt::NoBrush);
  p.drawPath(curve);
  p.setPen(QPen(Qt::white, 1.5));
  p.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));

  QFont name("Arial");
  name.setStyleHint(QFont::SansSerif);
  name.setBold(true);
  name.setItalic(true);
  // The largest size up to 24 pixels at which the name fits beside the emblem.
  for (int px = 24; px > 8; --px) {
    name.setPixelSize(px);
    // The room beside the emblem is kWidth - 78 = 110 pixels. If no size fits, the loop ends with
    // the font at 9 pixels.
    if (QFontMetricsF(name).horizontalAdvance("Orbanum") <= kWidth - 78) break;
  }
  p.setFont(name);
  p.setPen(Qt::white);
  p.drawText(QRectF(74, 14, kWidth - 74, 32), Qt::AlignLeft | Qt::AlignVCenter, "Orbanum");
  QFont sub("Arial");
  sub.setStyleHint(QFont::SansSerif);
  sub.setPixelSize(13);
  p.setFont(sub);
  p.setPen(QColor(255, 214, 0));
  p.drawText(QRectF(76, 46, kWidth - 76, 20), Qt::AlignLeft | Qt::AlignVCenter, "Statistics");
  return pixmap;
}

}  // namespace orb

// Helpers of the chart layer's tests: a laid-out chart, pixel probes and
// synthetic mouse input.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStringList>
#include <QTabWidget>
#include <QWidget>
#include <functional>

#include "components/chart/Chart.h"

namespace orb::testing {

// Writes the image for a look when ORB_CHART_SNAPSHOTS names a folder.
inline void Snapshot(const QImage& image, const char* name) {
  const QByteArray dir = qgetenv("ORB_CHART_SNAPSHOTS");
  if (!dir.isEmpty()) image.save(QString::fromUtf8(dir) + "/" + name + ".png");
}

// The chart drawn now and grabbed as the user would see it.
inline QImage Render(TChart& chart) {
  chart.Draw();
  return chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether pixel (X, Y) is close to colour C (antialiasing blends edges).
inline bool Near(const QImage& img, int x, int y, const QColor& c, int tol = 60) {
  if (!img.valid(x, y)) return false;
  const QColor p = img.pixelColor(x, y);
  return std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) +
             std::abs(p.blue() - c.blue()) <=
         tol;
}

// Pixels of the image inside R that satisfy Pred.
inline int CountIf(const QImage& img, const QRect& r, const std::function<bool(QColor)>& pred) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.valid(x, y) && pred(img.pixelColor(x, y))) ++n;
  return n;
}

// Red, or red blended half into white by antialiasing.
inline bool Reddish(QColor c) { return c.red() > c.green() + 60 && c.red() > c.blue() + 60; }

// The captions of an editor's tabs, in order.
inline QStringList TabCaptions(const QTabWidget* tabs) {
  QStringList c;
  for (int i = 0; i < tabs->count(); ++i) c << tabs->tabText(i);
  return c;
}

// The widget that receives the chart's mouse input.
inline QWidget* Surface(TChart& chart) { return chart.findChild<QWidget*>(); }

inline void Mouse(TChart& chart, QEvent::Type type, QPoint at, Qt::MouseButton button,
                  Qt::MouseButtons held) {
  QMouseEvent e(type, QPointF(at), QPointF(chart.mapToGlobal(at)), button, held, Qt::NoModifier);
  QCoreApplication::sendEvent(Surface(chart), &e);
}

// Press at From, move in steps to To, release there.
inline void Drag(TChart& chart, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
  Mouse(chart, QEvent::MouseButtonPress, from, button, button);
  for (int i = 1; i <= 4; ++i)
    Mouse(chart, QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, button);
  Mouse(chart, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

}  // namespace orb::testing

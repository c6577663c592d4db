// The look of the charts that show generated samples (the random-generator
// and probability-plot pages): a blue gradient over a silver panel, no
// legend, and title and axis texts in white.
#pragma once

#include <QColor>
#include <QString>
#include <algorithm>
#include <cmath>

#include "components/Colors.h"
#include "components/chart/Chart.h"

namespace orb {

// The contrast ratio of two colours, (L1 + 0.05) / (L2 + 0.05) of their
// relative luminances, lighter over darker (WCAG 2.x): 1 for equal colours,
// 21 for black on white. Text wants at least 4.5, lines and marks 3.
inline double ContrastRatio(const QColor& a, const QColor& b) {
  auto luminance = [](const QColor& c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Automatic ends that keep the extreme values (points, peaks) clear of the
// plot border; Below False leaves the lower end on the data, where bars and
// densities stand on it.
inline void KeepClearOfBorder(TChartAxis& axis, bool below = true) {
  axis.SetMaximumOffset(kValueRoom);
  axis.SetMinimumOffset(below ? kValueRoom : 0);
}

inline void SetSampleChartLook(TChart& chart, const QString& title) {
  chart.SetColor(ColorFromBGR(clSilver));
  chart.Gradient().SetVisible(true);
  chart.Gradient().SetStartColor(ColorFromBGR(0xFF8000));
  chart.Gradient().SetEndColor(ColorFromBGR(0x804000));
  chart.Legend().SetVisible(false);
  chart.Title().SetCaption(title);
  chart.Title().Font().SetColor(ColorFromBGR(clWhite));
  for (TChartAxis* axis : {&chart.BottomAxis(), &chart.LeftAxis()}) {
    axis->Labels().Font().SetColor(ColorFromBGR(clWhite));
    axis->Title().Font().SetColor(ColorFromBGR(clWhite));
  }
}

}  // namespace orb

// The look of the charts that show generated samples (the random-generator
// and probability-plot pages): a blue gradient over a silver panel, no
// legend, and title and axis texts in white.
#pragma once

#include <QString>

#include "components/Colors.h"
#include "components/chart/Chart.h"

namespace orb {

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

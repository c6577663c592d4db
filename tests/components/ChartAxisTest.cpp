// The axis list, automatic and fixed ranges, ticks, labels and the label hook.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"
#include "components/chart/StandardSeries.h"

namespace orb {
namespace {

using testing::Render;

// Checks the fixed numbering of the axis list. Indices 0 to 4 are the bottom, top, left, right and
// depth axes, and an index outside the list gives null. Custom axes are numbered from 5 on, in the
// order they are added.
TEST(ChartAxis, StandardIndicesThenCustomAxes) {
  TChart chart;
  ASSERT_EQ(chart.AxisCount(), 5);
  EXPECT_EQ(chart.Axis(0), &chart.BottomAxis());
  EXPECT_EQ(chart.Axis(1), &chart.TopAxis());
  EXPECT_EQ(chart.Axis(2), &chart.LeftAxis());
  EXPECT_EQ(chart.Axis(3), &chart.RightAxis());
  EXPECT_EQ(chart.Axis(4), &chart.DepthAxis());
  EXPECT_EQ(chart.Axis(5), nullptr);
  EXPECT_EQ(chart.Axis(-1), nullptr);
  // Expected orientation for each standard index; the depth axis at index 4 is neither horizontal
  // nor vertical.
  const bool horizontal[] = {true, true, false, false, false};
  const bool vertical[] = {false, false, true, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(chart.Axis(i)->Index(), i);
    EXPECT_EQ(chart.Axis(i)->Horizontal(), horizontal[i]) << i;
    EXPECT_EQ(chart.Axis(i)->Vertical(), vertical[i]) << i;
  }
  EXPECT_TRUE(chart.DepthAxis().IsDepth());

  // AddCustomAxis(true) makes a horizontal axis and false a vertical one; the first gets index 5,
  // the next 6.
  TChartAxis* h = chart.AddCustomAxis(true);
  TChartAxis* v = chart.AddCustomAxis(false);
  EXPECT_EQ(chart.AxisIndex(h), 5);
  EXPECT_EQ(chart.AxisIndex(v), 6);
  EXPECT_EQ(chart.CustomAxisCount(), 2);
  EXPECT_EQ(chart.CustomAxis(0), h);
  EXPECT_EQ(chart.CustomAxis(1), v);
  EXPECT_TRUE(h->IsCustom() && h->Horizontal());
  EXPECT_TRUE(v->IsCustom() && v->Vertical());

  // Removing a custom axis renumbers the later ones; series on the removed
  // axis go back to the standard axes.
  TLineSeries onV(&chart), onH(&chart);
  // Both series join the chart before their axes are set. Removing h then moves onH back to index
  // 0, the bottom axis, while onV keeps v, renumbered from 6 to 5.
  onV.SetParentChart(&chart);
  onH.SetParentChart(&chart);
  onV.SetVertAxis(v);
  onH.SetHorizAxis(h);
  chart.RemoveCustomAxis(h);
  EXPECT_EQ(chart.AxisIndex(v), 5);
  EXPECT_EQ(onV.VertAxisIndex(), 5);
  EXPECT_EQ(onV.GetVertAxis(), v);
  EXPECT_EQ(onH.HorizAxisIndex(), 0);
  // A standard axis passed here is left in place, so the count stays at the five standard axes
  // plus the remaining custom one, 6.
  chart.RemoveCustomAxis(&chart.LeftAxis());  // standard axes stay
  EXPECT_EQ(chart.AxisCount(), 6);
}

// The automatic range is the exact data extent with no padding: X runs from 1 to 5 and Y from -2
// to 7.
TEST(ChartAxis, AutomaticRangeIsTheFiniteExtent) {
  TChart chart;
  chart.resize(400, 300);
  auto* s = new TLineSeries(&chart);
  s->SetXY(std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{-2, 7, 0, 3, 1});
  chart.AddSeries(s);
  Render(chart);
  EXPECT_EQ(chart.BottomAxis().Minimum(), 1);
  EXPECT_EQ(chart.BottomAxis().Maximum(), 5);
  EXPECT_EQ(chart.LeftAxis().Minimum(), -2);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 7);
  EXPECT_TRUE(chart.LeftAxis().Shown());
  // An axis counts as shown only while some series uses it; moving the series to the right axis
  // below shows it with the same range.
  EXPECT_FALSE(chart.RightAxis().Shown());  // no series on it
  EXPECT_FALSE(chart.TopAxis().Shown());

  s->SetVertAxis(&chart.RightAxis());
  Render(chart);
  EXPECT_TRUE(chart.RightAxis().Shown());
  EXPECT_EQ(chart.RightAxis().Minimum(), -2);
  EXPECT_EQ(chart.RightAxis().Maximum(), 7);
}

// Values near the largest double have the same automatic range, ticks and
// pixels as ordinary ones, though the plotting library refuses ranges
// beyond 1e250.
TEST(ChartAxis, ValuesNearTheLargestDoubleAreDrawn) {
  TChart chart;
  chart.resize(400, 300);
  auto* s = new TLineSeries(&chart);
  s->SetSeriesColor(Qt::red);
  s->LinePen().SetWidth(3);
  // The X data run from 1e307 to 1.5e308, close to the largest double, which is about 1.8e308.
  s->SetXY(std::vector<double>{1e307, 5e307, 1.5e308}, std::vector<double>{1, 2, 3});
  chart.AddSeries(s);
  const QImage img = Render(chart);
  TChartAxis& h = chart.BottomAxis();
  EXPECT_EQ(h.Minimum(), 1e307);
  EXPECT_EQ(h.Maximum(), 1.5e308);
  // The ends may be off by a pixel or so from rounding. The round trip from value to pixel and
  // back must agree within 1e-9 of 1e307.
  EXPECT_NEAR(h.CalcPosValue(1e307), h.IStartPos(), 1);
  EXPECT_NEAR(h.CalcPosValue(1.5e308), h.IEndPos(), 1.5);
  EXPECT_NEAR(h.CalcPosPoint(h.CalcPosValue(5e307)), 5e307, 1e307 * 1e-9);
  // The standalone mapper must be valid and must agree with CalcPosValue within 0.01 pixel.
  const TAxisMapper m = h.Mapper();
  ASSERT_TRUE(m.valid);
  EXPECT_NEAR(m.Map(5e307), h.CalcPosValue(5e307), 0.01);
  // Ticks inside the range, in axis values.
  ASSERT_FALSE(h.TickValues().isEmpty());
  for (double t : h.TickValues()) {
    // A relative slack of 1e-12 allows a tick computed at this magnitude to land a rounding step
    // outside the range.
    EXPECT_GE(t, 1e307 * (1 - 1e-12));
    EXPECT_LE(t, 1.5e308 * (1 + 1e-12));
  }
  // The line is drawn through the middle point.
  const int x = static_cast<int>(h.CalcPosValue(5e307));
  const int y = static_cast<int>(chart.LeftAxis().CalcPosValue(2));
  EXPECT_GT(testing::CountIf(img, QRect(x - 2, y - 2, 5, 5), testing::Reddish), 0);
}

TEST(ChartAxis, FixedEndsAndOneAutomaticEnd) {
  TChart chart;
  chart.resize(400, 300);
  auto* s = new TLineSeries(&chart);
  s->SetY(std::vector<double>{3, 9, 4});
  chart.AddSeries(s);
  // SetMinMax fixes both ends and turns Automatic off, although the data 3, 9 and 4 lie well
  // inside.
  chart.LeftAxis().SetMinMax(-5, 20);
  Render(chart);
  EXPECT_EQ(chart.LeftAxis().Minimum(), -5);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 20);
  EXPECT_FALSE(chart.LeftAxis().Automatic());

  // A histogram-style axis: fixed minimum 0, automatic maximum.
  chart.LeftAxis().SetAutomaticMaximum(true);
  chart.LeftAxis().SetMinimum(0);
  Render(chart);
  EXPECT_EQ(chart.LeftAxis().Minimum(), 0);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 9);

  // Switching an end off keeps the value it last had.
  chart.LeftAxis().SetAutomaticMaximum(false);
  // With the automatic maximum switched off, the new value 100 lies outside the range instead of
  // widening it to 100.
  s->SetY(std::vector<double>{100});
  Render(chart);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 9);
}

TEST(ChartAxis, DegenerateAndEmptyRangesStillDraw) {
  TChart chart;
  chart.resize(300, 200);
  auto* s = new TLineSeries(&chart);
  chart.AddSeries(s);
  // With no points at all, the range must still have its minimum below its maximum.
  Render(chart);  // no points at all
  EXPECT_LT(chart.LeftAxis().Minimum(), chart.LeftAxis().Maximum());
  // Three equal values give an extent of zero width, which has to be widened on both sides of 4.
  s->SetY(std::vector<double>{4, 4, 4});
  Render(chart);
  EXPECT_LT(chart.LeftAxis().Minimum(), 4);
  EXPECT_GT(chart.LeftAxis().Maximum(), 4);
  // The extent from -1e300 to 1e300 must give a range that is finite and not inverted.
  s->SetY(std::vector<double>{-1e300, 1e300});
  Render(chart);
  EXPECT_TRUE(std::isfinite(chart.LeftAxis().Minimum()));
  EXPECT_LT(chart.LeftAxis().Minimum(), chart.LeftAxis().Maximum());
}

TEST(ChartAxis, IncrementGivesItsMultiplesAndWidensWhenCrowded) {
  TChart chart;
  chart.resize(600, 300);
  chart.BottomAxis().SetMinMax(0, 10);
  // With increment 1 over 0 to 10 on 600 pixels, the ticks are all eleven multiples 0, 1, ..., 10.
  chart.BottomAxis().SetIncrement(1);
  Render(chart);
  const QVector<double> wide = chart.BottomAxis().TickValues();
  ASSERT_EQ(wide.size(), 11);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(wide[i], i);

  // At increment 1, a range 1000 wide on 160 pixels would need 1001 ticks. The step widens to
  // leave fewer than 12, stays a whole number, and every tick is a multiple of it.
  chart.BottomAxis().SetMinMax(0, 1000);
  chart.resize(160, 300);
  Render(chart);
  const QVector<double> narrow = chart.BottomAxis().TickValues();
  ASSERT_GE(narrow.size(), 2);
  EXPECT_LT(narrow.size(), 12);
  const double step = narrow[1] - narrow[0];
  EXPECT_EQ(step, std::round(step));  // still a multiple of the increment
  for (double t : narrow) EXPECT_EQ(std::fmod(t, step), 0.0);
}

TEST(ChartAxis, AutomaticTicksAreRoundNumbers) {
  TChart chart;
  chart.resize(500, 400);
  chart.LeftAxis().SetMinMax(-0.37, 2.91);
  Render(chart);
  const QVector<double> t = chart.LeftAxis().TickValues();
  ASSERT_GE(t.size(), 3);
  const double step = t[1] - t[0];
  // Splits the step into a mantissa times a power of ten; a step of 0.5 gives mag 0.1 and m 5.
  // Only 1, 2 and 5 pass.
  const double mag = std::pow(10.0, std::floor(std::log10(step)));
  const double m = std::round(step / mag);
  EXPECT_TRUE(m == 1 || m == 2 || m == 5) << step;
  EXPECT_GE(t.front(), -0.37);
  EXPECT_LE(t.back(), 2.91);
  // 0 is written as 0, not as a rounding residue.
  EXPECT_NE(std::find(t.begin(), t.end(), 0.0), t.end());
}

TEST(ChartAxis, LogarithmicScale) {
  TChart chart;
  chart.resize(400, 500);
  auto* s = new TPointSeries(&chart);
  // The pointer's margins are not inflated, so the range can be expected to equal the positive
  // extent, 1 to 1000, exactly.
  s->Pointer().SetInflateMargins(false);
  s->SetXY(std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{-3, 0, 1, 50, 1000});
  chart.AddSeries(s);
  chart.LeftAxis().SetLogarithmic(true);
  Render(chart);
  // Non-positive values have no place on the scale and leave it alone.
  EXPECT_EQ(chart.LeftAxis().Minimum(), 1);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 1000);
  const QVector<double> t = chart.LeftAxis().TickValues();
  // One tick per power of ten across the three decades from 1 to 1000.
  ASSERT_EQ(t.size(), 4);
  EXPECT_EQ(t[0], 1);
  EXPECT_EQ(t[1], 10);
  EXPECT_EQ(t[2], 100);
  EXPECT_EQ(t[3], 1000);
  // Equal ratios are equal distances.
  const TChartAxis& a = chart.LeftAxis();
  // On a logarithmic scale distance depends on the ratio. 1 to 10 and 100 to 1000 are both a
  // factor of 10, so they must be the same number of pixels apart.
  EXPECT_NEAR(a.CalcPosValue(10) - a.CalcPosValue(1), a.CalcPosValue(1000) - a.CalcPosValue(100),
              1e-6);
  // Zero and negative values have no position on the scale and map to NaN.
  EXPECT_TRUE(std::isnan(a.CalcPosValue(0)));
  EXPECT_TRUE(std::isnan(a.CalcPosValue(-1)));
}

TEST(ChartAxis, MappingIsConsistent) {
  TChart chart;
  chart.resize(420, 310);
  chart.BottomAxis().SetMinMax(-3, 7);
  chart.LeftAxis().SetMinMax(10, 20);
  Render(chart);
  const QRect plot = chart.ChartRect();
  ASSERT_GT(plot.width(), 100);
  const TChartAxis& b = chart.BottomAxis();
  const TChartAxis& l = chart.LeftAxis();
  // The bottom axis runs from left to right and the left axis from bottom to top, each end within
  // one pixel of the plot rectangle.
  EXPECT_NEAR(b.CalcPosValue(-3), plot.left(), 1.0);
  EXPECT_NEAR(b.CalcPosValue(7), plot.right(), 1.0);
  EXPECT_NEAR(l.CalcPosValue(10), plot.bottom(), 1.0);
  EXPECT_NEAR(l.CalcPosValue(20), plot.top(), 1.0);
  for (double v : {-3.0, 0.5, 6.25}) {
    EXPECT_NEAR(b.CalcPosPoint(b.CalcPosValue(v)), v, 1e-9);
    EXPECT_NEAR(b.Mapper().Map(v), b.CalcPosValue(v), 1e-9);
  }
  // The integer end positions coincide with the plot edges: the bottom axis starts at the left,
  // and the left axis ends at the bottom.
  EXPECT_EQ(b.IStartPos(), plot.left());
  EXPECT_EQ(l.IEndPos(), plot.bottom());
  // Inverting the left axis puts its maximum 20 at the plot bottom, and the mapper follows the
  // inversion.
  chart.LeftAxis().SetInverted(true);
  Render(chart);
  EXPECT_NEAR(l.CalcPosValue(20), plot.bottom(), 1.0);
  EXPECT_NEAR(l.Mapper().Map(12), l.CalcPosValue(12), 1e-9);
}

TEST(ChartAxis, LabelsUseTheValueFormatThenTheHook) {
  TChart chart;
  chart.resize(500, 400);
  chart.BottomAxis().SetMinMax(0, 4);
  chart.BottomAxis().SetIncrement(1);
  chart.LeftAxis().SetMinMax(0, 2000);
  chart.LeftAxis().SetIncrement(1000);
  // The bottom axis takes the format "0.00". The left axis has no format and shows thousands
  // separators, "1,000".
  chart.BottomAxis().Labels().SetValueFormat("0.00");
  Render(chart);
  EXPECT_EQ(chart.BottomAxis().TickLabels(),
            (QVector<QString>{"0.00", "1.00", "2.00", "3.00", "4.00"}));
  EXPECT_EQ(chart.LeftAxis().TickLabels(), (QVector<QString>{"0", "1,000", "2,000"}));

  int calls = 0;
  // The hook gets each label after formatting and may rewrite it. Only left-axis labels get
  // brackets here, so the bottom axis keeps "1.00".
  chart.SetOnGetAxisLabel([&](TChartAxis* axis, QString& text) {
    ++calls;
    if (axis == &chart.LeftAxis()) text = "<" + text + ">";
  });
  Render(chart);
  EXPECT_GT(calls, 0);
  EXPECT_EQ(chart.LeftAxis().TickLabels(), (QVector<QString>{"<0>", "<1,000>", "<2,000>"}));
  EXPECT_EQ(chart.BottomAxis().TickLabels()[1], "1.00");

  // A new handler replaces the old one, as the chart's event did.
  chart.SetOnGetAxisLabel([](TChartAxis*, QString& text) { text = "x"; });
  Render(chart);
  // Every label on the left axis now comes only from the second handler.
  EXPECT_EQ(chart.LeftAxis().TickLabels(), (QVector<QString>{"x", "x", "x"}));
}

TEST(ChartAxis, OtherSideMovesTheAxisNotItsIndex) {
  TChart chart;
  chart.resize(400, 300);
  chart.BottomAxis().SetMinMax(0, 10);
  // Grids are hidden, so a black pixel at the plot edge can only come from the axis line.
  chart.BottomAxis().Grid().SetVisible(false);
  chart.LeftAxis().Grid().SetVisible(false);
  QImage before = Render(chart);
  const QRect plot = chart.ChartRect();
  const int x = plot.center().x();
  // Before the move, the axis line lies along the plot's bottom edge at its horizontal centre.
  EXPECT_TRUE(testing::Near(before, x, plot.bottom(), Qt::black));
  chart.BottomAxis().SetOtherSide(true);
  QImage after = Render(chart);
  const QRect moved = chart.ChartRect();

  // Moving the axis to the other side changes where it is drawn, not its place in the axis list.
  EXPECT_EQ(chart.AxisIndex(&chart.BottomAxis()), 0);
  // The axis line runs along the plot's top edge, just outside it.
  EXPECT_TRUE(testing::Near(after, x, moved.top() - 1, Qt::black) ||
              testing::Near(after, x, moved.top(), Qt::black));
  // After the move, nothing black is left just below the plot.
  EXPECT_FALSE(testing::Near(after, x, moved.bottom() + 1, Qt::black));
  EXPECT_FALSE(chart.BottomAxis().TickValues().isEmpty());
}

TEST(ChartAxis, NarrowLogarithmicRangeIsLabelledAndGridded) {
  TChart chart;
  chart.resize(400, 500);
  auto* s = new TPointSeries(&chart);
  s->SetXY(std::vector<double>{1, 2, 3}, std::vector<double>{2, 4, 6});
  chart.AddSeries(s);
  chart.LeftAxis().SetLogarithmic(true);
  chart.LeftAxis().SetMinMax(2, 6);  // less than a decade, no power of ten inside
  const QImage img = Render(chart);
  // Writes the image as a PNG for a look when ORB_CHART_SNAPSHOTS names a folder.
  testing::Snapshot(img, "narrow_log_axis");
  const QVector<double> t = chart.LeftAxis().TickValues();
  const QVector<QString> labels = chart.LeftAxis().TickLabels();
  // The ticks must start and end at the range ends 2 and 6, with 2, 4 and 6 labelled, although no
  // power of ten lies inside.
  ASSERT_GE(t.size(), 3);
  EXPECT_EQ(t.front(), 2);
  EXPECT_EQ(t.back(), 6);
  EXPECT_TRUE(labels.contains("2"));
  EXPECT_TRUE(labels.contains("4"));
  EXPECT_TRUE(labels.contains("6"));
  // A dotted grey grid line across the plot at an inner tick.
  const QRect plot = chart.ChartRect();
  const int y = static_cast<int>(std::lround(chart.LeftAxis().CalcPosValue(4)));
  // Counts neutral, non-white pixels along the row of the tick at 4: red below 200, with the three
  // channels within 30 of each other. More than a quarter of the plot width must match.
  const int grey =
      testing::CountIf(img, QRect(plot.left() + 2, y, plot.width() - 4, 1), [](QColor c) {
        return c.red() < 200 && std::abs(c.red() - c.blue()) < 30 &&
               std::abs(c.red() - c.green()) < 30;
      });
  EXPECT_GT(grey, plot.width() / 4);
}

TEST(ChartAxis, BarsOnALogarithmicAxisRiseFromItsMinimum) {
  TChart chart;
  chart.resize(400, 500);
  chart.Legend().SetVisible(false);
  auto* bars = new TBarSeries(&chart);
  bars->SetSeriesColor(Qt::red);
  bars->SetXY(std::vector<double>{1, 2, 3, 4, 5}, std::vector<double>{2, 3, 4, 5, 6});
  chart.AddSeries(bars);
  chart.LeftAxis().SetLogarithmic(true);
  const QImage img = Render(chart);
  testing::Snapshot(img, "log_axis_bars");
  const TChartAxis& left = chart.LeftAxis();
  // The automatic range leaves room below the smallest bar.
  EXPECT_LT(left.Minimum(), 2);
  EXPECT_GT(left.Minimum(), 1);
  EXPECT_EQ(left.Maximum(), 6);
  EXPECT_GE(left.TickValues().size(), 3);
  // MarkAnchor gives each bar's top. The pixel column from 3 below that top to 3 above the plot
  // bottom must be red all the way, so each bar stands on the axis minimum.
  for (int i = 0; i < 5; ++i) {
    QPointF top;
    bool above = false;
    ASSERT_TRUE(bars->MarkAnchor(i, top, above)) << i;
    // Red from just below the bar's top down to the bottom of the plot.
    const int x = static_cast<int>(std::lround(top.x()));
    const int y0 = static_cast<int>(std::lround(top.y())) + 3;
    const int y1 = chart.ChartRect().bottom() - 3;
    // A bar must reach more than 6 pixels above the plot bottom, or the column checked would be
    // empty.
    ASSERT_LT(y0, y1) << i;
    EXPECT_EQ(testing::CountIf(img, QRect(x, y0, 1, y1 - y0 + 1), testing::Reddish), y1 - y0 + 1)
        << i;
  }
}

}  // namespace
}  // namespace orb

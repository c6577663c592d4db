// Mouse work on the chart: dragging a colour line, zooming, undoing the zoom,
// scrolling; and the axis tool base.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"
#include "components/chart/StandardSeries.h"

namespace orb {
namespace {

using testing::Drag;
using testing::Render;

// Fixture with a 500x350 chart and fixed ranges (bottom 0..10, left 0..1). A colour line sits on
// the bottom axis at 5. The chart is rendered once so that ChartRect and pixel positions exist
// before any test presses the mouse.
struct LineChart : ::testing::Test {
  TChart chart;
  TColorLineTool* line = nullptr;
  void SetUp() override {
    chart.resize(500, 350);
    chart.BottomAxis().SetMinMax(0, 10);
    chart.LeftAxis().SetMinMax(0, 1);
    // The tool gets the chart as its QObject parent, is tied to the bottom axis, and only then is
    // added, so it is already placed at 5 when the first render lays it out.
    line = new TColorLineTool(&chart);
    line->SetAxis(&chart.BottomAxis());
    line->SetValue(5);
    chart.AddTool(line);
    // The layout is computed here; At() and ChartRect() return nothing useful before a render.
    Render(chart);
  }
  // Maps a data point to its nearest pixel through the laid-out axes. For example, x = 5 on the
  // 0..10 bottom axis lands on the middle column of the plot.
  QPoint At(double x, double y) {
    return QPoint(static_cast<int>(std::lround(chart.BottomAxis().CalcPosValue(x))),
                  static_cast<int>(std::lround(chart.LeftAxis().CalcPosValue(y))));
  }
};

TEST_F(LineChart, DraggingTheLineReportsMovesAndOneEnd) {
  int moves = 0, ends = 0;
  QObject::connect(line, &TColorLineTool::OnDragLine, [&](TColorLineTool* t) {
    EXPECT_EQ(t, line);
    ++moves;
  });
  QObject::connect(line, &TColorLineTool::OnEndDragLine, [&](TColorLineTool*) { ++ends; });
  // The press at x = 5 lands on the line, so the whole drag goes to the tool: OnDragLine fires
  // during the moves and OnEndDragLine fires once on release.
  Drag(chart, At(5, 0.5), At(7, 0.5));
  EXPECT_GE(moves, 1);
  EXPECT_EQ(ends, 1);
  // One pixel's worth of bottom-axis value is 10 units over the plot width. Press and release are
  // both rounded to pixels, so 1.5 pixels of slack is allowed.
  const double pixel = 10.0 / chart.ChartRect().width();
  EXPECT_NEAR(line->Value(), 7, 1.5 * pixel);
  EXPECT_FALSE(line->Dragging());
  EXPECT_FALSE(chart.IsZoomed());  // the drag went to the line, not to the zoom
}

TEST_F(LineChart, DragStaysInsideTheAxisUnlessUnlimited) {
  const QRect plot = chart.ChartRect();
  // The release is 80 pixels right of the plot. Without NoLimitDrag the value is held at the axis
  // maximum, 10, not at the value under the mouse.
  Drag(chart, At(5, 0.5), QPoint(plot.right() + 80, plot.center().y()));
  EXPECT_EQ(line->Value(), 10);
  line->SetNoLimitDrag(true);
  // Re-rendering draws the line at 10, so the next press at At(10, ...) hits it.
  Render(chart);
  // With NoLimitDrag set, a release 50 pixels beyond the plot carries the value past the axis
  // maximum.
  Drag(chart, At(10, 0.5), QPoint(plot.right() + 50, plot.center().y()));
  EXPECT_GT(line->Value(), 10);
}

TEST_F(LineChart, PressAwayFromTheLineZooms) {
  int ends = 0;
  QObject::connect(line, &TColorLineTool::OnEndDragLine, [&](TColorLineTool*) { ++ends; });
  int zoomed = 0;
  QObject::connect(&chart, &TChart::OnZoom, [&] { ++zoomed; });
  // The press at x = 1 is far from the line at 5, so this drag draws a zoom box from top-left to
  // bottom-right instead.
  Drag(chart, At(1, 0.9), At(3, 0.1));
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(line->Value(), 5);
  EXPECT_EQ(zoomed, 1);
  EXPECT_TRUE(chart.IsZoomed());
  // With AllowDrag false, even a press right on the line at 5 falls through to the zoom.
  line->SetAllowDrag(false);
  chart.UndoZoom();
  Render(chart);
  Drag(chart, At(5, 0.9), At(7, 0.1));  // a line that may not move lets the zoom through
  EXPECT_EQ(line->Value(), 5);
  EXPECT_TRUE(chart.IsZoomed());
}

TEST_F(LineChart, ZoomUndoAndExplicitEnds) {
  int undone = 0;
  QObject::connect(&chart, &TChart::OnUndoZoom, [&] { ++undone; });
  const QRect r(At(2, 0.8), At(4, 0.2));
  // Zooming by a pixel rectangle from (2, 0.8) to (4, 0.2) makes the axis ranges follow it, within
  // pixel rounding.
  chart.ZoomRect(r);
  Render(chart);
  EXPECT_NEAR(chart.BottomAxis().Minimum(), 2, 0.05);
  EXPECT_NEAR(chart.BottomAxis().Maximum(), 4, 0.05);
  EXPECT_NEAR(chart.LeftAxis().Minimum(), 0.2, 0.01);
  EXPECT_NEAR(chart.LeftAxis().Maximum(), 0.8, 0.01);
  // Dragging up and to the left undoes the zoom.
  Drag(chart, At(3, 0.3), At(2.5, 0.7));
  EXPECT_EQ(undone, 1);
  Render(chart);
  EXPECT_FALSE(chart.IsZoomed());
  // Undoing restores the fixed ranges exactly, not to within pixel error.
  EXPECT_EQ(chart.BottomAxis().Minimum(), 0);
  EXPECT_EQ(chart.BottomAxis().Maximum(), 10);
  // A range set in code while zoomed takes effect on its axis at once.
  chart.ZoomRect(r);
  // An explicit SetMinMax on one axis while zoomed replaces the zoomed range on that axis only;
  // the bottom axis keeps its zoom.
  chart.LeftAxis().SetMinMax(-1, 2);
  Render(chart);
  EXPECT_EQ(chart.LeftAxis().Minimum(), -1);
  EXPECT_NEAR(chart.BottomAxis().Minimum(), 2, 0.05);
  // Short drags are clicks, not zooms.
  chart.UndoZoom();
  Render(chart);
  // A 3x3 pixel drag is below the zoom threshold and counts as a click.
  Drag(chart, At(2, 0.5), At(2, 0.5) + QPoint(3, 3));
  EXPECT_FALSE(chart.IsZoomed());
}

// With automatic axes, undoing a zoom must bring back the computed ranges, not the ranges in force
// when the zoom started.
TEST_F(LineChart, UndoZoomReturnsToAutomaticRanges) {
  auto* s = new TLineSeries(&chart);
  s->SetY(std::vector<double>{0, 4, 2});
  chart.AddSeries(s);
  chart.LeftAxis().SetAutomatic(true);
  chart.BottomAxis().SetAutomatic(true);
  Render(chart);
  // The box runs from the plot centre to the bottom-right corner, so the left axis keeps only its
  // lower values and its maximum falls between 0 and 4.
  chart.ZoomRect(QRect(chart.ChartRect().center(), chart.ChartRect().bottomRight()));
  Render(chart);
  EXPECT_GT(chart.LeftAxis().Maximum(), 0);
  EXPECT_LT(chart.LeftAxis().Maximum(), 4);
  chart.UndoZoom();
  Render(chart);
  // SetY gives the points X = 0, 1, 2. The automatic ranges therefore end at the largest Y, 4, and
  // the last X, 2.
  EXPECT_EQ(chart.LeftAxis().Maximum(), 4);
  EXPECT_EQ(chart.BottomAxis().Maximum(), 2);
  EXPECT_TRUE(chart.LeftAxis().Automatic());
}

TEST_F(LineChart, HorizontalPanningLeavesTheVerticalAxis) {
  chart.SetAllowPanning(pmHorizontal);
  int scrolled = 0;
  QObject::connect(&chart, &TChart::OnScroll, [&] { ++scrolled; });
  // Bottom-axis value per pixel, taken from the pixel span between 0 and 10.
  const double perPixel =
      10.0 / (chart.BottomAxis().CalcPosValue(10) - chart.BottomAxis().CalcPosValue(0));
  // Right-button drag 40 pixels left and 25 down. Under pmHorizontal only the bottom range moves,
  // by 40 pixels' worth of value, and the left axis stays at 0..1.
  Drag(chart, At(5, 0.5), At(5, 0.5) + QPoint(-40, 25), Qt::RightButton);
  Render(chart);
  EXPECT_EQ(scrolled, 1);
  EXPECT_NEAR(chart.BottomAxis().Minimum(), 40 * perPixel, 1e-9);
  EXPECT_NEAR(chart.BottomAxis().Maximum(), 10 + 40 * perPixel, 1e-9);
  EXPECT_EQ(chart.LeftAxis().Minimum(), 0);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 1);
  chart.UndoZoom();
  Render(chart);
  EXPECT_EQ(chart.BottomAxis().Minimum(), 0);

  // With panning off, the same right-button drag changes nothing and the chart is not left in the
  // zoomed state.
  chart.SetAllowPanning(pmNone);
  Drag(chart, At(5, 0.5), At(5, 0.5) + QPoint(-40, 25), Qt::RightButton);
  EXPECT_FALSE(chart.IsZoomed());

  // The move mode pans with the left button.
  chart.SetAllowPanning(pmBoth);
  // In cmMove the left button pans. Dragging 30 pixels right and 30 up shifts the content so that
  // both axes show values below 0.
  chart.SetMouseMode(cmMove);
  Drag(chart, At(2, 0.5), At(2, 0.5) + QPoint(30, -30));
  Render(chart);
  EXPECT_LT(chart.BottomAxis().Minimum(), 0);
  EXPECT_LT(chart.LeftAxis().Minimum(), 0);
}

TEST_F(LineChart, ZoomCanBeForbidden) {
  // With zoom forbidden, a drag that would otherwise draw a zoom box does nothing.
  chart.SetAllowZoom(false);
  Drag(chart, At(1, 0.9), At(3, 0.1));
  EXPECT_FALSE(chart.IsZoomed());
}

TEST_F(LineChart, ClickingAPointReportsIt) {
  auto* s = new TPointSeries(&chart);
  // Two markers at x = 2 and x = 8, both at y = 0.5.
  s->SetXY(std::vector<double>{2, 8}, std::vector<double>{0.5, 0.5});
  chart.AddSeries(s);
  Render(chart);
  std::vector<std::pair<TChartSeries*, int>> clicks;
  QObject::connect(&chart, &TChart::OnClickSeries,
                   [&](TChartSeries* series, int index, Qt::MouseButton) {
                     clicks.emplace_back(series, index);
                   });
  // Press and release on the same pixel over the marker at x = 8 make a click, reported with that
  // point's index, 1.
  Drag(chart, At(8, 0.5), At(8, 0.5));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].first, s);
  EXPECT_EQ(clicks[0].second, 1);
}

// A tool that relabels its axis by taking over the chart's label event when
// it is attached, as the probability-axis tool does.
class Relabel : public TChartAxisTool {
 public:
  using TChartAxisTool::TChartAxisTool;
  // The base call records the chart first. The handler then checks Active() and Axis() on every
  // label, so deactivating the tool or changing its axis takes effect without reinstalling the
  // handler.
  void SetParentChart(TChart* chart) override {
    TChartAxisTool::SetParentChart(chart);
    if (chart)
      chart->SetOnGetAxisLabel([this](TChartAxis* axis, QString& text) {
        // Only labels of the tool's own axis get the "p" prefix.
        if (Active() && axis == Axis()) text = "p" + text;
      });
  }
};

TEST(ChartAxisTool, AxisByIndexAndAttachHook) {
  TChart chart;
  chart.resize(400, 300);
  chart.LeftAxis().SetMinMax(0, 2);
  chart.LeftAxis().SetIncrement(1);
  auto* tool = new Relabel(&chart);
  EXPECT_EQ(tool->Axis(), nullptr);
  // The index is kept, but it is resolved to an axis only once the tool has a chart; after
  // attaching, index 2 gives the left axis.
  tool->SetAxisIndex(2);
  EXPECT_EQ(tool->Axis(), nullptr);  // no chart yet
  chart.AddTool(tool);
  EXPECT_EQ(tool->ParentChart(), &chart);
  EXPECT_EQ(tool->Axis(), &chart.LeftAxis());
  Render(chart);
  // Left axis 0..2 at increment 1 gives three ticks, each prefixed.
  EXPECT_EQ(chart.LeftAxis().TickLabels(), (QVector<QString>{"p0", "p1", "p2"}));
  EXPECT_EQ(chart.BottomAxis().TickLabels().value(0).left(1) != "p", true);
  tool->SetActive(false);
  Render(chart);
  EXPECT_EQ(chart.LeftAxis().TickLabels()[0], "0");

  // The first custom axis added gets index 5. Removing that axis resets the tool's index to -1.
  TChartAxis* custom = chart.AddCustomAxis(false);
  tool->SetAxis(custom);
  EXPECT_EQ(tool->AxisIndex(), 5);
  chart.RemoveCustomAxis(custom);
  EXPECT_EQ(tool->AxisIndex(), -1);

  EXPECT_EQ(chart.ToolCount(), 1);
  // Deleting the tool takes it out of the chart's tool list.
  delete tool;
  EXPECT_EQ(chart.ToolCount(), 0);
}

}  // namespace
}  // namespace orb

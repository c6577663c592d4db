// Series values, extents, order, marks, legend entries and what they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ChartTestSupport.h"
#include "components/chart/StandardSeries.h"
#include "numeric/MathCore.h"

namespace orb {
namespace {

using testing::CountIf;
using testing::Near;
using testing::Reddish;
using testing::Render;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ChartSeries, ExtentsSkipNonFinitePoints) {
  TLineSeries s;
  // Pairs: (0,1) (1,NaN) (2,3) (3,inf) (4,-inf) (5,2) (NaN,100) (7,-50). Only x 0, 2, 5, 7 with y
  // 1, 3, 2, -50 are finite on both sides, so 100 does not count.
  s.SetXY(std::vector<double>{0, 1, 2, 3, 4, 5, kNaN, 7},
          std::vector<double>{1, kNaN, 3, kInf, -kInf, 2, 100, -50});
  // A point counts only when both of its values are finite.
  EXPECT_EQ(s.MinXValue(), 0);
  EXPECT_EQ(s.MaxXValue(), 7);
  EXPECT_EQ(s.MinYValue(), -50);
  EXPECT_EQ(s.MaxYValue(), 3);
  TLineSeries empty;
  // With no countable point, every extent is NaN rather than 0 or an infinity.
  EXPECT_TRUE(std::isnan(empty.MinXValue()));
  EXPECT_TRUE(std::isnan(empty.MaxYValue()));
  TLineSeries allNaN;
  allNaN.SetY(std::vector<double>{kNaN, kNaN});
  EXPECT_TRUE(std::isnan(allNaN.MinYValue()));
}

// A red line at y = 0 through points of which some are not finite: every
// drawn pixel lies on that row, and the line runs from the first to the last
// point (skipped points are left out, not drawn at an extreme).
TEST(ChartSeries, NonFinitePointsAreNeverDrawn) {
  TChart chart;
  chart.resize(400, 300);
  chart.BottomAxis().Grid().SetVisible(false);
  chart.LeftAxis().Grid().SetVisible(false);
  chart.LeftAxis().SetMinMax(-1, 1);
  chart.BottomAxis().SetMinMax(-1, 6);
  auto* s = new TLineSeries(&chart);
  s->SetSeriesColor(Qt::red);
  // After the two AddXY calls, the finite points are (0,0), (1,0), (3,0), (5,0). The (NaN, 0.5)
  // point would leave the row if it were drawn.
  s->SetXY(std::vector<double>{0, 1, 2, 3, 4, 5}, std::vector<double>{0, 0, kNaN, 0, kInf, -kInf});
  s->AddXY(kNaN, 0.5);
  s->AddXY(5, 0);
  chart.AddSeries(s);
  const QImage img = Render(chart);
  testing::Snapshot(img, "nonfinite");
  const QRect plot = chart.ChartRect();
  const int row = static_cast<int>(std::lround(chart.LeftAxis().CalcPosValue(0)));
  // Bands from the plot top to 2 pixels above the row and from 3 pixels below it to the bottom.
  // The line may occupy only the rows in between.
  const QRect off(plot.left(), plot.top(), plot.width(), row - 2 - plot.top());
  const QRect below(plot.left(), row + 3, plot.width(), plot.bottom() - row - 3);
  EXPECT_EQ(CountIf(img, off, Reddish), 0);
  EXPECT_EQ(CountIf(img, below, Reddish), 0);
  // Every column strictly between x = 0 and x = 5 must have red within one pixel of the row, so
  // there is no break where points were skipped.
  const int x0 = static_cast<int>(chart.BottomAxis().CalcPosValue(0)) + 1;
  const int x5 = static_cast<int>(chart.BottomAxis().CalcPosValue(5)) - 1;
  for (int x = x0; x <= x5; ++x)
    EXPECT_GT(CountIf(img, QRect(x, row - 1, 1, 3), Reddish), 0) << "gap at column " << x;
}

TEST(ChartSeries, LineKeepsTheOrderOfX) {
  TLineSeries s;
  // A new line series keeps its X ascending by default.
  EXPECT_EQ(s.XValues().Order(), loAscending);
  s.AddXY(3, 30);
  s.AddXY(1, 10);
  s.AddXY(2, 20);
  s.AddXY(2, 21);  // equal X keep the order they came in
  EXPECT_EQ(s.XValues().Values(), (std::vector<double>{1, 2, 2, 3}));
  EXPECT_EQ(s.YValues().Values(), (std::vector<double>{10, 20, 21, 30}));
  // SetXY sorts the pairs as (4,40), (5,50), (6,60), (NaN,0), which puts Y 40 first and 60 third.
  s.SetXY(std::vector<double>{5, kNaN, 4, 6}, std::vector<double>{50, 0, 40, 60});
  EXPECT_EQ(s.YValues().Values()[0], 40);
  EXPECT_EQ(s.YValues().Values()[2], 60);
  EXPECT_TRUE(std::isnan(s.XValues().Values()[3]));  // NaN sorts last

  TLineSeries written;
  // Order loNone keeps the points as written.
  written.XValues().SetOrder(loNone);
  written.SetXY(std::vector<double>{3, 1, 2}, std::vector<double>{1, 2, 3});
  EXPECT_EQ(written.XValues().Values(), (std::vector<double>{3, 1, 2}));
}

TEST(ChartSeries, DirectWritesAreSeenAtTheNextDrawing) {
  TChart chart;
  chart.resize(300, 200);
  auto* s = new TPointSeries(&chart);
  s->Pointer().SetInflateMargins(false);
  chart.AddSeries(s);
  // The value lists written directly, as the vector-drawing adapter does.
  s->XValues().Resize(3);
  s->YValues().Resize(3);
  s->XValues().Values() = {9, 7, 8};
  s->YValues().Values() = {90, 70, 80};
  s->XValues().SetModified(true);
  Render(chart);  // no RefreshSeries yet: drawing restores the order
  EXPECT_EQ(s->XValues().Values(), (std::vector<double>{7, 8, 9}));
  // The axes follow the written values: bottom 7..9 and a left maximum of 90, with no margin
  // because marker inflation is off.
  EXPECT_EQ(chart.BottomAxis().Minimum(), 7);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 90);
  // Writing a Y in place does not mark anything; RefreshSeries recomputes the extents and clears
  // the modified flag.
  s->YValues().Values()[0] = 500;
  s->RefreshSeries();
  EXPECT_FALSE(s->XValues().Modified());
  EXPECT_EQ(s->MaxYValue(), 500);
  // Lists left at different lengths are cut to the common one.
  s->XValues().Resize(5);
  s->RefreshSeries();
  EXPECT_EQ(s->XValues().Count(), 3);
}

TEST(ChartSeries, BulkWritesCheckTheirLengths) {
  TLineSeries s;
  // SetY with a start of 10 and a step of 0.5 makes the X values 10, 10.5, 11.
  s.SetY(std::vector<double>{1, 2, 3}, 10, 0.5);
  EXPECT_EQ(s.XValues().Values(), (std::vector<double>{10, 10.5, 11}));
  try {
    // Lists of lengths 2 and 1 raise an exception, and the series keeps its three old points.
    s.SetXY(std::vector<double>{1, 2}, std::vector<double>{1});
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "SetXY: X.Length <> Y.Length");
  }
  EXPECT_EQ(s.Count(), 3);  // the old points stay
}

TEST(ChartSeries, MarkTextDefaultThenHook) {
  TBarSeries s;
  s.SetY(std::vector<double>{1234.5678, -0.5, 2});
  // Default mark text groups thousands and gives at most three decimals without trailing zeros:
  // 1234.5678 becomes "1,234.568", -0.5 becomes "-0.5".
  EXPECT_EQ(s.GetMarkText(0), "1,234.568");
  EXPECT_EQ(s.GetMarkText(1), "-0.5");
  s.SetValueFormat("0.00");
  EXPECT_EQ(s.GetMarkText(2), "2.00");
  // The hook receives the already formatted text and may rewrite or clear it.
  s.SetOnGetMarkText([](TChartSeries*, int i, QString& text) {
    if (i == 1)
      text.clear();  // no mark for this point
    else
      text = QString::number(i) + ":" + text;
  });
  EXPECT_EQ(s.GetMarkText(0), "0:1234.57");
  EXPECT_EQ(s.GetMarkText(1), "");
}

TEST(ChartSeries, MarksAreDrawnUnlessTheirTextIsEmpty) {
  TChart chart;
  chart.resize(400, 300);
  auto* s = new TBarSeries(&chart);
  s->SetY(std::vector<double>{3, 3});
  s->Marks().SetVisible(true);
  // A green mark background makes drawn marks easy to count.
  s->Marks().SetBackColor(QColor(0, 255, 0));
  s->SetOnGetMarkText([](TChartSeries*, int i, QString& text) {
    if (i == 1) text.clear();
  });
  chart.AddSeries(s);
  const QImage img = Render(chart);
  auto green = [](QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; };
  const QRect plot = chart.ChartRect();
  const int x0 = static_cast<int>(chart.BottomAxis().CalcPosValue(0));
  const int x1 = static_cast<int>(chart.BottomAxis().CalcPosValue(1));
  // Boxes around each bar's column reaching 40 pixels above the plot top: bar 0 shows a green
  // mark, bar 1 shows none because its text is empty.
  EXPECT_GT(CountIf(img, QRect(x0 - 15, plot.top() - 40, 30, 60), green), 20);
  EXPECT_EQ(CountIf(img, QRect(x1 - 15, plot.top() - 40, 30, 60), green), 0);
}

TEST(ChartSeries, BarAndHistogramExtents) {
  TBarSeries bars;
  bars.SetXY(std::vector<double>{1, 2, 4}, std::vector<double>{3, 5, 2});
  // The spacings are 1 and 2; half the smallest, 0.5, is added beyond the ends: 1 - 0.5 = 0.5 and
  // 4 + 0.5 = 4.5.
  EXPECT_EQ(bars.MinXValue(), 0.5);  // half the smallest spacing beyond the ends
  EXPECT_EQ(bars.MaxXValue(), 4.5);
  EXPECT_EQ(bars.MinYValue(), 0);  // the origin
  EXPECT_EQ(bars.MaxYValue(), 5);
  // The origin counts in the Y range: an origin of 4 with values 2..5 still gives a minimum of 2.
  // With the origin off, the range is just the data's.
  bars.SetOrigin(4);
  EXPECT_EQ(bars.MinYValue(), 2);
  bars.SetUseOrigin(false);
  EXPECT_EQ(bars.MinYValue(), 2);
  EXPECT_EQ(bars.MaxYValue(), 5);

  THistogramSeries h;
  h.SetXY(std::vector<double>{0, 1, 3}, std::vector<double>{2, kNaN, -1});
  // (1, NaN) drops out, leaving X 0 and 3. Half their spacing of 3 gives -1.5 and 4.5.
  EXPECT_EQ(h.MinXValue(), -1.5);  // the drawable points are 0 and 3
  EXPECT_EQ(h.MaxXValue(), 4.5);
  EXPECT_EQ(h.MinYValue(), -1);
  EXPECT_EQ(h.MaxYValue(), 2);
}

TEST(ChartSeries, PointMarkerSitsAtItsPixel) {
  TChart chart;
  chart.resize(300, 300);
  chart.BottomAxis().SetMinMax(0, 10);
  chart.LeftAxis().SetMinMax(0, 10);
  auto* s = new TPointSeries(&chart);
  s->SetSeriesColor(Qt::red);
  s->Pointer().SetStyle(psRectangle);
  // A 3-pixel square, so 8 pixels away from its centre there must be no red.
  s->Pointer().SetSize(3);
  s->SetXY(std::vector<double>{5}, std::vector<double>{5});
  chart.AddSeries(s);
  const QImage img = Render(chart);
  const int px = static_cast<int>(std::lround(chart.BottomAxis().CalcPosValue(5)));
  const int py = static_cast<int>(std::lround(chart.LeftAxis().CalcPosValue(5)));
  EXPECT_TRUE(Near(img, px, py, Qt::red));
  EXPECT_FALSE(Near(img, px + 8, py, Qt::red));
  EXPECT_FALSE(Near(img, px, py - 8, Qt::red));
  // The hit test returns the point index within the marker and -1 twenty pixels away.
  EXPECT_EQ(s->Clicked(px + 1, py - 1), 0);
  EXPECT_EQ(s->Clicked(px + 20, py), -1);
}

TEST(ChartSeries, InflatedMarginsKeepMarkersWhole) {
  TChart chart;
  chart.resize(300, 300);
  auto* s = new TPointSeries(&chart);
  // Size 5 markers at the data ends make the axes widen until each end marker has at least 5
  // pixels of room inside the plot.
  s->Pointer().SetSize(5);
  s->SetXY(std::vector<double>{0, 10}, std::vector<double>{0, 10});
  chart.AddSeries(s);
  Render(chart);
  const QRect plot = chart.ChartRect();
  EXPECT_LT(chart.BottomAxis().Minimum(), 0);
  EXPECT_GE(chart.BottomAxis().CalcPosValue(0) - plot.left(), 5);
  EXPECT_GE(plot.right() - chart.BottomAxis().CalcPosValue(10), 5);
  // Without inflation the axis starts exactly at the data minimum, 0.
  s->Pointer().SetInflateMargins(false);
  Render(chart);
  EXPECT_EQ(chart.BottomAxis().Minimum(), 0);
}

TEST(ChartSeries, InactiveSeriesLeaveTheAxesAlone) {
  TChart chart;
  chart.resize(300, 200);
  auto* a = new TLineSeries(&chart);
  auto* b = new TLineSeries(&chart);
  a->SetY(std::vector<double>{0, 1});
  b->SetY(std::vector<double>{0, 100});
  chart.AddSeries(a);
  chart.AddSeries(b);
  Render(chart);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 100);
  // An inactive series is left out of the automatic ranges: the maximum falls from 100 to 1.
  b->SetActive(false);
  Render(chart);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 1);
}

// A series of the system's kind: own extents, own drawing, custom legend
// entries and the after-draw hook.
class OwnSeries : public TChartSeries {
 public:
  using TChartSeries::TChartSeries;
  // Fixed extents of -1..1 on both axes, whatever the data.
  double MinXValue() const override { return -1; }
  double MaxXValue() const override { return 1; }
  double MinYValue() const override { return -1; }
  double MaxYValue() const override { return 1; }
  // Fills a 10x10 blue square centred on (0,0) and counts calls, so the test can match them to the
  // after-values signal.
  void DrawAllValues(TChartCanvas& canvas) override {
    const double x = GetHorizAxis()->CalcPosValue(0), y = GetVertAxis()->CalcPosValue(0);
    canvas.Painter().fillRect(QRectF(x - 5, y - 5, 10, 10), Qt::blue);
    ++draws;
  }
  // Three legend entries. legendTexts is mutable because the text getter is const.
  int CountLegendItems() const override { return 3; }
  QColor LegendItemColor(int i) const override { return QColor(0, 80 * i, 0); }
  QString LegendItemText(int i) const override {
    ++legendTexts;
    return QString("entry %1").arg(i);
  }
  int draws = 0;
  mutable int legendTexts = 0;
};

TEST(ChartSeries, OwnExtentsDrawingLegendAndAfterDrawHook) {
  TChart chart;
  chart.resize(400, 300);
  auto* s = new OwnSeries(&chart);
  chart.AddSeries(s);
  int afterValues = 0, afterChart = 0;
  QObject::connect(s, &TChartSeries::OnAfterDrawValues,
                   [&](TChartSeries* sender, TChartCanvas& canvas) {
                     EXPECT_EQ(sender, s);
                     // The after-values signal passes a canvas whose plot rectangle is the
                     // chart's.
                     EXPECT_EQ(canvas.PlotRect(), chart.ChartRect());
                     ++afterValues;
                   });
  QObject::connect(&chart, &TChart::OnAfterDraw, [&](TChartCanvas&) { ++afterChart; });
  const QImage img = Render(chart);
  testing::Snapshot(img, "own");
  EXPECT_EQ(chart.BottomAxis().Minimum(), -1);
  EXPECT_EQ(chart.LeftAxis().Maximum(), 1);
  const int x = static_cast<int>(chart.BottomAxis().CalcPosValue(0));
  const int y = static_cast<int>(chart.LeftAxis().CalcPosValue(0));
  EXPECT_TRUE(Near(img, x, y, Qt::blue, 10));
  // The after-values signal fires once for each DrawAllValues call.
  EXPECT_EQ(s->draws, afterValues);
  EXPECT_GE(afterValues, 1);
  EXPECT_GE(afterChart, 1);
  EXPECT_GE(s->legendTexts, 3);  // the legend asked for every entry
  // An inactive series gets no legend entries, so none of its texts are asked for.
  s->SetActive(false);
  s->legendTexts = 0;
  Render(chart);
  EXPECT_EQ(s->legendTexts, 0);
}

TEST(ChartSeries, FreeAllSeriesDeletesWhateverOwnsThem) {
  TChart chart;
  QObject owner;
  // QPointer becomes null when its object is deleted. Series a belongs to another owner, yet
  // FreeAllSeries deletes it as well.
  QPointer<TChartSeries> a = new TLineSeries(&owner);
  QPointer<TChartSeries> b = new TBarSeries(&chart);
  chart.AddSeries(a);
  chart.AddSeries(b);
  ASSERT_EQ(chart.SeriesCount(), 2);
  chart.FreeAllSeries();
  EXPECT_EQ(chart.SeriesCount(), 0);
  EXPECT_TRUE(a.isNull());
  EXPECT_TRUE(b.isNull());
  // A series deleted by its owner leaves the chart.
  auto* c = new TLineSeries(&owner);
  chart.AddSeries(c);
  // Deleting a series directly also takes it out of the chart.
  delete c;
  EXPECT_EQ(chart.SeriesCount(), 0);
  // A series outlives its chart without harm.
  auto* d = new TLineSeries(&owner);
  {
    TChart other;
    other.AddSeries(d);
    EXPECT_EQ(d->ParentChart(), &other);
  }
  // Once the chart is destroyed, the series it held has no parent chart and stays alive under its
  // QObject owner.
  EXPECT_EQ(d->ParentChart(), nullptr);
}

// The per-column reduction of long lines covers the same pixels as drawing
// every segment.
class FullLine : public TLineSeries {
 public:
  using TLineSeries::TLineSeries;
  // The reference drawing joins every point in one polyline, with no per-column reduction.
  void DrawAllValues(TChartCanvas& canvas) override {
    std::vector<QPointF> pts;
    for (int i = 0; i < Count(); ++i) pts.push_back(PointPixel(i));
    canvas.Painter().setPen(LinePen().ToQPen());
    canvas.Painter().drawPolyline(pts.data(), static_cast<int>(pts.size()));
  }
};

TEST(ChartSeries, LongLinesReduceWithoutVisibleLoss) {
  // Seed 7 gives the same 200000-point random walk on every run.
  std::mt19937 gen(7);
  std::normal_distribution<double> noise(0, 1);
  std::vector<double> y(200000);
  double v = 0;
  for (double& e : y) e = v += noise(gen);
  auto draw = [&](TChartSeries* s) {
    TChart chart;
    chart.resize(500, 300);
    chart.BottomAxis().Grid().SetVisible(false);
    chart.LeftAxis().Grid().SetVisible(false);
    // The local chart becomes the series' parent, so both are destroyed when the lambda returns.
    s->setParent(&chart);
    s->SetSeriesColor(Qt::red);
    s->SetY(y);
    chart.AddSeries(s);
    QImage img = Render(chart);
    // Insetting by 2 pixels leaves the plot frame out of the comparison.
    const QRect plot = chart.ChartRect().adjusted(2, 2, -2, -2);
    return img.copy(plot);
  };
  const QImage fast = draw(new TFastLineSeries);
  const QImage full = draw(new FullLine);
  ASSERT_EQ(fast.size(), full.size());
  int both = 0, either = 0;
  for (int yy = 0; yy < fast.height(); ++yy)
    for (int xx = 0; xx < fast.width(); ++xx) {
      const bool a = Reddish(fast.pixelColor(xx, yy)), b = Reddish(full.pixelColor(xx, yy));
      both += a && b;
      either += a || b;
    }
  ASSERT_GT(either, 1000);
  EXPECT_GT(static_cast<double>(both) / either, 0.9);
}

}  // namespace
}  // namespace orb

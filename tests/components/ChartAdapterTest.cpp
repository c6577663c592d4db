// DrawValues, the DrawIt window and the value editor's Chart-menu items.
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <cmath>
#include <numbers>

#include "ChartTestSupport.h"
#include "components/OrbanumTee.h"
#include "components/chart/Chart.h"
#include "components/chart/StandardSeries.h"
#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"
#include "support/ScriptedDialogs.h"
#include "support/TempSettings.h"

namespace orb {
namespace {

using testing::ErrorMessage;

TEST(DrawValues, SkipsPointsThatAreNoFiniteNumber) {
  TVec y;
  y.SetIt(false, {0, 1, 2, NaN, 4, 5, 6, 7, 8, 9});
  TLineSeries s;
  s.AddXY(100, 100);  // replaced
  DrawValues(y, s, false);
  ASSERT_EQ(s.Count(), 9);
  const double want[9] = {0, 1, 2, 4, 5, 6, 7, 8, 9};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(s.XValues()[i], want[i]) << i;
    EXPECT_EQ(s.YValues()[i], want[i]) << i;
  }
  // X0 and Dx; INF and -INF are skipped as well.
  y.SetIt(false, {1, INF, -INF, 4});
  DrawValues(y, s, false, 10, 0.5);
  ASSERT_EQ(s.Count(), 2);
  EXPECT_EQ(s.XValues()[1], 11.5);
  TVec x;
  x.SetIt(false, {0, NaN, 2, 3});
  DrawValues(x, y, s, false);
  ASSERT_EQ(s.Count(), 2);  // either value non-finite drops the pair
  EXPECT_EQ(s.XValues()[0], 0);
  EXPECT_EQ(s.YValues()[0], 1);
  EXPECT_EQ(s.XValues()[1], 3);
  EXPECT_EQ(s.YValues()[1], 4);
}

TEST(DrawValues, ArgumentErrors) {
  TLineSeries s;
  TVec c, r, r3;
  c.Size(3, true);
  r.Size(3, false);
  r3.Size(4, false);
  EXPECT_EQ(ErrorMessage([&] { DrawValues(c, s, false); }), "Y.Complex");
  EXPECT_EQ(ErrorMessage([&] { DrawValues(r, c, s, false); }), "X.Complex or Y.Complex");
  EXPECT_EQ(ErrorMessage([&] { DrawValues(r, r3, s, false); }), "X.Length or Y.Length");
  EXPECT_EQ(s.Count(), 0);
}

TEST(DrawValues, FastReductionFollowsTheChartWidth) {
  TChart chart;
  chart.resize(200, 150);
  auto* s = new TFastLineSeries(&chart);
  chart.AddSeries(s);
  TVec y;
  y.Size(601, false);
  y.Ramp(0, 1);
  // 200 < 3 * 601: MaxPoints 600, b = Trunc(601 / 600) = 1, so the data are
  // used as they are and Dx stays 601 / 601.
  DrawValues(y, *s, true);
  ASSERT_EQ(s->Count(), 601);
  EXPECT_EQ(s->XValues()[600], 600);

  // 10^4 values: b = 16, 625 max/min pairs; Dx = 10^4 / 1250 = 8.
  y.Size(10000, false);
  y.Ramp(0, 1);
  DrawValues(y, *s, true);
  ASSERT_EQ(s->Count(), 1250);
  EXPECT_EQ(s->YValues()[0], 15);  // maximum of the first bucket
  EXPECT_EQ(s->YValues()[1], 0);   // and its minimum
  EXPECT_EQ(s->XValues()[1249], 1249 * 8);
  DrawValues(y, *s, false);
  EXPECT_EQ(s->Count(), 10000);
  // Not in a chart: nothing to fit, nothing reduced.
  TFastLineSeries loose;
  DrawValues(y, loose, true);
  EXPECT_EQ(loose.Count(), 10000);

  // With X carried along: DecimateXY into 2 * 625 values over the X range.
  TVec x;
  x.Size(10000, false);
  x.Ramp(0, 0.5);
  DrawValues(x, y, *s, true);
  ASSERT_EQ(s->Count(), 1250);
  EXPECT_EQ(s->XValues()[0], 0);
  EXPECT_NEAR(s->XValues()[1249], 0.5 * 9999 * 1249 / 1250, 1e-9);

  // A chart of width 0 counts as 1 pixel: MaxPoints 3, b = 3, 3 pairs and
  // the remainder's pair.
  chart.setMinimumSize(0, 0);
  chart.resize(0, 10);
  y.Size(10, false);
  y.Ramp(0, 1);
  DrawValues(y, *s, true);
  EXPECT_EQ(s->Count(), 8);
}

// A path keeps the order it is written in: a series that put the points in
// X order would draw a different figure.
TEST(DrawValues, KeepsTheWrittenOrder) {
  TVec x, y;
  x.SetIt(false, {3, 1, 2});
  y.SetIt(false, {30, 10, 20});
  TLineSeries s;
  DrawValues(x, y, s, false);
  EXPECT_EQ(s.XValues().Values(), (std::vector<double>{3, 1, 2}));
  EXPECT_EQ(s.YValues().Values(), (std::vector<double>{30, 10, 20}));

  // An open square "U" drawn in a chart: bottom, right side, top. Sorted by
  // X it would become the left side, a diagonal and the right side.
  TChart chart;
  chart.resize(300, 300);
  auto* u = new TLineSeries(&chart);
  u->SetSeriesColor(Qt::red);
  u->LinePen().SetWidth(3);
  chart.AddSeries(u);
  chart.BottomAxis().SetMinMax(-1, 3);
  chart.LeftAxis().SetMinMax(-1, 2);
  x.SetIt(false, {0, 2, 2, 0});
  y.SetIt(false, {0, 0, 1, 1});
  DrawValues(x, y, *u, false);
  QImage img = testing::Render(chart);
  auto redAt = [&](double vx, double vy) {
    const int px = static_cast<int>(chart.BottomAxis().CalcPosValue(vx));
    const int py = static_cast<int>(chart.LeftAxis().CalcPosValue(vy));
    return testing::CountIf(img, QRect(px - 2, py - 2, 5, 5), testing::Reddish) > 0;
  };
  EXPECT_TRUE(redAt(1, 1));     // the top edge
  EXPECT_TRUE(redAt(1, 0));     // the bottom edge
  EXPECT_FALSE(redAt(0, 0.5));  // no left side
  EXPECT_EQ(u->XValues().Values(), (std::vector<double>{0, 2, 2, 0}));

  // The fast form on a narrow chart: a circle of 1000 points is no graph of
  // X, so it is not reduced as one and keeps its order.
  chart.resize(100, 100);
  const int n = 1000;
  x.Size(n, false);
  y.Size(n, false);
  for (int i = 0; i < n; ++i) {
    x.Values()[i] = std::cos(2 * std::numbers::pi * i / n);
    y.Values()[i] = std::sin(2 * std::numbers::pi * i / n);
  }
  DrawValues(x, y, *u, true);
  ASSERT_EQ(u->Count(), n);
  for (int i = 0; i < n; i += 97) EXPECT_EQ(u->XValues()[i], x.Values()[i]) << i;
  // The Y-only form with a negative step runs from right to left.
  y.SetIt(false, {1, 2, 3});
  DrawValues(y, *u, false, 10, -1);
  EXPECT_EQ(u->XValues().Values(), (std::vector<double>{10, 9, 8}));
  EXPECT_EQ(u->YValues().Values(), (std::vector<double>{1, 2, 3}));
}

class DrawItTest : public ::testing::Test {
 protected:
  void TearDown() override { FreeDrawItWindow(); }
  TChart* ShownChart() {
    if (dialogs_->ModalShown.empty()) return nullptr;
    return dialogs_->ModalShown.back()->findChild<TChart*>();
  }
  testing::TTempSettings settings_;
  testing::TScriptedDialogsScope dialogs_;
};

TEST_F(DrawItTest, MatrixAsGridWithIndexAxes) {
  TQrm a;
  a.SetIt(2, 3, false, {0, 1, 2, 3, 4, 5});
  DrawIt(a, "");
  ASSERT_EQ(dialogs_->ModalShown.size(), 1u);
  QWidget* w = dialogs_->ModalShown[0];
  EXPECT_EQ(w->windowTitle(), "Matrix values");
  TChart* chart = ShownChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Title().Text(), QStringList{"Value"});
  EXPECT_TRUE(chart->BottomAxis().OtherSide());
  EXPECT_EQ(chart->BottomAxis().Title().Caption(), "Index");
  EXPECT_EQ(chart->BottomAxis().Increment(), 1);
  EXPECT_FALSE(chart->BottomAxis().Automatic());
  chart->Draw();
  EXPECT_EQ(chart->BottomAxis().Maximum(), 2);
  EXPECT_EQ(chart->LeftAxis().Maximum(), 1);
  EXPECT_TRUE(chart->Legend().Visible());
  ASSERT_EQ(chart->SeriesCount(), 1);
  auto* grid = qobject_cast<TQrmGridSeries*>(chart->Series(0));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->Matrix(), &a);

  // The same window again, its series replaced; a complex matrix shows its
  // magnitudes from a matrix the window keeps, not from a pooled temporary.
  TQrm c;
  c.SetIt(1, 2, true, {3, 4, 0, -2});
  dialogs_->OnModal = [](QWidget& d) { testing::Snapshot(d.grab().toImage(), "drawit_matrix"); };
  DrawIt(c, "Complex");
  ASSERT_EQ(dialogs_->ModalShown.size(), 2u);
  EXPECT_EQ(dialogs_->ModalShown[1], w);
  EXPECT_EQ(w->windowTitle(), "Complex");
  EXPECT_EQ(chart->Title().Text(), QStringList{"Magnitude"});
  ASSERT_EQ(chart->SeriesCount(), 1);
  grid = qobject_cast<TQrmGridSeries*>(chart->Series(0));
  ASSERT_NE(grid, nullptr);
  {
    auto many = TakeQrms<4>();
    for (auto& m : many) m->SetIt(1, 2, false, {9, 9});
  }
  ASSERT_NE(grid->Matrix(), nullptr);
  EXPECT_EQ((*grid->Matrix())(0, 0), 5);
  EXPECT_EQ((*grid->Matrix())(0, 1), 2);

  // No columns: the range 0 .. 0, not an inverted one.
  TQrm empty;
  empty.Size(3, 0, false);
  DrawIt(empty, "");
  EXPECT_EQ(chart->BottomAxis().Maximum(), 0);
  EXPECT_GE(chart->BottomAxis().Maximum(), chart->BottomAxis().Minimum());
}

TEST_F(DrawItTest, VectorAsLineAndTheWindowFreedAtTheEnd) {
  TVec v;
  v.SetIt(true, {3, 4, 0, 1, 1, 0});
  DrawIt(v, "", false);
  TChart* chart = ShownChart();
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(dialogs_->ModalShown[0]->windowTitle(), "Vector values");
  EXPECT_FALSE(chart->Legend().Visible());
  EXPECT_FALSE(chart->BottomAxis().OtherSide());
  EXPECT_EQ(chart->LeftAxis().Title().Caption(), "Magnitude");
  EXPECT_TRUE(chart->LeftAxis().Automatic());
  ASSERT_EQ(chart->SeriesCount(), 1);
  TChartSeries* s = chart->Series(0);
  ASSERT_NE(qobject_cast<TFastLineSeries*>(s), nullptr);
  ASSERT_EQ(s->Count(), 3);
  EXPECT_EQ(s->YValues()[0], 5);

  TVec none;
  DrawIt(none, "", true);
  chart->Draw();
  // The range 0 .. 0, which the chart widens around 0; never inverted.
  EXPECT_LT(chart->BottomAxis().Minimum(), 0);
  EXPECT_GT(chart->BottomAxis().Maximum(), 0);
  QPointer<QWidget> window = DrawItWindow();
  ASSERT_FALSE(window.isNull());
  FreeDrawItWindow();
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(DrawItWindow(), nullptr);
}

TEST_F(DrawItTest, ChartMenuItemsDrawRowsAndColumns) {
  RegisterOrbanumTee();
  auto itemsOf = [](TOrbanumEditForm& f, QAction*& rows, QAction*& cols) {
    rows = cols = nullptr;
    for (QAction* a : f.ChartMenu()->actions()) {
      if (a->text() == "Series in rows") rows = a;
      if (a->text() == "Series in cols") cols = a;
    }
  };
  TQrm row;
  row.SetIt(1, 3, false, {1, 2, 3});
  TOrbanumEditForm* f = ViewValues(row, "", false, false);
  QAction *rows, *cols;
  itemsOf(*f, rows, cols);
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(cols, nullptr);
  EXPECT_TRUE(rows->isEnabled());
  EXPECT_FALSE(cols->isEnabled());  // a single row has no columns to draw
  rows->trigger();
  ASSERT_EQ(dialogs_->ModalShown.size(), 1u);
  ASSERT_EQ(ShownChart()->SeriesCount(), 1);
  EXPECT_EQ(ShownChart()->Series(0)->Count(), 3);
  delete f;

  TQrm m;
  m.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  f = ViewValues(m, "", false, false);
  itemsOf(*f, rows, cols);
  EXPECT_TRUE(cols->isEnabled());
  int shownRows = 0, shownCols = 0;
  dialogs_->OnModal = [&](QWidget& d) {
    auto* g = qobject_cast<TQrmGridSeries*>(d.findChild<TChart*>()->Series(0));
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->Matrix(), nullptr);
    shownRows = g->Matrix()->Rows();
    shownCols = g->Matrix()->Cols();
  };
  cols->trigger();
  // The transposed matrix, a temporary: the series lets go of it afterwards.
  EXPECT_EQ(shownRows, 3);
  EXPECT_EQ(shownCols, 2);
  EXPECT_EQ(qobject_cast<TQrmGridSeries*>(ShownChart()->Series(0))->Matrix(), nullptr);
  delete f;

  TQrm col;
  col.SetIt(3, 1, false, {1, 2, 3});
  f = ViewValues(col, "", false, false);
  itemsOf(*f, rows, cols);
  EXPECT_FALSE(rows->isEnabled());
  EXPECT_TRUE(cols->isEnabled());
  delete f;
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

TEST_F(DrawItTest, PlacementReadFromSectionDrawIt) {
  {
    auto s = settings_.Read();
    s->setValue("Orbanum/DrawIt/Left", 40);
    s->setValue("Orbanum/DrawIt/Top", 30);
    s->setValue("Orbanum/DrawIt/Width", 640);
    s->setValue("Orbanum/DrawIt/Height", 420);
  }
  TVec v;
  v.SetIt(false, {1, 2, 3});
  DrawIt(v, "Three", false);
  QWidget* w = DrawItWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), QSize(640, 420));
  EXPECT_EQ(w->pos(), QPoint(40, 30));
  EXPECT_EQ(w->windowTitle(), "Three");
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

// For a look: ORB_CHART_SNAPSHOTS=<folder> writes the window as a PNG.
TEST_F(DrawItTest, SnapshotOfAMatrix) {
  TQrm a;
  a.Size(20, 30, false);
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 30; ++c) a(r, c) = std::sin(0.3 * r) * std::cos(0.2 * c);
  dialogs_->OnModal = [](QWidget& d) {
    d.resize(600, 420);
    d.findChild<TChart*>()->Draw();
    testing::Snapshot(d.grab().toImage(), "drawit_20x30");
  };
  DrawIt(a, "");
  EXPECT_EQ(dialogs_->ModalShown.size(), 1u);
}

}  // namespace
}  // namespace orb

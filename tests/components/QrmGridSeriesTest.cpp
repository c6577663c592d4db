// The matrix grid series: the host colour order, the palette and pixel
// colours worked out by hand, the three palette styles, the legend, the hit
// test and the reference to the matrix.
#include <gtest/gtest.h>

#include <cmath>

#include "ChartTestSupport.h"
#include "components/Colors.h"
#include "components/OrbanumTee.h"
#include "components/QrmClasses.h"
#include "components/chart/Chart.h"
#include "components/chart/ChartGallery.h"
#include "components/chart/QrmGridSeries.h"
#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

TEST(Colors, HostOrderIsBlueGreenRedFromTheTop) {
  // $00BBGGRR: navy $800000 is blue 128, maroon $000080 red 128.
  EXPECT_EQ(ColorFromBGR(clNavy), QColor(0, 0, 128));
  EXPECT_EQ(ColorFromBGR(clMaroon), QColor(128, 0, 0));
  EXPECT_EQ(ColorToBGR(QColor(0x12, 0x34, 0x56)), 0x563412);
  EXPECT_EQ(ColorRed(0x563412), 0x12);
  EXPECT_EQ(ColorGreen(0x563412), 0x34);
  EXPECT_EQ(ColorBlue(0x563412), 0x56);
  EXPECT_EQ(ColorFromChannels(0x12, 0x34, 0x56), 0x563412);
  EXPECT_EQ(ColorFromChannels(256 + 1, -1, 0), 0x00FF01);  // modulo 256
  // QImage pixels are 0xAARRGGBB.
  EXPECT_EQ(ColorToPixel(0x563412), 0xFF123456u);
}

// The 2 x 3 matrix 0 .. 5 row after row.
void ZeroToFive(TQrm& a) { a.SetIt(2, 3, false, {0, 1, 2, 3, 4, 5}); }

TEST(QrmGridSeries, PaletteAndPixelsFromNavyToWhite) {
  TQrm a;
  ZeroToFive(a);
  TQrmGridSeries s;
  EXPECT_EQ(s.TopColor(), clWhite);
  EXPECT_EQ(s.BottomColor(), clNavy);
  EXPECT_EQ(s.PaletteSteps(), 10);
  EXPECT_EQ(s.PaletteStyle(), palRange);
  DrawValues(a, s);
  EXPECT_TRUE(s.Palette().empty());  // built before the next drawing
  s.DoBeforeDrawChart();
  ASSERT_EQ(s.Palette().size(), 10u);
  // Navy (r, g, b) = (0, 0, 128) to white (255, 255, 255) in 9 steps: red and
  // green Round(i/9 * 255), blue 128 + Round(i/9 * 127), ties to even (none
  // occur here).
  const int rg[10] = {0, 28, 57, 85, 113, 142, 170, 198, 227, 255};
  const int b[10] = {128, 142, 156, 170, 184, 199, 213, 227, 241, 255};
  for (int i = 0; i < 10; ++i) {
    const TPaletteEntry& e = s.Palette()[static_cast<std::size_t>(i)];
    EXPECT_NEAR(e.Value, 5.0 * i / 9, 1e-15) << i;
    EXPECT_EQ(e.Color, ColorFromChannels(rg[i], rg[i], b[i])) << i;
  }
  // Pixels: t = v/5; red and green Round(t * 255), blue 128 + Round(t * 127).
  const int prg[6] = {0, 51, 102, 153, 204, 255};
  const int pb[6] = {128, 153, 179, 204, 230, 255};
  s.RenderImage();
  ASSERT_EQ(s.Image().width(), 3);
  ASSERT_EQ(s.Image().height(), 2);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(s.ValueColor(k), ColorFromChannels(prg[k], prg[k], pb[k])) << k;
    EXPECT_EQ(s.Image().pixel(k % 3, k / 3), ColorToPixel(ColorFromChannels(prg[k], prg[k], pb[k])))
        << k;
  }
  EXPECT_EQ(s.ValueColor(0), clNavy);
  EXPECT_EQ(s.ValueColor(5), clWhite);
  // The legend lists the largest value first.
  ASSERT_EQ(s.CountLegendItems(), 10);
  EXPECT_EQ(s.LegendItemText(0), "5");
  EXPECT_EQ(s.LegendItemColor(0), QColor(255, 255, 255));
  EXPECT_EQ(s.LegendItemText(1), "4.444");
  EXPECT_EQ(s.LegendItemText(9), "0");
  EXPECT_EQ(s.LegendItemColor(9), QColor(0, 0, 128));
  EXPECT_EQ(s.LegendItemText(10), "");
  EXPECT_EQ(s.MaxXValue(), 2);
  EXPECT_EQ(s.MaxYValue(), 1);
  EXPECT_EQ(s.EditorClassName(), "TQrmGridSeriesEditor");
}

TEST(QrmGridSeries, ConstantMatrixIsTopColourWithAnEmptyLegend) {
  TQrm a;
  a.SetIt(2, 2, false, {3, 3, 3, 3});
  TQrmGridSeries s;
  DrawValues(a, s);
  s.DoBeforeDrawChart();
  EXPECT_EQ(s.CountLegendItems(), 0);
  s.RenderImage();
  EXPECT_EQ(s.Image().pixel(1, 1), ColorToPixel(clWhite));
  s.SetTopColor(clRed);
  s.RenderImage();
  EXPECT_EQ(s.Image().pixel(0, 0), ColorToPixel(clRed));
}

TEST(QrmGridSeries, NewMatrixRebuildsThePaletteAndColoursNeverWrap) {
  TQrm a, b;
  ZeroToFive(a);
  b.SetIt(1, 2, false, {-10, 10});
  TQrmGridSeries s;
  DrawValues(a, s);
  s.DoBeforeDrawChart();
  EXPECT_EQ(s.Palette().back().Value, 5);
  DrawValues(b, s);
  s.DoBeforeDrawChart();
  EXPECT_EQ(s.Palette().front().Value, -10);
  EXPECT_EQ(s.Palette().back().Value, 10);
  // Values edited in place beyond the recorded range stay at the ends.
  b(0, 1) = 1000;
  b(0, 0) = -1000;
  s.RenderImage();
  EXPECT_EQ(s.Image().pixel(1, 0), ColorToPixel(clWhite));
  EXPECT_EQ(s.Image().pixel(0, 0), ColorToPixel(clNavy));
  // Infinities take the ends too; NaN leaves its cell transparent.
  b(0, 0) = -INF;
  b(0, 1) = NaN;
  s.RenderImage();
  EXPECT_EQ(s.Image().pixel(0, 0), ColorToPixel(clNavy));
  EXPECT_EQ(qAlpha(s.Image().pixel(1, 0)), 0);
  // Fewer than 2 steps count as 2: the two end colours.
  b.SetIt(1, 2, false, {-10, 10});
  s.SetPaletteSteps(1);
  EXPECT_EQ(s.PaletteSteps(), 2);
  ASSERT_EQ(s.Palette().size(), 2u);
  EXPECT_EQ(s.Palette()[0].Color, clNavy);
  EXPECT_EQ(s.Palette()[1].Color, clWhite);
  s.SetPaletteSteps(-5);
  EXPECT_EQ(s.Palette().size(), 2u);
}

TEST(QrmGridSeries, CustomStyles) {
  TQrm a;
  a.SetIt(2, 3, false, {0, 5, 7, 19, 25, -3});
  TQrmGridSeries s;
  s.SetPaletteStyle(palRangeCustom);
  DrawValues(a, s);
  const TPaletteList custom = {{0, clRed}, {10, clLime}, {20, clBlue}};
  s.Palette() = custom;
  // n = 3 bins over the span 20 of the entries: index Trunc(0.15 (v - min))
  // from the data's minimum -3, clamped to the palette.
  const TColor binned[6] = {clRed, clLime, clLime, clBlue, clBlue, clRed};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(s.ValueColor(a.Values()[k]), binned[k]) << k;
  s.SetPaletteStyle(palCustom);
  EXPECT_TRUE(s.Palette().empty());    // a new style empties the palette
  EXPECT_EQ(s.ValueColor(1), clNavy);  // the bottom colour without one
  s.Palette() = custom;
  // Thresholds: the first entry at or above v, else the last.
  const TColor thresholds[6] = {clRed, clLime, clLime, clBlue, clBlue, clRed};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(s.ValueColor(a.Values()[k]), thresholds[k]) << k;
  s.RenderImage();
  EXPECT_EQ(s.Image().pixel(1, 1), ColorToPixel(clBlue));
  EXPECT_EQ(s.CountLegendItems(), 3);
  EXPECT_EQ(s.LegendItemText(0), "20");
}

TEST(GridHitIndex, CellsOfATwoByThreeGrid) {
  struct Case {
    double x, y;
    int want;
  };
  // Column j at x = j, row 0 at the top (y = 1).
  const Case cases[] = {
      {0, 1, 0},       // centre of the top-left cell
      {2, 0, 5},       // centre of the bottom-right cell
      {-0.4, 1.4, 0},  // inside the top-left cell
      {-0.6, 1, -1},   // left of the image
      {0, -0.6, -1},   // below the image
      {0, -0.4, 3},   {2.6, 0, -1}, {1, 1.6, -1}, {NaN, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GridHitIndex(c.x, c.y, 2, 3), c.want) << c.x << "," << c.y;
  EXPECT_EQ(GridHitIndex(0, 0, 0, 0), -1);
}

TEST(QrmGridSeries, DrawnInAChartAndClicked) {
  TQrm a;
  ZeroToFive(a);
  TChart chart;
  chart.resize(400, 300);
  chart.Legend().SetVisible(false);
  auto* s = new TQrmGridSeries(&chart);
  chart.AddSeries(s);
  DrawValues(a, *s);
  chart.BottomAxis().SetMinMax(-0.5, 2.5);
  chart.LeftAxis().SetMinMax(-0.5, 1.5);
  const QImage img = testing::Render(chart);
  testing::Snapshot(img, "qrm_grid_series");
  const TChartAxis& h = chart.BottomAxis();
  const TChartAxis& v = chart.LeftAxis();
  auto at = [&](double x, double y) {
    return QPoint(static_cast<int>(h.CalcPosValue(x)), static_cast<int>(v.CalcPosValue(y)));
  };
  const QPoint topLeft = at(0, 1), bottomRight = at(2, 0);
  EXPECT_TRUE(testing::Near(img, topLeft.x(), topLeft.y(), QColor(0, 0, 128), 3));
  EXPECT_TRUE(testing::Near(img, bottomRight.x(), bottomRight.y(), Qt::white, 3));
  EXPECT_EQ(s->Clicked(topLeft.x(), topLeft.y()), 0);
  EXPECT_EQ(s->Clicked(bottomRight.x(), bottomRight.y()), 5);
  const QPoint left = at(-0.55, 1);
  EXPECT_EQ(s->Clicked(left.x(), left.y()), -1);
}

TEST(QrmGridSeries, LetsGoOfADestroyedOrPooledMatrix) {
  TQrmGridSeries s;
  {
    TQrm a;
    ZeroToFive(a);
    DrawValues(a, s);
    EXPECT_EQ(s.Matrix(), &a);
    EXPECT_EQ(s.Count(), 5);  // placeholder points: max(Rows, Cols) + 2
  }
  EXPECT_EQ(s.Matrix(), nullptr);
  EXPECT_EQ(s.MaxXValue(), 0);
  s.RenderImage();
  EXPECT_TRUE(s.Image().isNull());
  {
    CachedQrm t;
    ZeroToFive(*t);
    DrawValues(*t, s);
    EXPECT_NE(s.Matrix(), nullptr);
  }
  EXPECT_EQ(s.Matrix(), nullptr);
  TQrm c;
  c.Size(1, 1, true);
  EXPECT_EQ(testing::ErrorMessage([&] { DrawValues(c, s); }), "A.Complex");
}

TEST(QrmGridSeries, GalleryEntryQrmGridOnPageCorvanta) {
  RegisterQrmToolsClasses();
  ASSERT_TRUE(SeriesGallery().Contains("Qrm Grid"));
  EXPECT_EQ(SeriesGallery().PageOf("Qrm Grid"), "Corvanta");
  std::unique_ptr<TChartSeries> s = SeriesGallery().Create("Qrm Grid", nullptr);
  auto* grid = qobject_cast<TQrmGridSeries*>(s.get());
  ASSERT_NE(grid, nullptr);
  grid->AddSampleValues(20);
  ASSERT_NE(grid->Matrix(), nullptr);
  EXPECT_EQ(grid->Matrix()->Rows(), 20);
  UnregisterOrbanumTee();
  EXPECT_FALSE(SeriesGallery().Contains("Qrm Grid"));
  RegisterOrbanumTee();
  EXPECT_TRUE(SeriesGallery().Contains("Qrm Grid"));
}

}  // namespace
}  // namespace orb

namespace orb {
namespace {

TEST(QrmGridSeries, ChannelsRoundHalfToEvenAsTheHostsRound) {
  // Halfway between black and (5, 1, 3): 2.5, 0.5 and 1.5 round to 2, 0, 2.
  TQrm a;
  a.SetIt(1, 3, false, {0, 0.5, 1});
  TQrmGridSeries s;
  s.SetBottomColor(clBlack);
  s.SetTopColor(ColorFromChannels(5, 1, 3));
  DrawValues(a, s);
  s.DoBeforeDrawChart();
  EXPECT_EQ(s.ValueColor(0.5), ColorFromChannels(2, 0, 2));
  s.RenderImage();
  EXPECT_EQ(s.Image().pixel(1, 0), ColorToPixel(ColorFromChannels(2, 0, 2)));
  EXPECT_EQ(s.Image().pixel(2, 0), ColorToPixel(ColorFromChannels(5, 1, 3)));
}

}  // namespace
}  // namespace orb

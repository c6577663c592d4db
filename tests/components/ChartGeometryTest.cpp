// Clipping, the long-line column reduction and the axis range sanitiser.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/chart/ChartGeometry.h"

namespace orb {
namespace {

constexpr double kNaNValue = std::numeric_limits<double>::quiet_NaN();

TEST(ClipSegment, KeepsThePartInsideTheRectangle) {
  const QRectF r(0, 0, 100, 50);  // x 0..100, y 0..50
  const struct {
    QPointF a, b;
    bool inside;
    QPointF ca, cb;
  } cases[] = {
      {{10, 10}, {90, 40}, true, {10, 10}, {90, 40}},       // wholly inside
      {{-50, 25}, {50, 25}, true, {0, 25}, {50, 25}},       // enters at the left
      {{50, -50}, {50, 100}, true, {50, 0}, {50, 50}},      // crosses top and bottom
      {{-100, -50}, {100, 50}, true, {0, 0}, {100, 50}},    // diagonal through two corners
      {{-10, 60}, {-5, 70}, false, {}, {}},                 // wholly outside
      {{150, -10}, {200, 100}, false, {}, {}},              // outside beyond the right
      {{-1e12, 25}, {1e12, 25}, true, {0, 25}, {100, 25}},  // far off-screen ends
  };
  for (const auto& c : cases) {
    QPointF a = c.a, b = c.b;
    ASSERT_EQ(ClipSegment(a, b, r), c.inside) << c.a.x() << "," << c.a.y();
    if (!c.inside) continue;
    EXPECT_NEAR(a.x(), c.ca.x(), 1e-9);
    EXPECT_NEAR(a.y(), c.ca.y(), 1e-9);
    EXPECT_NEAR(b.x(), c.cb.x(), 1e-9);
    EXPECT_NEAR(b.y(), c.cb.y(), 1e-9);
  }
}

TEST(ColumnReducer, KeepsFirstExtremesInOrderAndLastOfEachColumn) {
  std::vector<QPointF> out;
  TColumnReducer r(out);
  // Column 5: first (5.1, 3), highest y 9 before lowest y 1, last (5.7, 4).
  for (const QPointF& p :
       {QPointF(5.1, 3), QPointF(5.3, 9), QPointF(5.4, 6), QPointF(5.5, 1), QPointF(5.7, 4)})
    r.Add(p);
  // Column 6 holds a single point; column 7 two.
  r.Add({6.2, 2});
  r.Add({7.0, 8});
  r.Add({7.9, 8.5});
  r.Flush();
  const std::vector<QPointF> want = {{5.1, 3}, {5.3, 9}, {5.5, 1},  {5.7, 4},
                                     {6.2, 2}, {7.0, 8}, {7.9, 8.5}};
  EXPECT_EQ(out, want);
}

TEST(ColumnReducer, AMillionPointsBecomeAtMostFourPerColumn) {
  std::vector<QPointF> out;
  TColumnReducer r(out);
  const int n = 1000000, columns = 500;
  for (int i = 0; i < n; ++i) r.Add({columns * double(i) / n, std::sin(i * 0.001)});
  r.Flush();
  EXPECT_LE(out.size(), 4u * columns);
  EXPECT_GE(out.size(), 2u * columns);
  EXPECT_EQ(out.front(), QPointF(0, 0));
}

TEST(SanitizeAxisRange, GivesAnOrderedDrawableRange) {
  const struct {
    double lo, hi;
    bool log;
    double wantLo, wantHi;
  } cases[] = {
      {2, 6, false, 2, 6},
      {6, 2, false, 2, 6},          // reversed ends are ordered
      {5, 5, false, 4.5, 5.5},      // a degenerate range opens by a tenth
      {0, 0, false, -1, 1},         // around zero by one
      {kNaNValue, 3, false, 0, 1},  // no number: the default range
      {-1e300, 1e300, false, -4.9e249, 4.9e249},
      {0, 100, true, 0.1, 100},  // a logarithmic axis starts above zero
      {-5, -1, true, 1, 10},     // no positive value: one decade
      {5, 5, true, 0.5, 50},
      {kNaNValue, kNaNValue, true, 1, 10},
  };
  for (const auto& c : cases) {
    const TAxisRange r = SanitizeAxisRange(c.lo, c.hi, c.log);
    EXPECT_DOUBLE_EQ(r.lower, c.wantLo) << c.lo << " " << c.hi << " " << c.log;
    EXPECT_DOUBLE_EQ(r.upper, c.wantHi) << c.lo << " " << c.hi << " " << c.log;
  }
}

TEST(RangeWithRoom, TheDataKeepTheInnerPixels) {
  // 0..100 on 220 pixels with 10 pixels each side: 200 pixels for 100
  // units, so 5 units per end.
  TAxisRange r = RangeWithRoom(0, 100, false, 220, 10, 10);
  EXPECT_DOUBLE_EQ(r.lower, -5);
  EXPECT_DOUBLE_EQ(r.upper, 105);
  r = RangeWithRoom(0, 100, false, 220, 0, 20);
  EXPECT_DOUBLE_EQ(r.lower, 0);
  EXPECT_DOUBLE_EQ(r.upper, 110);  // 200 pixels for the data, 20 for 10 units
  // Decades on a logarithmic axis: 1..100 on 120 pixels, 10 each side.
  r = RangeWithRoom(1, 100, true, 120, 10, 10);
  EXPECT_NEAR(std::log10(r.lower), -0.2, 1e-12);
  EXPECT_NEAR(std::log10(r.upper), 2.2, 1e-12);
  // No room asked, no room for the data, or one value: the data range.
  r = RangeWithRoom(3, 4, false, 220, 0, 0);
  EXPECT_EQ(r.lower, 3);
  EXPECT_EQ(r.upper, 4);
  r = RangeWithRoom(3, 4, false, 25, 10, 10);
  EXPECT_EQ(r.upper, 4);
  r = RangeWithRoom(7, 7, false, 220, 10, 10);
  EXPECT_EQ(r.lower, 7);
  EXPECT_EQ(r.upper, 7);
  // Data spanning nearly every double: finite ends.
  const double big = std::numeric_limits<double>::max();
  r = RangeWithRoom(-big / 2, big, false, 220, 10, 10);
  EXPECT_TRUE(std::isfinite(r.lower) && std::isfinite(r.upper));
  EXPECT_LT(r.lower, -big / 2);
}

TEST(PlaceMarks, NoOverlapAndInsideTheBounds) {
  const QRectF bounds(0, 0, 300, 200);
  // A rising line with its marks 30 pixels apart: each mark is 50 wide, so
  // each would cover its predecessor; the last one would stick out right
  // and above.
  std::vector<QRectF> boxes;
  for (int i = 0; i < 6; ++i) boxes.emplace_back(40 + 30 * i, 150 - 8 * i, 50, 16);
  boxes.emplace_back(280, -10, 50, 16);
  PlaceMarks(boxes, bounds);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(bounds.contains(boxes[i])) << i;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
  }
  // A mark that meets nothing stays where it is.
  std::vector<QRectF> alone{QRectF(10, 10, 40, 16), QRectF(100, 10, 40, 16)};
  PlaceMarks(alone, bounds);
  EXPECT_EQ(alone[0], QRectF(10, 10, 40, 16));
  EXPECT_EQ(alone[1], QRectF(100, 10, 40, 16));
  // At the top, a mark in the way of an earlier one goes below it.
  std::vector<QRectF> top{QRectF(100, 0, 40, 16), QRectF(110, 4, 40, 16)};
  PlaceMarks(top, bounds);
  EXPECT_FALSE(top[1].intersects(top[0]));
  EXPECT_GE(top[1].top(), top[0].bottom());
}

}  // namespace
}  // namespace orb

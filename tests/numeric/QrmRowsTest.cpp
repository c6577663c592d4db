/*
 * Checks how TQrm edits rows and columns, joins matrices, builds Vandermonde matrices and reduces
 * them to sums, means and extremes, with NumPy expressions in the comments as the reference
 * results. Doubles flattens a matrix row by row, and complex entries become interleaved real and
 * imaginary pairs, so a complex 2 x 2 matrix flattens to eight values. ErrorMessage returns the
 * text of the error that a refused call raises, and each test pins that text word for word. Empty,
 * complex, NaN and infinite inputs are covered beside the ordinary cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QrmTestUtil.h"
#include "numeric/Orbanum.h"

namespace orb {
namespace {

using testing::Doubles;
using testing::ErrorMessage;
using testing::Numbered;
using V = std::vector<double>;

TEST(QrmRows, SetColAndSetRow) {
  TQrm q;
  // Size(2, 3, false) leaves every entry 0, so after SetCol(c, 2) the only nonzero values are 7 at
  // (0, 2) and 8 at (1, 2). Column 3 lies one past the end.
  q.Size(2, 3, false);
  TVec c, r;
  c.SetIt(false, {7, 8});
  q.SetCol(c, 2);  // the last column
  EXPECT_EQ(Doubles(q), (V{0, 0, 7, 0, 0, 8}));
  EXPECT_EQ(ErrorMessage([&] { q.SetCol(c, 3); }), "Col > Cols");
  EXPECT_EQ(ErrorMessage([&] { q.SetCol(c, -1); }), "Col < 0");
  r.SetIt(false, {1, 2, 3});
  // r has three entries for two rows, so the column write is refused; the later SetRow result
  // still shows 0 at (0, 0).
  EXPECT_EQ(ErrorMessage([&] { q.SetCol(r, 0); }), "Vec.Length <> Vec.Rows");
  q.SetRow(r, 1);
  EXPECT_EQ(Doubles(q), (V{0, 0, 7, 1, 2, 3}));
  EXPECT_EQ(ErrorMessage([&] { q.SetRow(r, 2); }), "Row > Rows");
  EXPECT_EQ(ErrorMessage([&] { q.SetRow(r, -1); }), "Row < 0");
  EXPECT_EQ(ErrorMessage([&] { q.SetRow(c, 0); }), "Vec.Length <> Cols");
  TVec z;
  z.SetIt(true, {1, 2, 3, 4});
  // z holds two complex values, 1+2i and 3+4i, which matches q's two rows, so only the kind
  // mismatch is left to report.
  EXPECT_EQ(ErrorMessage([&] { q.SetCol(z, 0); }), "Vec.Complex <> Complex");
  // Without ConditionCheck a shorter vector fills the start of the row; a
  // longer one is refused all the same.
  q.SetConditionCheck(false);
  // c = (7, 8) fills columns 0 and 1 of row 0, and column 2 keeps the 7 from the earlier SetCol.
  q.SetRow(c, 0);
  EXPECT_EQ(Doubles(q), (V{7, 8, 7, 1, 2, 3}));
  TVec four;
  four.SetIt(false, {1, 2, 3, 4});
  // Four entries for three columns are refused whatever ConditionCheck says.
  EXPECT_EQ(ErrorMessage([&] { q.SetRow(four, 0); }), "Vec.Length <> Cols");
  // Complex rows and columns.
  TQrm zq;
  zq.Size(2, 2, true);
  zq.SetCol(z, 1);
  // 1+2i lands at (0, 1) and 3+4i at (1, 1), each after its row's leading zero pair.
  EXPECT_EQ(Doubles(zq), (V{0, 0, 1, 2, 0, 0, 3, 4}));
  zq.SetRow(z, 0);
  // The row write replaces row 0 with 1+2i, 3+4i, and row 1 keeps the 3+4i from the column write.
  EXPECT_EQ(Doubles(zq), (V{1, 2, 3, 4, 0, 0, 3, 4}));
  TQrm empty;
  empty.SetCol(c, 5);  // an empty matrix is left unchanged
  EXPECT_EQ(empty.Rows(), 0);
}

TEST(QrmRows, SwapRows) {
  TQrm q;
  // Numbered fills the real 3 x 2 matrix with 100 · row + column, so swapping rows 0 and 2 brings
  // 200, 201 to the top and 0, 1 to the bottom.
  Numbered(q, 3, 2, false);
  q.SwapRows(0, 2);  // q[[0, 2]] = q[[2, 0]]
  EXPECT_EQ(Doubles(q), (V{200, 201, 100, 101, 0, 1}));
  q.SwapRows(1, 1);
  EXPECT_EQ(ErrorMessage([&] { q.SwapRows(3, 0); }), "i > FRows-1");
  EXPECT_EQ(ErrorMessage([&] { q.SwapRows(0, 3); }), "j > FRows-1");
  EXPECT_EQ(ErrorMessage([&] { q.SwapRows(-1, 0); }), "i < 0 or j < 0");
  q.SetConditionCheck(false);
  // The row range check runs even with ConditionCheck off.
  EXPECT_EQ(ErrorMessage([&] { q.SwapRows(0, 3); }), "j > FRows-1") << "always made";
  TQrm z;
  Numbered(z, 2, 1, true);
  z.SwapRows(0, 1);
  // A complex swap moves each real and imaginary pair as a unit.
  EXPECT_EQ(Doubles(z), (V{100, 1, 0, 0}));
  TQrm empty;
  empty.SwapRows(0, 5);
}

TEST(QrmRows, ConcatHorz) {
  TQrm a, b, h;
  a.SetIt(2, 1, false, {1, 2});
  b.SetIt(2, 2, false, {3, 4, 5, 6});
  // The 2 x 1 column (1, 2) is followed by b's two columns, which gives the rows 1, 3, 4 and 2, 5,
  // 6.
  h.ConcatHorz({&a, &b});  // np.hstack([a, b])
  EXPECT_EQ(h.Rows(), 2);
  EXPECT_EQ(h.Cols(), 3);
  EXPECT_EQ(Doubles(h), (V{1, 3, 4, 2, 5, 6}));
  TQrm z, c, e;
  z.Size(2, 1, true);
  c.SetIt(3, 1, false, {1, 2, 3});
  e.Size(2, 0, false);
  // Each source is compared with the first for kind and row count, and it is rejected if it is the
  // destination itself or null. The index in the message is the source's position in the list.
  EXPECT_EQ(ErrorMessage([&] { h.ConcatHorz({&a, &z}); }), "Src[0].Complex <> Src[i].Complex");
  EXPECT_EQ(ErrorMessage([&] { h.ConcatHorz({&a, &c}); }), "Src[0].Rows <> Src[i].Rows");
  EXPECT_EQ(ErrorMessage([&] { h.ConcatHorz({&a, &h}); }), "Src[1] = Self");
  EXPECT_EQ(ErrorMessage([&] { h.ConcatHorz({&a, nullptr}); }), "Src[1] = nil");
  EXPECT_EQ(ErrorMessage([&] { h.ConcatHorz({}); }), "ConcatHorz: Src is empty");
  // e has 2 rows and no columns, so only a's column ends up in h, which becomes 2 x 1.
  h.ConcatHorz({&e, &a, &e});  // no columns: skipped
  EXPECT_EQ(Doubles(h), (V{1, 2}));
  TQrm zz, w;
  Numbered(zz, 1, 2, true);
  // Each complex row of zz is written twice in turn, so its two pairs appear twice.
  w.ConcatHorz({&zz, &zz});
  EXPECT_EQ(Doubles(w), (V{0, 0, 1, -1, 0, 0, 1, -1}));
}

TEST(QrmRows, ConcatHorzIntoPlace) {
  TQrm d, a;
  d.Size(3, 4, false);
  d.SetVal(-1);
  a.SetIt(2, 2, false, {1, 2, 3, 4});
  // d is 3 x 4 and filled with -1. a's rows (1, 2) and (3, 4) land in rows 1 and 2 at columns 1
  // and 2, leaving a border of -1.
  d.ConcatHorz(1, 1, {&a});  // d[1:3, 1:3] = a
  EXPECT_EQ(Doubles(d), (V{-1, -1, -1, -1, -1, 1, 2, -1, -1, 3, 4, -1}));
  // Rows 0 and 1 become 1, 2, 1, 2 and 3, 4, 3, 4. Row 2 keeps -1, 3, 4, -1 from the previous
  // call, because only the rows the sources cover are written.
  d.ConcatHorz(0, 0, {&a, &a});  // d[0:2, 0:4] = np.hstack([a, a])
  EXPECT_EQ(Doubles(d), (V{1, 2, 1, 2, 3, 4, 3, 4, -1, 3, 4, -1}));
  TQrm three, z;
  three.SetIt(3, 1, false, {1, 2, 3});
  z.Size(1, 1, true);
  // Three rows starting at row 1 would need rows 1 to 3 of a matrix with three rows.
  EXPECT_EQ(ErrorMessage([&] { d.ConcatHorz(1, 0, {&three}); }), "DestRow + Src[i].Rows > Rows");
  // Two columns starting at column 3 would need columns 3 and 4 of a matrix with four.
  EXPECT_EQ(ErrorMessage([&] { d.ConcatHorz(0, 3, {&a}); }), "Too many columns!");
  EXPECT_EQ(ErrorMessage([&] { d.ConcatHorz(0, 0, {&z}); }), "Complex <> Src[i].Complex");
  EXPECT_EQ(ErrorMessage([&] { d.ConcatHorz(-1, 0, {&a}); }), "DestRow < 0 or DestCol < 0");
  EXPECT_EQ(ErrorMessage([&] { d.ConcatHorz(0, 0, {&d}); }), "Src[0] = Self");
}

TEST(QrmRows, ConcatVert) {
  TQrm a, b, v;
  a.SetIt(1, 2, false, {1, 2});
  b.SetIt(2, 2, false, {3, 4, 5, 6});
  // a's single row 1, 2 sits above b's two rows, which gives a 3 x 2 result.
  v.ConcatVert({&a, &b});  // np.vstack([a, b])
  EXPECT_EQ(v.Rows(), 3);
  EXPECT_EQ(v.Cols(), 2);
  EXPECT_EQ(Doubles(v), (V{1, 2, 3, 4, 5, 6}));
  TQrm c, z;
  c.Size(1, 3, false);
  z.Size(1, 2, true);
  EXPECT_EQ(ErrorMessage([&] { v.ConcatVert({&a, &c}); }), "Src[0].Cols <> Src[i].Cols");
  EXPECT_EQ(ErrorMessage([&] { v.ConcatVert({&a, &z}); }), "Src[0].Complex <> Src[i].Complex");
  EXPECT_EQ(ErrorMessage([&] { v.ConcatVert({&v}); }), "Src[0] = Self");
  EXPECT_EQ(ErrorMessage([&] { v.ConcatVert({}); }), "ConcatVert: Src is empty");
}

TEST(QrmRows, VanderMonde) {
  TVec x;
  x.SetIt(false, {2, 3});
  TQrm q;
  // Each row holds descending powers of its x: 2 gives 4, 2, 1 and 3 gives 9, 3, 1.
  q.VanderMonde(3, x);  // np.vander([2, 3], 3)
  EXPECT_EQ(Doubles(q), (V{4, 2, 1, 9, 3, 1}));
  TVec z;
  z.SetIt(true, {0, 1, 2, 0});
  // The four doubles are the values i and 2, so the first row is i², i, 1 = -1, i, 1 and the
  // result becomes complex.
  q.VanderMonde(3, z);  // np.vander([1j, 2], 3) == [[-1, 1j, 1], [4, 2, 1]]
  EXPECT_TRUE(q.Complex());
  EXPECT_EQ(Doubles(q), (V{-1, 0, 0, 1, 1, 0, 4, 0, 2, 0, 1, 0}));
  // Zero columns leave one empty row for each element of x.
  q.VanderMonde(0, x);
  EXPECT_EQ(q.Rows(), 2);
  EXPECT_EQ(q.Cols(), 0);
  EXPECT_EQ(ErrorMessage([&] { q.VanderMonde(-1, x); }), "Cols < 0");
}

TEST(QrmReductions, SumsAndMeans) {
  TQrm q;
  q.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  // q is [[1, 2, 3], [4, 5, 6]]. SumCols gives one sum per column (5, 7, 9) and SumRows one per
  // row (6, 15); the means divide these by 2 and by 3.
  EXPECT_EQ(q.Sum(), 21);  // q.sum()
  TVec d;
  q.SumCols(d);  // q.sum(axis=0)
  EXPECT_EQ(Doubles(d), (V{5, 7, 9}));
  q.SumRows(d);  // q.sum(axis=1)
  EXPECT_EQ(Doubles(d), (V{6, 15}));
  q.MeanCols(d);  // q.mean(axis=0)
  EXPECT_EQ(Doubles(d), (V{2.5, 3.5, 4.5}));
  q.MeanRows(d);  // q.mean(axis=1)
  EXPECT_EQ(Doubles(d), (V{2, 5}));
  TQrm z;
  // z is the column (1+2i, 3-4i). Its column sum is 4-2i and its mean 2-i, while each row sum is
  // the row's single value.
  z.SetIt(2, 1, true, {1, 2, 3, -4});
  z.SumCols(d);
  EXPECT_TRUE(d.Complex());
  EXPECT_EQ(Doubles(d), (V{4, -2}));
  z.SumRows(d);
  EXPECT_EQ(Doubles(d), (V{1, 2, 3, -4}));
  z.MeanCols(d);
  EXPECT_EQ(Doubles(d), (V{2, -1}));
  // The scalar Sum refuses a complex matrix, although the per-axis sums accept one.
  EXPECT_EQ(ErrorMessage([&] { z.Sum(); }), "Complex = True");
}

TEST(QrmReductions, ColumnSumsAreCompensated) {
  // math.fsum([1e16, 1, -1e16]) == 1.0, where plain summation gives 0.
  TQrm q;
  // Column 0 holds 1e16, 1, -1e16 and column 1 holds 1, 1e100, -1e100, and each sums exactly to 1.
  q.SetIt(3, 2, false, {1e16, 1, 1, 1e100, -1e16, -1e100});
  TVec d;
  q.SumCols(d);
  EXPECT_EQ(Doubles(d), (V{1, 1}));
  q.SumRows(d);
  // Row 0 is 1e16 and 1, and its sum must be the correctly rounded double that the expression 1e16
  // + 1 gives.
  EXPECT_EQ(d.Values()[0], 1e16 + 1);
  // Infinities and NaN pass through: np.sum([1, inf]) == inf, np.sum([inf, -inf]) is nan.
  q.SetIt(2, 3, false, {1, INF, NaN, INF, -INF, 2});
  // The columns are (1, INF), (INF, -INF) and (NaN, 2), which give INF, NaN and NaN.
  q.SumCols(d);
  EXPECT_EQ(d.Values()[0], INF);
  EXPECT_TRUE(std::isnan(d.Values()[1]));
  EXPECT_TRUE(std::isnan(d.Values()[2]));
}

TEST(QrmReductions, EmptyShapes) {
  TQrm e;
  // A default matrix sums to 0 but has no extreme, which is reported as NaN.
  EXPECT_EQ(e.Sum(), 0);
  EXPECT_TRUE(std::isnan(e.Max()));
  EXPECT_TRUE(std::isnan(e.Min()));
  e.SetComplex(true);
  EXPECT_TRUE(std::isnan(e.Max())) << "NaN before the kind is looked at";
  // np.zeros((0, 3)).mean(axis=0) is [nan, nan, nan]; .sum(axis=0) zeros.
  TQrm noRows;
  noRows.Size(0, 3, false);
  TVec d;
  // With no rows each column sums to 0 and its mean is 0/0, while SumRows yields no entries at
  // all.
  noRows.SumCols(d);
  EXPECT_EQ(Doubles(d), V(3, 0.0));
  noRows.MeanCols(d);
  ASSERT_EQ(d.Length(), 3);
  for (double x : d.Values()) EXPECT_TRUE(std::isnan(x));
  noRows.SumRows(d);
  EXPECT_EQ(d.Length(), 0);
  // np.zeros((2, 0)).sum(axis=1) is zeros, .mean(axis=1) nan.
  TQrm noCols;
  noCols.Size(2, 0, false);
  noCols.SumRows(d);
  EXPECT_EQ(Doubles(d), V(2, 0.0));
  noCols.MeanRows(d);
  ASSERT_EQ(d.Length(), 2);
  for (double x : d.Values()) EXPECT_TRUE(std::isnan(x));
}

TEST(QrmReductions, MaxAndMin) {
  TQrm q;
  q.SetIt(2, 2, false, {3, -7, 11, 0});
  EXPECT_EQ(q.Max(), 11);
  EXPECT_EQ(q.Min(), -7);
  q.SetIt(1, 2, false, {1, NaN});
  EXPECT_TRUE(std::isnan(q.Max()));  // np.max propagates nan
  TQrm z;
  z.Size(1, 1, true);
  // Max and Min both refuse complex matrices, even one with a single element.
  EXPECT_EQ(ErrorMessage([&] { z.Max(); }), "Complex = True");
  EXPECT_EQ(ErrorMessage([&] { z.Min(); }), "Complex = True");
}

}  // namespace
}  // namespace orb

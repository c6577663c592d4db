// Singular values, least squares, QR and the determinant.
//
// References: singular values from mpmath 1.3 (svd_r / svd_c at 40 digits);
// least-squares and minimum-norm solutions exact from sympy 1.14
// ((AᴴA)⁻¹Aᴴb and Aᴴ(AAᴴ)⁻¹b on the rational matrices); determinants by
// hand or sympy. Decompositions are also checked by reconstruction with the
// naive product of LinalgTestUtil.h.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "LinalgTestUtil.h"
#include "QrmTestUtil.h"
#include "numeric/Orbanum.h"
#include "numeric/detail/TallSvd.h"
#include "numeric/lapack/Lapack.h"
#include "support/ErrorMessage.h"
#include "support/HangGuard.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using testing::Applied;
using testing::C;
using testing::Dense;
using testing::ErrorMessage;
using testing::Identity;
using testing::Load;
using testing::MaxDiff;
using testing::Product;
using testing::Store;

const C I(0.0, 1.0);

Dense Diag(const TVec& s, int rows, int cols, bool cplx) {
  Dense d(rows, cols, cplx);
  for (int k = 0; k < s.Length(); ++k) d(k, k) = s[k];
  return d;
}

struct TSvdCase {
  const char* Name;
  Dense A;
  std::vector<double> S;  // mpmath
};

std::vector<TSvdCase> SvdCases() {
  return {
      {"real 3x2",
       Dense(3, 2, false, {1, 2, 3, 4, 5, 6}),
       {9.5255180915651082153, 0.51430058065864427249}},
      {"complex 3x2",
       Dense(3, 2, true, {1. + I, 2., 3., 4. - I, I, 5.}),
       {7.292926247048961413, 2.193906733456176583}},
      {"real 2x4",
       Dense(2, 4, false, {2, -1, 0, 3, 1, 4, 2, -2}),
       {5.404465183482432192, 3.1291781797344491487}},
      {"complex 2x4",
       Dense(2, 4, true, {2. + I, -1., 0., 3. * I, 1., 4. - 2. * I, 2., -2.}),
       {5.6656425000490525085, 3.4497094169854251721}},
  };
}

TEST(QrmSvd, FullDecompositionBothSizes) {
  for (const TSvdCase& c : SvdCases())
    for (bool minSize : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (minSize ? " MinSize" : " full"));
      const int m = c.A.rows, n = c.A.cols, k = std::min(m, n);
      TQrm a, u, v;
      TVec s;
      Store(c.A, a);
      a.SVD(&u, s, &v, minSize);
      EXPECT_EQ(a.LapackInfo(), 0);
      ASSERT_EQ(s.Length(), k);
      EXPECT_FALSE(s.Complex());
      for (int i = 0; i < k; ++i) EXPECT_NEAR(s[i], c.S[std::size_t(i)], 1e-14 * c.S[0]);
      ASSERT_EQ(u.Rows(), m);
      ASSERT_EQ(u.Cols(), minSize ? k : m);
      ASSERT_EQ(v.Rows(), n);
      ASSERT_EQ(v.Cols(), minSize ? k : n);
      EXPECT_EQ(u.Complex(), c.A.cplx);
      // Self = U·diag(S)·Vᴴ: V itself, not its conjugate.
      const Dense du = Load(u), dv = Load(v);
      const Dense usv =
          Product(Product(du, Diag(s, du.cols, dv.cols, c.A.cplx)), Applied(dv, opHerm));
      EXPECT_LT(MaxDiff(usv, c.A), 1e-13);
      EXPECT_LT(MaxDiff(Product(Applied(du, opHerm), du), Identity(du.cols, c.A.cplx)), 1e-14);
      EXPECT_LT(MaxDiff(Product(Applied(dv, opHerm), dv), Identity(dv.cols, c.A.cplx)), 1e-14);
      // Self is left as it was.
      EXPECT_EQ(MaxDiff(Load(a), c.A), 0.0);
    }
}

TEST(QrmSvd, ValuesOnlyFormsAgree) {
  for (const TSvdCase& c : SvdCases()) {
    SCOPED_TRACE(c.Name);
    TQrm a;
    Store(c.A, a);
    TVec s1, s2;
    a.SVD(nullptr, s1, nullptr, false);
    a.SVD(s2);
    EXPECT_EQ(a.LapackInfo(), 0);
    EXPECT_EQ(a.ErrorText(), "");
    ASSERT_EQ(s1.Length(), 2);
    ASSERT_EQ(s2.Length(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(s1[i], c.S[std::size_t(i)], 1e-14 * c.S[0]);
      EXPECT_NEAR(s2[i], c.S[std::size_t(i)], 1e-14 * c.S[0]);
    }
    EXPECT_GE(s2[0], s2[1]);
  }
}

// Tall matrices (Rows well above Cols, where the decomposition starts with
// Self = Q·R) at ordinary magnitudes and at 2^±700, beyond which GESDD
// scales first: S scales exactly, U and V stay orthonormal and rebuild Self.
// Singular values from mpmath 1.3 (svd_r / svd_c at 50 digits).
std::vector<TSvdCase> TallCases() {
  return {
      {"real 7x3",
       Dense(7, 3, false, {3, -1, 2, 1, 4, 0, -2, 1, 5, 0, 2, -3, 4, 0, 1, 1, -3, 2, 2, 2, 2}),
       {7.1308385062204363963, 5.9160797830996160426, 5.5813208291768979152}},
      {"complex 6x3",
       Dense(6, 3, true,
             {2. + I, -1., 0., 1., 3. - 2. * I, I, 0., 2., -1. + I, 4. * I, 1., 2., 1., 0., 3., -2.,
              1. + I, 1.}),
       {5.8541869535631196503, 4.4919889547352270312, 3.2481579923501385693}},
  };
}

Dense Scaled(const Dense& a, double scale) {
  Dense s = a;
  for (C& v : s.a) v *= scale;
  return s;
}

TEST(QrmSvd, TallMatricesAtEveryScale) {
  for (const TSvdCase& c : TallCases())
    for (const int e : {0, -700, 700})
      for (const bool minSize : {true, false}) {
        SCOPED_TRACE(std::string(c.Name) + " 2^" + std::to_string(e) +
                     (minSize ? " MinSize" : " full"));
        const double scale = std::ldexp(1.0, e);
        const Dense scaled = Scaled(c.A, scale);
        TQrm a, u, v;
        TVec s;
        Store(scaled, a);
        a.SVD(&u, s, &v, minSize);
        EXPECT_EQ(a.LapackInfo(), 0);
        ASSERT_EQ(s.Length(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(s[i] / scale, c.S[std::size_t(i)], 1e-14 * c.S[0]);
        const int m = c.A.rows;
        ASSERT_EQ(u.Rows(), m);
        ASSERT_EQ(u.Cols(), minSize ? 3 : m);
        ASSERT_EQ(v.Rows(), 3);
        ASSERT_EQ(v.Cols(), 3);
        const Dense du = Load(u), dv = Load(v);
        const Dense usv =
            Product(Product(du, Diag(s, du.cols, dv.cols, c.A.cplx)), Applied(dv, opHerm));
        EXPECT_LT(MaxDiff(usv, scaled) / scale, 1e-13);
        EXPECT_LT(MaxDiff(Product(Applied(du, opHerm), du), Identity(du.cols, c.A.cplx)), 1e-14);
        EXPECT_LT(MaxDiff(Product(Applied(dv, opHerm), dv), Identity(3, c.A.cplx)), 1e-14);
        EXPECT_EQ(MaxDiff(Load(a), scaled), 0.0);
      }
}

// Singular values alone of tall matrices (beyond the QR-first threshold),
// a square one and ones just taller than wide (reduced to bidiagonal form
// directly), each also transposed, at 2^0 and 2^±700: S scales exactly.
// Further references from mpmath 1.3 (svd_r / svd_c at 50 digits).
TEST(QrmSvd, ValuesOnlyAtEveryScaleAndShape) {
  std::vector<TSvdCase> cases = TallCases();
  cases.push_back({"real 4x4",
                   Dense(4, 4, false, {2, -1, 0, 3, 1, 4, 2, -2, 0, 3, 1, -1, 5, 0, 1, 2}),
                   {6.5312410277260949129, 5.9618155584871617677, 1.3210697903420681899,
                    0.23328200396378397322}});
  cases.push_back(
      {"real 5x4",
       Dense(5, 4, false, {1, 2, 0, -1, 3, -2, 1, 0, 0, 1, 4, 2, -1, 0, 2, 3, 2, 2, -1, 1}),
       {5.6811376521961156119, 3.8550503173220617996, 3.6368410274891602548,
        2.1532880365817915935}});
  cases.push_back(
      {"complex 4x3",
       Dense(4, 3, true, {2. + I, -1., 0., 1., 3. - 2. * I, I, 0., 2., -1. + I, 4. * I, 1., 2.}),
       {5.2183107494253634217, 4.3466742032279091759, 1.3695460172716807575}});
  for (const TSvdCase& c : cases)
    for (const TQrmOperation op : {opNone, opTrans})
      for (const int e : {0, -700, 700}) {
        SCOPED_TRACE(std::string(c.Name) + (op == opNone ? "" : " transposed") + " 2^" +
                     std::to_string(e));
        const double scale = std::ldexp(1.0, e);
        const Dense scaled = Scaled(Applied(c.A, op), scale);
        TQrm a;
        TVec s;
        Store(scaled, a);
        a.SVD(s);
        EXPECT_EQ(a.LapackInfo(), 0);
        EXPECT_EQ(a.ErrorText(), "");
        ASSERT_EQ(s.Length(), int(c.S.size()));
        for (int i = 0; i < s.Length(); ++i)
          EXPECT_NEAR(s[i] / scale, c.S[std::size_t(i)], 1e-14 * c.S[0]);
        EXPECT_EQ(MaxDiff(Load(a), scaled), 0.0);
      }
}

// A NaN (which GESDD refuses with INFO -4) or an infinity (which it turns
// into NaN values beside zero vectors) has no decomposition: S, U and V are
// NaN in every form, never zeros that look like a rank-0 matrix.
TEST(QrmSvd, NonFiniteElementsGiveNaN) {
  for (const double bad : {NaN, INF, -INF})
    for (const bool cplx : {false, true})
      for (const bool minSize : {true, false}) {
        SCOPED_TRACE(std::to_string(bad) + (cplx ? " complex" : " real") +
                     (minSize ? " MinSize" : " full"));
        TQrm a, u, v;
        TVec s, s2;
        Store(cplx ? Dense(3, 2, true, {1. + I, 2., 3., 4. - I, I, 5.})
                   : Dense(3, 2, false, {1, 2, 3, 4, 5, 6}),
              a);
        a.Doubles()[2] = bad;
        a.SVD(&u, s, &v, minSize);
        ASSERT_EQ(s.Length(), 2);
        ASSERT_EQ(u.Rows(), 3);
        ASSERT_EQ(v.Rows(), 2);
        for (const double d : s.Doubles()) EXPECT_TRUE(std::isnan(d)) << d;
        for (const TQrm* m : {&u, &v}) {
          for (const double d : m->Doubles()) EXPECT_TRUE(std::isnan(d)) << d;
        }
        a.SVD(s2);
        ASSERT_EQ(s2.Length(), 2);
        EXPECT_TRUE(std::isnan(s2[0]) && std::isnan(s2[1]));
      }
}

// An infinity beside ordinary values once sent GESDD's bidiagonal QR
// iteration into an endless loop (3x3 and 3x5, vectors wanted). No form
// hands a non-finite matrix to LAPACK: every result is NaN at once, and
// LapackInfo is -4, LAPACK's own code for a matrix A it cannot decompose.
TEST(QrmSvd, InfinityNeverReachesLapack) {
  for (const int cols : {3, 5})
    for (const bool cplx : {false, true})
      for (const bool minSize : {false, true}) {
        SCOPED_TRACE(std::to_string(cols) + (cplx ? " complex" : " real") +
                     (minSize ? " MinSize" : " full"));
        TQrm a, u, v;
        TVec s, s2;
        a.Size(3, cols, cplx);
        Dense d(3, cols, cplx);
        const double rows[3][3] = {{1, 2, 0}, {2, 1, 0}, {-INF, 0, 1}};
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) d(i, j) = rows[i][j];
        Store(d, a);
        testing::ReturnsWithin([&] { a.SVD(&u, s, &v, minSize); }, 20);
        EXPECT_EQ(a.LapackInfo(), -4);
        ASSERT_EQ(s.Length(), 3);
        ASSERT_EQ(u.Rows(), 3);
        ASSERT_EQ(v.Rows(), cols);
        for (const double x : s.Doubles()) EXPECT_TRUE(std::isnan(x)) << x;
        for (const TQrm* m : {&u, &v})
          for (const double x : m->Doubles()) EXPECT_TRUE(std::isnan(x)) << x;
        testing::ReturnsWithin([&] { a.SVD(nullptr, s, nullptr, minSize); }, 20);
        for (const double x : s.Doubles()) EXPECT_TRUE(std::isnan(x)) << x;
        testing::ReturnsWithin([&] { a.SVD(s2); }, 20);
        ASSERT_EQ(s2.Length(), 3);
        EXPECT_EQ(a.LapackInfo(), -4);
        for (const double x : s2.Doubles()) EXPECT_TRUE(std::isnan(x)) << x;
      }
}

TEST(QrmSvd, ArgumentsAndAliases) {
  TQrm a, u, v;
  Store(Dense(3, 2, false, {1, 2, 3, 4, 5, 6}), a);
  TVec s;
  EXPECT_EQ(ErrorMessage([&] { a.SVD(&a, s, &v, true); }), "U = Self");
  EXPECT_EQ(ErrorMessage([&] { a.SVD(&u, s, &a, true); }), "V = Self");
  // A given U needs a given V (its factor would be lost otherwise).
  EXPECT_EQ(ErrorMessage([&] { a.SVD(&u, s, nullptr, true); }), "V = nil");
  // Values only with a V: V is sized and zero.
  v.SetIt(1, 1, false, {7});
  a.SVD(nullptr, s, &v, true);
  EXPECT_EQ(v.Rows(), 2);
  EXPECT_EQ(v.Cols(), 2);
  EXPECT_EQ(testing::Doubles(v), (std::vector<double>{0, 0, 0, 0}));
  // An empty matrix does nothing.
  TQrm e;
  TVec s0;
  s0.SetIt(false, {1});
  e.SVD(&u, s0, &v, true);
  e.SVD(s0);
  EXPECT_EQ(s0.Length(), 1);
}

// ---------------------------------------------------------------------------

TEST(QrmSvd, LeastSquaresOverAndUnderdetermined) {
  TQrm a, r;
  TVec b, x;
  // y = 3.5 + 1.4·t through (1, 6), (2, 5), (3, 7), (4, 10).
  a.SetIt(4, 2, false, {1, 1, 1, 2, 1, 3, 1, 4});
  b.SetIt(false, {6, 5, 7, 10});
  a.LQRSolve(b, x, &r, opNone);
  ASSERT_EQ(x.Length(), 2);
  EXPECT_NEAR(x[0], 3.5, 1e-14);
  EXPECT_NEAR(x[1], 1.4, 1e-14);
  EXPECT_EQ(a.LapackInfo(), 0);
  // R: 2 x 2 upper triangular with RᵀR = AᵀA = [[4, 10], [10, 30]].
  ASSERT_EQ(r.Rows(), 2);
  ASSERT_EQ(r.Cols(), 2);
  EXPECT_EQ(r(1, 0), 0.0);
  const Dense dr = Load(r);
  EXPECT_LT(MaxDiff(Product(Applied(dr, opTrans), dr), Dense(2, 2, false, {4, 10, 10, 30})), 1e-13);
  // The transposed system of the wide matrix is the same fit.
  TQrm w;
  w.SetIt(2, 4, false, {1, 1, 1, 1, 1, 2, 3, 4});
  w.LQRSolve(b, x, nullptr, opTrans);
  ASSERT_EQ(x.Length(), 2);
  EXPECT_NEAR(x[0], 3.5, 1e-14);
  EXPECT_NEAR(x[1], 1.4, 1e-14);
  // Minimum-norm solution of [[1, 2, 3, 4], [2, 3, 4, 5]]·x = (1, 2):
  // (7/10, 2/5, 1/10, -1/5).
  w.SetIt(2, 4, false, {1, 2, 3, 4, 2, 3, 4, 5});
  b.SetIt(false, {1, 2});
  w.LQRSolve(b, x, nullptr, opNone);
  ASSERT_EQ(x.Length(), 4);
  const double mn[] = {0.7, 0.4, 0.1, -0.2};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(x[i], mn[i], 1e-14);
  // X may be B.
  b.SetIt(false, {6, 5, 7, 10});
  a.LQRSolve(b, b, nullptr, opNone);
  ASSERT_EQ(b.Length(), 2);
  EXPECT_NEAR(b[1], 1.4, 1e-14);
}

TEST(QrmSvd, ComplexLeastSquaresAndConjugateTranspose) {
  TQrm a;
  TVec b, x;
  Store(Dense(3, 2, true, {1. + I, 2., 3., 4. - I, I, 5.}), a);
  testing::Store({1., 2. * I, 3. - I}, true, b);
  a.LQRSolve(b, x, nullptr, opNone);
  EXPECT_LT(MaxDiff(Load(x), {C(-0.9375, 0.78125), C(0.78125, 0.03125)}), 1e-14);
  // Aᴴ·x ≈ b with A = [[1 + i, 3, i], [2, 4 - i, 5]].
  Store(Dense(2, 3, true, {1. + I, 3., I, 2., 4. - I, 5.}), a);
  a.LQRSolve(b, x, nullptr, opHerm);
  EXPECT_LT(MaxDiff(Load(x), {C(-0.5625, 0.890625), C(0.390625, -0.328125)}), 1e-14);
  // opTrans of a complex matrix is the plain transpose: Aᵀ·x ≈ b.
  const Dense at = Applied(Load(a), opTrans);
  a.LQRSolve(b, x, nullptr, opTrans);
  const std::vector<C> r = Product(at, Load(x));
  // The residual of a least-squares solution is orthogonal to the columns.
  std::vector<C> res(3);
  for (int i = 0; i < 3; ++i) res[std::size_t(i)] = Load(b)[std::size_t(i)] - r[std::size_t(i)];
  for (int j = 0; j < 2; ++j) {
    C dot = 0.0;
    for (int i = 0; i < 3; ++i) dot += std::conj(at(i, j)) * res[std::size_t(i)];
    EXPECT_LT(std::abs(dot), 1e-13);
  }
}

TEST(QrmSvd, LeastSquaresChecksAndRankDeficiency) {
  TQrm a;
  a.SetIt(4, 2, false, {1, 1, 1, 2, 1, 3, 1, 4});
  TVec b, x;
  b.SetIt(false, {1, 2, 3});
  EXPECT_EQ(ErrorMessage([&] { a.LQRSolve(b, x, nullptr, opNone); }), "fRows <> B.Length");
  EXPECT_EQ(ErrorMessage([&] { a.LQRSolve(b, x, nullptr, opTrans); }), "fCols <> B.Length");
  b.SetIt(true, {1, 0, 2, 0, 3, 0, 4, 0});
  x.SetIt(false, {9});
  EXPECT_EQ(ErrorMessage([&] { a.LQRSolve(b, x, nullptr, opNone); }), "fComplex <> B.Complex");
  EXPECT_EQ(testing::Doubles(x), (std::vector<double>{9}));  // untouched
  // Rank 1 (a regressor of zeros): GELS stops at the zero diagonal of R; X is
  // NaN, not garbage.
  a.SetIt(3, 2, false, {1, 0, 2, 0, 3, 0});
  b.SetIt(false, {1, 2, 3});
  a.LQRSolve(b, x, nullptr, opNone);
  EXPECT_EQ(a.LapackInfo(), 2);
  ASSERT_EQ(x.Length(), 2);
  EXPECT_TRUE(std::isnan(x[0]) && std::isnan(x[1]));
}

// Numerical rank deficiency, which rounding never leaves as an exact zero in
// R: a column that is a multiple of another, or a row of a wide system that
// is one (in both orientations, real and complex), records the column or row
// in LapackInfo and gives X all NaN. A column scaled by 1e-200 is no
// dependence: the test compares each diagonal element of R with its own
// column's length.
TEST(QrmSvd, LeastSquaresNumericalRankDeficiency) {
  struct Case {
    const char* name;
    Dense a;
    TQrmOperation op;
    int info;
  };
  const Case deficient[] = {
      {"constant column beside ones", Dense(4, 3, false, {1, 3, 0, 1, 3, 1, 1, 3, 2, 1, 3, 3}),
       opNone, 2},
      {"third column 0.1 x the first", Dense(3, 3, false, {1, 2, 0.1, 3, 4, 0.3, 5, 7, 0.5}),
       opNone, 3},
      {"complex column i x the first",
       Dense(3, 2, true, {0.3, 0.3 * I, 0.7 + I, -1. + 0.7 * I, 0.1, 0.1 * I}), opNone, 2},
      {"wide: second row 3 x the first", Dense(2, 3, false, {0.1, 0.7, 0.3, 0.3, 2.1, 0.9}), opNone,
       2},
      {"transposed: Aᵀ has equal columns", Dense(2, 3, false, {0.1, 0.2, 0.3, 0.1, 0.2, 0.3}),
       opTrans, 2},
      {"complex transposed", Dense(2, 3, true, {0.1, 0.2 * I, 0.3, 0.1, 0.2 * I, 0.3}), opHerm, 2},
  };
  for (const Case& c : deficient) {
    SCOPED_TRACE(c.name);
    TQrm a, r;
    Store(c.a, a);
    const int rhs = c.op == opNone ? c.a.rows : c.a.cols;
    TVec b, x;
    b.Size(rhs, c.a.cplx);
    for (int i = 0; i < rhs; ++i) b.Doubles()[std::size_t(i) * (c.a.cplx ? 2 : 1)] = i + 1.5;
    a.LQRSolve(b, x, &r, c.op);
    EXPECT_EQ(a.LapackInfo(), c.info);
    ASSERT_EQ(x.Length(), c.op == opNone ? c.a.cols : c.a.rows);
    for (const double v : x.Doubles()) EXPECT_TRUE(std::isnan(v)) << v;
  }
  // y = 2 + 3e200·z exactly at z = 1e-200, 2e-200, 3e-200, 4e-200.
  TQrm a;
  a.SetIt(4, 2, false, {1, 1e-200, 1, 2e-200, 1, 3e-200, 1, 4e-200});
  TVec b, x;
  b.SetIt(false, {5, 8, 11, 14});
  a.LQRSolve(b, x, nullptr, opNone);
  EXPECT_EQ(a.LapackInfo(), 0);
  ASSERT_EQ(x.Length(), 2);
  EXPECT_NEAR(x[0], 2, 1e-14);
  EXPECT_NEAR(x[1], 3e200, 3e186);
}

// The residuals of the refinement, b - r - A·v and b - r - Aᵀ·v, in twice
// the working precision: with every element of A 1 + 2^-30 and of v 1 -
// 2^-30 each product is 1 - 2^-60, which rounds to 1, so the exact residual
// n·2^-60 - 2^-70 (b = n, r = 2^-70, n terms) has the wrong sign in plain
// arithmetic. Lengths around the vector width; a NaN gives NaN.
TEST(QrmSvd, RefinementResidualsInTwiceThePrecision) {
  const double a0 = 1.0 + std::ldexp(1.0, -30), v0 = 1.0 - std::ldexp(1.0, -30);
  const double r0 = std::ldexp(1.0, -70);
  const auto exact = [&](int n) { return n * std::ldexp(1.0, -60) - r0; };
  for (const int rows : {1, 7, 8, 9, 17})
    for (const int cols : {1, 7, 8, 9, 17}) {
      SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols));
      std::vector<double> a(std::size_t(rows) * cols, a0), v(std::size_t(std::max(rows, cols)), v0);
      std::vector<double> b(v.size()), r(v.size(), r0), out(v.size());
      std::fill(b.begin(), b.end(), double(cols));
      lapack::DotRows(a.data(), rows, cols, false, v.data(), b.data(), r.data(), out.data());
      for (int i = 0; i < rows; ++i) EXPECT_NEAR(out[std::size_t(i)], exact(cols), 1e-30) << i;
      std::fill(b.begin(), b.end(), double(rows));
      lapack::DotCols(a.data(), rows, cols, false, v.data(), b.data(), r.data(), out.data());
      for (int j = 0; j < cols; ++j) EXPECT_NEAR(out[std::size_t(j)], exact(rows), 1e-30) << j;
      a[a.size() / 2] = NaN;
      lapack::DotRows(a.data(), rows, cols, false, v.data(), b.data(), r.data(), out.data());
      EXPECT_TRUE(std::isnan(out[std::size_t(rows / 2)]));
      lapack::DotCols(a.data(), rows, cols, false, v.data(), b.data(), r.data(), out.data());
      EXPECT_TRUE(std::isnan(out[a.size() / 2 % std::size_t(cols)]));
    }
}

// The minimum-norm solution of a wide E·x = b in every orientation of E =
// op(Self) (Self wide and opNone, Self tall and opTrans / opHerm), real and
// complex, and the triangular factor R returned beside it: E = Rᴴ·Qᴴ, so
// Rᴴ·R = E·Eᴴ (with E = Aᴴ for a complex opTrans). References Eᴴ·(E·Eᴴ)⁻¹·b from mpmath 1.3 at 50
// digits.
TEST(QrmSvd, MinimumNormInEveryOrientation) {
  struct Case {
    const char* name;
    Dense a;
    TQrmOperation op;
    std::vector<C> b, x;
  };
  const Dense tall(3, 2, true, {1. + I, 2., 3., 4. - I, I, 5.});
  const Case cases[] = {
      {"real tall, opTrans",
       Dense(4, 2, false, {1, 1, 1, 2, 1, 3, 1, 4}),
       opTrans,
       {3., 7.},
       {0.9, 0.8, 0.7, 0.6}},
      {"complex tall, opHerm",
       tall,
       opHerm,
       {1., 2. * I},
       {C(0.1015625, 0.1015625), C(0.140625, -0.0546875), C(-0.1640625, 0.375)}},
      {"complex tall, opTrans",
       tall,
       opTrans,
       {1., 2. * I},
       {C(0.0390625, -0.1015625), C(0.421875, 0.1484375), C(-0.3828125, 0.40625)}},
      {"complex wide, opNone",
       Dense(2, 3, true, {2. + I, -1., 3. * I, 1., 4. - 2. * I, 2.}),
       opNone,
       {C(1., -1.), 2.},
       {C(0.17341040462427745665, -0.27745664739884393064),
        C(0.32658959537572254335, 0.34971098265895953757),
        C(-0.089595375722543352601, -0.23410404624277456647)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TQrm a, r;
    TVec b, x;
    Store(c.a, a);
    testing::Store(c.b, c.a.cplx, b);
    a.LQRSolve(b, x, &r, c.op);
    EXPECT_EQ(a.LapackInfo(), 0);
    EXPECT_LT(MaxDiff(Load(x), c.x), 1e-15);
    // A complex opTrans is solved as Aᴴ·conj(x) = conj(b): R is Aᴴ's.
    const Dense e = Applied(c.a, c.a.cplx && c.op == opTrans ? opHerm : c.op), dr = Load(r);
    ASSERT_EQ(dr.rows, e.rows);
    ASSERT_EQ(dr.cols, e.rows);
    for (int i = 0; i < dr.rows; ++i)
      for (int j = 0; j < i; ++j) EXPECT_EQ(dr(i, j), C(0.0)) << i << j;
    EXPECT_LT(MaxDiff(Product(Applied(dr, opHerm), dr), Product(e, Applied(e, opHerm))), 1e-13);
    EXPECT_EQ(MaxDiff(Load(a), c.a), 0.0);
  }
}

// A NaN or an infinity in Self has no least-squares solution: X is NaN in
// every orientation, tall and wide.
TEST(QrmSvd, LeastSquaresWithNonFiniteElements) {
  for (const double bad : {NaN, INF, -INF})
    for (const bool cplx : {false, true})
      for (const TQrmOperation op : {opNone, opTrans})
        for (const int rows : {4, 2}) {
          SCOPED_TRACE(std::to_string(bad) + (cplx ? " complex " : " real ") +
                       std::to_string(rows) + (op == opNone ? "x3" : "x3 transposed"));
          TQrm a;
          a.Size(rows, 3, cplx);
          for (std::size_t k = 0; k < a.Doubles().size(); ++k)
            a.Doubles()[k] = std::sin(double(k) + 1.0);
          a.Doubles()[cplx ? 4 : 2] = bad;
          TVec b, x;
          b.Size(op == opNone ? rows : 3, cplx);
          for (double& v : b.Doubles()) v = 1.0;
          a.LQRSolve(b, x, nullptr, op);
          ASSERT_EQ(x.Length(), op == opNone ? 3 : rows);
          for (const double v : x.Doubles()) EXPECT_TRUE(std::isnan(v)) << v;
        }
}

// ---------------------------------------------------------------------------

TEST(QrmSvd, QrFactorEconomyAndFull) {
  const Dense cases[] = {Dense(4, 2, false, {1, 1, 1, 2, 1, 3, 1, 4}),
                         Dense(3, 2, true, {1. + I, 2., 3., 4. - I, I, 5.}),
                         Dense(2, 4, false, {2, -1, 0, 3, 1, 4, 2, -2})};
  for (const Dense& d : cases)
    for (bool economy : {true, false}) {
      SCOPED_TRACE(std::to_string(d.rows) + "x" + std::to_string(d.cols) +
                   (economy ? " economy" : ""));
      TQrm a, q, l, r;
      Store(d, a);
      a.LQR(&q, &l, &r, economy);
      EXPECT_EQ(a.LapackInfo(), 0);
      const int k = std::min(d.rows, d.cols);
      ASSERT_EQ(q.Rows(), d.rows);
      ASSERT_EQ(q.Cols(), economy ? k : d.rows);
      ASSERT_EQ(r.Rows(), q.Cols());
      ASSERT_EQ(r.Cols(), d.cols);
      const Dense dq = Load(q), dr = Load(r);
      for (int i = 0; i < dr.rows; ++i)
        for (int j = 0; j < std::min(i, dr.cols); ++j) EXPECT_EQ(dr(i, j), C(0.0)) << i << j;
      EXPECT_LT(MaxDiff(Product(dq, dr), d), 1e-14);
      EXPECT_LT(MaxDiff(Product(Applied(dq, opHerm), dq), Identity(dq.cols, d.cplx)), 1e-14);
      EXPECT_EQ(MaxDiff(Load(l), Applied(dr, opHerm)), 0.0);
    }
  TQrm a, r;
  a.SetIt(2, 2, false, {1, 2, 3, 4});
  EXPECT_EQ(ErrorMessage([&] { a.LQR(&a, nullptr, &r, true); }), "Q, L or R = Self");
  EXPECT_EQ(ErrorMessage([&] { a.LQR(&r, nullptr, &r, true); }), "Q, L and R must differ");
  a.LQR(nullptr, nullptr, &r, true);  // R alone
  EXPECT_EQ(r.Rows(), 2);
}

// Q over several blocks of reflectors (more than 32 of them), economy and
// full, tall and wide, real and complex: Q·R rebuilds Self, Q has
// orthonormal columns, R is upper triangular and L = Rᴴ.
TEST(QrmSvd, QrFactorOverSeveralBlocks) {
  for (const bool cplx : {false, true})
    for (const auto& [rows, cols] : {std::pair{70, 40}, std::pair{40, 70}, std::pair{90, 90}})
      for (const bool economy : {true, false}) {
        SCOPED_TRACE(std::to_string(rows) + "x" + std::to_string(cols) +
                     (cplx ? " complex" : " real") + (economy ? " economy" : ""));
        Dense d(rows, cols, cplx);
        for (int i = 0; i < rows; ++i)
          for (int j = 0; j < cols; ++j)
            d(i, j) = cplx ? C(std::sin(1.0 + i + 3.0 * j), std::cos(2.0 * i - j))
                           : C(std::sin(1.0 + i + 3.0 * j));
        TQrm a, q, l, r;
        Store(d, a);
        a.LQR(&q, &l, &r, economy);
        EXPECT_EQ(a.LapackInfo(), 0);
        const int k = std::min(rows, cols);
        ASSERT_EQ(q.Rows(), rows);
        ASSERT_EQ(q.Cols(), economy ? k : rows);
        const Dense dq = Load(q), dr = Load(r);
        for (int i = 0; i < dr.rows; ++i)
          for (int j = 0; j < std::min(i, dr.cols); ++j) ASSERT_EQ(dr(i, j), C(0.0)) << i << j;
        EXPECT_LT(MaxDiff(Product(dq, dr), d), 1e-13);
        EXPECT_LT(MaxDiff(Product(Applied(dq, opHerm), dq), Identity(dq.cols, cplx)), 1e-13);
        EXPECT_EQ(MaxDiff(Load(l), Applied(dr, opHerm)), 0.0);
        EXPECT_EQ(MaxDiff(Load(a), d), 0.0);
      }
}

// ---------------------------------------------------------------------------

TEST(QrmSvd, Determinant) {
  struct Case {
    int n;
    std::vector<double> a;
    double det;
  };
  const Case cases[] = {
      {2, {0, 1, 1, 0}, -1},
      {2, {1, 2, 2, 4}, 0},
      {1, {2}, 2},
      {4, {2, 1, 0, 3, 1, -4, 2, 0, 0, 3, 1, -1, 5, 0, 1, 2}, 100},  // sympy
      // A tiny but regular matrix is not singular.
      {3, {1e-20, 0, 0, 0, 1e-20, 0, 0, 0, 1e-20}, 1e-60},
      // The running product would overflow and underflow on the way.
      {4, {1e200, 0, 0, 0, 0, 1e200, 0, 0, 0, 0, 1e-200, 0, 0, 0, 0, 1e-200}, 1},
      {3, {0, 0, 1, 0, 1, 0, 1, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    TQrm a;
    a.SetIt(c.n, c.n, false, c.a);
    const double d = a.Det();
    if (c.det == 0) {
      EXPECT_EQ(d, 0.0);
    } else {
      EXPECT_REL(d, c.det, 1e-13) << c.n;
    }
  }
  TQrm z;
  z.SetIt(2, 2, true, {1, 0, 0, 0, 0, 0, 1, 0});
  EXPECT_EQ(ErrorMessage([&] { z.Det(); }), "Complex = True");
  TQrm w;
  w.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(ErrorMessage([&] { w.Det(); }), "Quadratic = False");
  TQrm n;
  n.SetIt(2, 2, false, {1, NaN, 3, 4});
  EXPECT_TRUE(std::isnan(n.Det()));
}

// Without U, a tall matrix held column-major gives the very S and V of
// SVD(U, S, V, true), bit for bit; where SVD would take another path it
// declines and leaves everything as it was.
TEST(QrmSvd, TallWithoutUGivesTheValuesAndVectorsOfTheFullCall) {
  const struct { int rows, cols; } shapes[] = {{1000, 10}, {3000, 40}, {11, 6}};
  for (const auto& sh : shapes) {
    TQrm a, u, v, at, w;
    a.Size(sh.rows, sh.cols, false);
    std::uint64_t state = 88172645463325252ull;
    for (double& x : a.Values()) {
      state ^= state << 13, state ^= state >> 7, state ^= state << 17;
      x = static_cast<double>(state >> 11) * 0x1p-53 - 0.5;
    }
    TVec s, sw;
    a.SVD(&u, s, &v, true);
    at.Transp(a);  // a stored column-major
    ASSERT_TRUE(detail::TallSvdWithoutU(at.Values().data(), sh.rows, sh.cols, sw, w)) << sh.rows;
    const auto list = [](std::span<const double> d) {
      return std::vector<double>(d.begin(), d.end());
    };
    EXPECT_EQ(list(sw.Doubles()), list(s.Doubles())) << sh.rows;
    EXPECT_EQ(w.Rows(), v.Rows());
    EXPECT_EQ(list(w.Doubles()), list(v.Doubles())) << sh.rows;
  }
  TVec s;
  TQrm v;
  std::vector<double> square(100, 1.0), bad(200, 1.0), big(200, 1e300);
  bad[7] = NaN;
  EXPECT_FALSE(detail::TallSvdWithoutU(square.data(), 10, 10, s, v));  // not tall enough
  EXPECT_FALSE(detail::TallSvdWithoutU(bad.data(), 40, 5, s, v));
  EXPECT_FALSE(detail::TallSvdWithoutU(big.data(), 40, 5, s, v));  // GESDD scales first
  EXPECT_EQ(s.Length(), 0);
  EXPECT_EQ(v.Rows(), 0);
}

}  // namespace
}  // namespace orb

// Linear solves, inverse, norms and the LAPACK error path.
//
// References: the fixtures below are integer (Gaussian-integer) matrices with
// a chosen solution x, so b = op(A)·x is exact in doubles; their reciprocal
// condition numbers 1/(||A||·||A⁻¹||) are exact values computed with sympy
// 1.14 (Matrix.inv on the rational matrices), quoted to 17 digits. Unused
// triangles and band corners hold NaN, which no routine may read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "LinalgTestUtil.h"
#include "QrmTestUtil.h"
#include "numeric/Orbanum.h"
#include "numeric/lapack/Lapack.h"
#include "support/ErrorMessage.h"

// The project's own report sink (numeric/Xerbla.cpp), as LAPACK calls it.
extern "C" void xerbla_(const char* srname, const int* info, int len);

namespace orb {
namespace {

using testing::C;
using testing::Dense;
using testing::ErrorMessage;
using testing::Load;
using testing::MaxDiff;
using testing::Product;
using testing::Store;
using testing::StoreTriangle;

const C I(0.0, 1.0);

// ---------------------------------------------------------------------------
// Fixtures (named as in the sympy script of the references).

Dense RealSpd() { return Dense(4, 4, false, {4, 1, 0, 1, 1, 5, 2, 0, 0, 2, 6, 1, 1, 0, 1, 7}); }
// Symmetric but indefinite. Its leading 2 x 2 minor is 1 · (-3) - 2 · 2 = -7, which the positive
// definite solver must reject at order 2.
Dense RealSym() { return Dense(4, 4, false, {1, 2, 0, 1, 2, -3, 1, 0, 0, 1, 2, 4, 1, 0, 4, -1}); }
// Hermitian: each entry below the diagonal is the conjugate of its mirror, for example 1+i at (0,
// 1) and 1-i at (1, 0), and the diagonal is real.
Dense CplxHpd() {
  return Dense(
      4, 4, true,
      {5., 1. + I, 0., 2. * I, 1. - I, 6., 1., 0., 0., 1., 7., 1. - I, -2. * I, 0., 1. + I, 8.});
}
// Hermitian like CplxHpd, but its diagonal 1, -3, 2, -1 has mixed signs, so it is not positive
// definite.
Dense CplxHerm() {
  return Dense(4, 4, true,
               {1., 2. + I, 0., I, 2. - I, -3., 1., 0., 0., 1., 2., 4. - I, -I, 0., 4. + I, -1.});
}
// Complex symmetric and not Hermitian: mirrored entries are equal rather than conjugate, and the
// diagonal holds nonreal values such as 1+i.
Dense CplxSym() {
  return Dense(
      4, 4, true,
      {1. + I, 2., I, 0., 2., -3., 1. + 2. * I, 1., I, 1. + 2. * I, 2., 4., 0., 1., 4., -1. + I});
}
Dense RealGen() { return Dense(4, 4, false, {2, 1, 0, 3, 1, -4, 2, 0, 0, 3, 1, -1, 5, 0, 1, 2}); }
Dense CplxGen() {
  return Dense(
      4, 4, true,
      {2. + I, 1., 0., 3. * I, 1., -4., 2. - I, 0., 0., 3. * I, 1., -1., 5., 0., 1. + I, 2.});
}
// Upper triangular with the diagonal 2, 4, -3, 5, so it is nonsingular.
Dense RealTriU() { return Dense(4, 4, false, {2, 1, -1, 3, 0, 4, 2, 1, 0, 0, -3, 2, 0, 0, 0, 5}); }
Dense CplxTriU() {
  return Dense(
      4, 4, true,
      {2. + I, 1., -I, 3., 0., 4., 2. + 2. * I, 1., 0., 0., -3., 2. * I, 0., 0., 0., 5. - I});
}

// A diagonal at offset off puts its k-th value at (k, k + off) above the main diagonal and at (k -
// off, k) below it. For example, off = -2 and k = 0 land at (2, 0).
Dense Band(int n, bool cplx, const std::vector<std::pair<int, std::vector<C>>>& diags) {
  Dense d(n, n, cplx);
  for (const auto& [off, vals] : diags)
    for (std::size_t k = 0; k < vals.size(); ++k) {
      const int i = off >= 0 ? int(k) : int(k) - off, j = off >= 0 ? int(k) + off : int(k);
      d(i, j) = vals[k];
    }
  return d;
}
// Works on its own copy of v and returns it, so the caller's vector stays as it was.
std::vector<C> Conj(std::vector<C> v) {
  for (C& z : v) z = std::conj(z);
  return v;
}
// Symmetric with bandwidth 2: the same first and second off-diagonals are placed both above and
// below the diagonal.
Dense RealPb() {
  const std::vector<C> s1 = {2, -1, 2, 1, -2}, s2 = {1, 0, -1, 1};
  return Band(6, false, {{0, {6, 7, 8, 6, 7, 8}}, {1, s1}, {2, s2}, {-1, s1}, {-2, s2}});
}
// Hermitian with bandwidth 2: the diagonals below are the conjugates of those above.
Dense CplxPb() {
  const std::vector<C> c1 = {2. + I, -1., I, 1., -2. + I}, c2 = {I, 0., -1., 1. - I};
  return Band(6, true,
              {{0, {8, 9, 10, 8, 9, 10}}, {1, c1}, {2, c2}, {-1, Conj(c1)}, {-2, Conj(c2)}});
}
Dense RealGb() {  // KL = 1, KU = 2
  return Band(6, false,
              {{0, {5, -6, 7, 5, -6, 7}},
               {1, {1, 2, -1, 3, 1}},
               {2, {2, 0, 1, -1}},
               {-1, {-1, 2, 1, -2, 1}}});
}
Dense CplxGb() {
  return Band(6, true,
              {{0, {5. + I, -6., 7., 5. - I, -6., 7. * I}},
               {1, {1., 2. * I, -1., 3., 1.}},
               {2, {2., 0., 1. - I, -1.}},
               {-1, {-1., 2., I, -2., 1.}}});
}

// Derives the lower triangular fixtures from the upper ones.
Dense Transposed(const Dense& d) { return testing::Applied(d, opTrans); }

// ---------------------------------------------------------------------------
// Storage of a kind, with NaN wherever the kind's layout does not look.

enum TLayoutKind { lkDense, lkTriangle, lkSymBand, lkGenBand };

// (KD + 1) x n band storage of the named triangle of a symmetric A.
void StoreSymBand(const Dense& a, int kd, TTriangleForm tf, TQrm& q) {
  const int n = a.cols;
  q.Size(kd + 1, n, a.cplx);
  for (int r = 0; r <= kd; ++r)
    for (int j = 0; j < n; ++j) {
      // Upper storage puts A(i, j) in row KD + i - j and lower storage in row i - j. With KD = 2
      // the main diagonal lands in row 2 of the upper form and in row 0 of the lower form.
      const int i = tf == tfUpper ? r - kd + j : r + j;
      // Slots that map outside the matrix, such as row 0, column 0 of upper storage (i = -2),
      // receive NaN, so any read of them would spoil the solution.
      const bool used = i >= 0 && i < n;
      const C v = used ? a(i, j) : C(NaN, NaN);
      if (a.cplx) {
        q.CValue(r, j) = {v.real(), v.imag()};
      } else {
        q(r, j) = v.real();
      }
    }
  // q records the triangle form and the band width on that side, and the width on the other side
  // is set to 0.
  q.SetTriangleForm(tf);
  (tf == tfUpper ? q.SetSuperDiag(kd) : q.SetSubDiag(kd));
  (tf == tfUpper ? q.SetSubDiag(0) : q.SetSuperDiag(0));
}

// (KL + KU + 1) x n: A(i, j) at (KU + i - j, j).
void StoreGenBand(const Dense& a, int kl, int ku, TQrm& q) {
  const int n = a.cols;
  q.Size(kl + ku + 1, n, a.cplx);
  for (int r = 0; r <= kl + ku; ++r)
    for (int j = 0; j < n; ++j) {
      // Inverts r = KU + i - j. With KU = 2 the main diagonal sits in row 2 and the single
      // subdiagonal in row 3, and the unused corners receive NaN.
      const int i = r - ku + j;
      const C v = i >= 0 && i < n ? a(i, j) : C(NaN, NaN);
      if (a.cplx) {
        q.CValue(r, j) = {v.real(), v.imag()};
      } else {
        q(r, j) = v.real();
      }
    }
  // The widths must satisfy SubDiag + SuperDiag + 1 = Rows, which the tridiagonal test breaks by
  // resizing q and then expects a refusal.
  q.SetSubDiag(kl);
  q.SetSuperDiag(ku);
}

// Alternating integers 1, -2, 3, -4, and so on. Complex systems add the imaginary parts (k mod 3)
// - 1, which cycle through -1, 0, 1. Integer entries keep b = op(A) · x exact.
std::vector<C> Solution(int n, bool cplx) {
  std::vector<C> x(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k)
    x[std::size_t(k)] = C(k % 2 ? -(k + 1) : k + 1, cplx ? (k % 3) - 1 : 0);
  return x;
}

// One fixture per kind. Kind is passed to LUSolve, Layout picks the storage helper, KL and KU size
// the band storage, and the two RCond values are the expected estimates for each norm.
struct TSolveCase {
  const char* Name;
  TQrmType Kind;
  Dense A;  // the represented matrix
  TLayoutKind Layout;
  int KL, KU;               // band widths (symmetric band: KL = KU = KD)
  double RCond1, RCondInf;  // of A (sympy)
};

// For symmetric and Hermitian matrices ||A||1 = ||A||inf, and the same holds for the inverse, so
// those cases carry equal RCond1 and RCondInf; only the triangle and general cases differ.
std::vector<TSolveCase> SolveCases() {
  return {
      {"real SymPosDef", mtSymPosDef, RealSpd(), lkDense, 0, 0, 0.26213991769547325,
       0.26213991769547325},
      {"real Symmetric", mtSymmetric, RealSym(), lkDense, 0, 0, 0.16526610644257703,
       0.16526610644257703},
      {"real HermPosDef", mtHermPosDef, RealSpd(), lkDense, 0, 0, 0.26213991769547325,
       0.26213991769547325},
      {"complex Symmetric", mtSymmetric, CplxSym(), lkDense, 0, 0, 0.093410731163961636,
       0.093410731163961636},
      {"complex HermPosDef", mtHermPosDef, CplxHpd(), lkDense, 0, 0, 0.23157764765109148,
       0.23157764765109148},
      {"complex Hermitian", mtHermitian, CplxHerm(), lkDense, 0, 0, 0.17788094576763324,
       0.17788094576763324},
      {"real Triangle", mtTriangle, RealTriU(), lkTriangle, 0, 0, 0.12121212121212121,
       0.13605442176870748},
      {"complex Triangle", mtTriangle, CplxTriU(), lkTriangle, 0, 0, 0.11195950107101296,
       0.11355509584126203},
      {"real General", mtGeneral, RealGen(), lkDense, 0, 0, 0.12019230769230769,
       0.10080645161290323},
      {"complex General", mtGeneral, CplxGen(), lkDense, 0, 0, 0.10891768161279921,
       0.11319975198791168},
      {"real BandSymPosDef", mtBandSymPosDef, RealPb(), lkSymBand, 2, 2, 0.20713950745356620,
       0.20713950745356620},
      {"real BandHermPosDef", mtBandHermPosDef, RealPb(), lkSymBand, 2, 2, 0.20713950745356620,
       0.20713950745356620},
      {"complex BandHermPosDef", mtBandHermPosDef, CplxPb(), lkSymBand, 2, 2, 0.36392669463628834,
       0.36392669463628834},
      {"real BandGeneral", mtBandGeneral, RealGb(), lkGenBand, 1, 2, 0.19564334609583478,
       0.21609931918301962},
      {"complex BandGeneral", mtBandGeneral, CplxGb(), lkGenBand, 1, 2, 0.18911282810895955,
       0.20734735941572879},
  };
}

// Every kind, real and complex, both triangles, every operation (the
// symmetric, Hermitian and positive definite kinds too: a complex symmetric
// A with opHerm and a Hermitian one with opTrans solve with conj(A)), with
// and without refinement and both condition norms: x must be the chosen
// solution and
// agree with the general solver's on the represented matrix, RCond the exact
// reciprocal condition number within the estimator's factor (it never
// overestimates the norm of the inverse).
TEST(QrmSolve, EveryKindWithGarbageOutsideItsStorage) {
  for (const TSolveCase& c : SolveCases()) {
    const bool cplx = c.A.cplx;
    const int n = c.A.rows;
    for (TTriangleForm tf : {tfUpper, tfLower}) {
      // The lower triangular case is the transpose of the upper fixture.
      const Dense a = c.Layout == lkTriangle && tf == tfLower ? Transposed(c.A) : c.A;
      // Transposing swaps the 1-norm and the infinity-norm, so the lower triangle takes the upper
      // fixture's RCondInf as its RCond1 and its RCond1 as its RCondInf.
      const double rc1 = c.Layout == lkTriangle && tf == tfLower ? c.RCondInf : c.RCond1;
      const double rcI = c.Layout == lkTriangle && tf == tfLower ? c.RCond1 : c.RCondInf;
      // General dense and general band storage name no triangle, so only the upper pass runs for
      // them.
      if ((c.Layout == lkDense && c.Kind == mtGeneral) || c.Layout == lkGenBand) {
        if (tf == tfLower) continue;  // no triangle to name
      }
      for (TQrmOperation op : {opNone, opTrans, opHerm}) {
        for (TConditionNumber cn : {cnNorm1, cnNormInf}) {
          for (bool refine : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (tf == tfUpper ? " upper" : " lower") + " op " +
                         std::to_string(op) + " cn " + std::to_string(cn) +
                         (refine ? " refined" : ""));
            TQrm q;
            // Among the SolveCases this is true only for the complex HermPosDef, Hermitian and
            // BandHermPosDef kinds. It is passed to StoreTriangle for the dense layouts that are
            // not general.
            const bool herm = cplx && c.Kind != mtSymmetric && c.Kind != mtGeneral &&
                              c.Kind != mtTriangle && c.Kind != mtBandGeneral;
            switch (c.Layout) {
              case lkDense:
                if (c.Kind == mtGeneral) {
                  Store(a, q);
                } else {
                  StoreTriangle(a, tf, herm, false, q);
                }
                break;
              case lkTriangle: {
                Dense t = a;  // zero outside the triangle for the reference product
                StoreTriangle(t, tf, false, false, q);
                break;
              }
              case lkSymBand:
                StoreSymBand(a, c.KL, tf, q);
                break;
              case lkGenBand:
                StoreGenBand(a, c.KL, c.KU, q);
                break;
            }
            // Refinement and the choice of norm are set on q before the solve that reads them.
            q.SetRefineSolution(refine);
            q.SetConditionNumber(cn);
            const std::vector<C> x = Solution(n, cplx);
            TVec b, sol;
            // b = op(A) · x is formed from the dense represented matrix, so the NaN stored outside
            // the layout never enters it.
            Store(Product(testing::Applied(a, op), x), cplx, b);
            // On failure, ErrorText shows which step of the solve went wrong.
            ASSERT_NO_THROW(q.LUSolve(b, sol, c.Kind, op)) << q.ErrorText();
            EXPECT_LT(MaxDiff(Load(sol), x), 1e-12);
            TQrm general;
            TVec reference;
            Store(a, general);
            // The general LU solve on the full dense matrix is an independent reference. Agreeing
            // with it shows that the specialised path read its storage as that same matrix.
            general.LUSolve(b, reference, mtGeneral, op);
            EXPECT_LT(MaxDiff(Load(sol), Load(reference)), 1e-12);
            // A successful solve leaves LapackInfo at 0 and ErrorText empty.
            EXPECT_EQ(q.LapackInfo(), 0);
            EXPECT_EQ(q.ErrorText(), "");
            // The backward and forward errors are checked only when refinement ran and produced
            // them.
            if (refine) {
              EXPECT_LT(q.BackwardError(), 1e-15);
              EXPECT_GT(q.ForwardError(), 0.0);
              EXPECT_LT(q.ForwardError(), 1e-12);
            }
            const double rc = cn == cnNorm1 ? rc1 : rcI;
            // RCond may fall below the exact value only by rounding, and it may exceed it by at
            // most a factor of 3.
            EXPECT_GE(q.RCond(), rc * (1 - 1e-12));
            EXPECT_LE(q.RCond(), 3 * rc);
          }
        }
      }
    }
  }
}

TEST(QrmSolve, UnitTriangleNeverReadsItsDiagonal) {
  for (bool cplx : {false, true}) {
    Dense u = cplx ? CplxTriU() : RealTriU();
    // Ones on the diagonal make b = u · x match the unit triangle, which StoreTriangle's unit
    // argument announces to the solver.
    for (int i = 0; i < 4; ++i) u(i, i) = 1.0;
    TQrm q;
    StoreTriangle(u, tfUpper, false, true, q);
    q.SetConditionNumber(cnNorm1);
    q.SetRefineSolution(true);
    const std::vector<C> x = Solution(4, cplx);
    TVec b, sol;
    Store(Product(u, x), cplx, b);
    q.LUSolve(b, sol, mtTriangle, opNone);
    EXPECT_LT(MaxDiff(Load(sol), x), 1e-12);
    // The condition estimate must still come out finite and positive.
    EXPECT_TRUE(std::isfinite(q.RCond()) && q.RCond() > 0) << q.RCond();
  }
}

// The edge cases of the solver as its users meet them.
TEST(QrmSolve, TwoByTwoGeneralWithRefinementAndCondition) {
  TQrm q;
  // A = [[2, 1], [1, 3]] has det 5 and b = (3, 5), so A⁻¹b = (3·3 - 5, -3 + 2·5)/5 = (0.8, 1.4).
  q.SetIt(2, 2, false, {2, 1, 1, 3});
  TVec b, x;
  b.SetIt(false, {3, 5});
  q.LUSolve(b, x, mtGeneral, opNone);
  ASSERT_EQ(x.Length(), 2);
  EXPECT_NEAR(x[0], 0.8, 1e-15);
  EXPECT_NEAR(x[1], 1.4, 1e-15);
  // Before SetConditionNumber and SetRefineSolution are called, RCond and BackwardError read 0.
  EXPECT_EQ(q.RCond(), 0.0);
  EXPECT_EQ(q.BackwardError(), 0.0);
  q.SetConditionNumber(cnNorm1);
  q.SetRefineSolution(true);
  q.LUSolve(b, x, mtGeneral, opNone);
  // ||A||1 = 4, A⁻¹ = [[3, -1], [-1, 2]]/5 with ||A⁻¹||1 = 4/5: RCond = 5/16.
  EXPECT_NEAR(q.RCond(), 5.0 / 16, 1e-15);
  EXPECT_LT(q.BackwardError(), 1e-16);
  EXPECT_GT(q.ForwardError(), 0.0);
  // X may be B, also with refinement (which reads B after the solve).
  q.LUSolve(b, b, mtGeneral, opNone);
  EXPECT_NEAR(b[0], 0.8, 1e-15);
  EXPECT_NEAR(b[1], 1.4, 1e-15);
}

TEST(QrmSolve, FailuresRaiseWithTheStepMessageAndRestoreTheControlWord) {
  TQrm q;
  // The third column is all zeros, so elimination meets U(3, 3) = 0 exactly and LapackInfo reports
  // the 1-based pivot 3.
  q.SetIt(3, 3, false, {1, 0, 0, 0, 1, 0, 1, 1, 0});  // third pivot exactly 0
  TVec b, x;
  b.SetIt(false, {1, 2, 3});
  // The raised text is ErrorText with "LUSolve: " in front.
  EXPECT_EQ(ErrorMessage([&] { q.LUSolve(b, x, mtGeneral, opNone); }),
            "LUSolve: LU factorization: U(3,3) = 0 (singular)");
  EXPECT_EQ(q.LapackInfo(), 3);
  EXPECT_EQ(q.ErrorText(), "LU factorization: U(3,3) = 0 (singular)");
  // Even after the raise, the floating-point control word is back at FPUControlWord.
  EXPECT_EQ(GetControlWord(), FPUControlWord);

  TQrm s;
  Store(RealSym(), s);  // leading minor of order 2 is -7
  TVec b4;
  b4.SetIt(false, {1, 2, 3, 4});
  // Cholesky stops at the -7 minor of order 2.
  EXPECT_EQ(ErrorMessage([&] { s.LUSolve(b4, x, mtSymPosDef, opNone); }),
            "LUSolve: Cholesky: leading minor of order 2 is not positive definite");
  // A successful call clears the text of the failed one.
  s.LUSolve(b4, x, mtSymmetric, opNone);
  EXPECT_EQ(s.ErrorText(), "");
  EXPECT_EQ(s.LapackInfo(), 0);
}

TEST(QrmSolve, RefusalsAndShapeChecks) {
  TQrm z, r;
  Store(CplxHpd(), z);
  Store(RealSpd(), r);
  TVec bz, br, x;
  testing::Store(Solution(4, true), true, bz);
  br.SetIt(false, {1, 2, 3, 4});
  // Both positive definite symmetric kinds, dense and band, refuse complex matrices and point to
  // the general solver.
  EXPECT_EQ(ErrorMessage([&] { z.LUSolve(bz, x, mtSymPosDef, opNone); }),
            "Eig: Complex symmetric positive definite matrix type not supported. Use general!");
  EXPECT_EQ(ErrorMessage([&] { z.LUSolve(bz, x, mtBandSymPosDef, opNone); }),
            "Eig: Complex band symmetric positive definite matrix type not supported. Use "
            "general!");
  // The Hermitian kind refuses a real matrix.
  EXPECT_EQ(ErrorMessage([&] { r.LUSolve(br, x, mtHermitian, opNone); }),
            "Hermitian solve: not complex!");
  // A value outside the handled kinds is refused with its own message.
  EXPECT_EQ(ErrorMessage([&] { r.LUSolve(br, x, TQrmType(9), opNone); }), "QrmType not supported");
  // A complex b against a real matrix is refused.
  EXPECT_EQ(ErrorMessage([&] { r.LUSolve(bz, x, mtGeneral, opNone); }), "B.Complex <> Complex");
  // B must hold the order of the system, checked before LAPACK is called.
  TVec b3;
  b3.SetIt(false, {1, 2, 3});
  // Three entries for a system of order 4.
  EXPECT_EQ(ErrorMessage([&] { r.LUSolve(b3, x, mtGeneral, opNone); }), "B.Length <> Rows");
  EXPECT_EQ(x.Length(), 0);  // a refused call leaves X alone
  TQrm wide;
  wide.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  TVec b2;
  b2.SetIt(false, {1, 2});
  // A 2 x 3 matrix is not square.
  EXPECT_EQ(ErrorMessage([&] { wide.LUSolve(b2, x, mtGeneral, opNone); }), "Quadratic = False");
  // An empty matrix does nothing.
  TQrm empty;
  empty.LUSolve(b2, x, mtGeneral, opNone);
  EXPECT_EQ(x.Length(), 0);
}

TEST(QrmSolve, TridiagonalBandOfOrderTenAndItsStorageCheck) {
  // A = tridiag(-1, 4, -1), x = 1..10.
  Dense a(10, 10, false);
  for (int i = 0; i < 10; ++i) {
    a(i, i) = 4;
    if (i > 0) a(i, i - 1) = -1;
    if (i < 9) a(i, i + 1) = -1;
  }
  std::vector<C> x(10);
  for (int i = 0; i < 10; ++i) x[std::size_t(i)] = i + 1;
  TQrm q;
  // KL = KU = 1 gives three storage rows: the superdiagonal, the diagonal and the subdiagonal.
  StoreGenBand(a, 1, 1, q);
  ASSERT_EQ(q.Rows(), 3);
  TVec b, sol;
  Store(Product(a, x), false, b);
  q.LUSolve(b, sol, mtBandGeneral, opNone);
  EXPECT_LT(MaxDiff(Load(sol), x), 1e-13);
  // Four storage rows while SubDiag and SuperDiag stay 1 break 1 + 1 + 1 = Rows, which LUSolve
  // refuses.
  q.Size(4, 10);
  EXPECT_EQ(ErrorMessage([&] { q.LUSolve(b, sol, mtBandGeneral, opNone); }),
            "SubDiag+SuperDiag+1 <> Rows");
}

// A LAPACK argument error reaches our xerbla_ and comes back as INFO < 0:
// the process neither ends nor prints.
TEST(QrmSolve, InvalidLapackArgumentBecomesAnError) {
  // The rest of the test holds only when the project's xerbla_ is the one LAPACK calls.
  EXPECT_TRUE(lapack::XerblaInterposed());
  TQrm q;
  StoreSymBand(RealPb(), 2, tfUpper, q);
  q.Size(2, 6);  // storage rows below KD + 1: LDAB is refused
  TVec b, x;
  b.SetIt(false, {1, 2, 3, 4, 5, 6});
  // LAPACK names the bad argument by its position, 5 here, and LapackInfo holds that position
  // negated. The raised text has "LUSolve: " in front.
  EXPECT_EQ(ErrorMessage([&] { q.LUSolve(b, x, mtBandSymPosDef, opNone); }),
            "LUSolve: -5 parameter is invalid!");
  EXPECT_EQ(q.LapackInfo(), -5);
  // The report was the solve's own: none is left for a later call.
  lapack::TXerbla r;
  // TakeXerbla finds no pending report. Routine is streamed only to name a leftover one.
  EXPECT_FALSE(lapack::TakeXerbla(r)) << r.Routine;
}

// Every routine reports its own LAPACK and BLAS argument errors and no
// other's: a report that a call leaves behind (raised or not) never fails the
// next, valid product, which checks BLAS's reports.
TEST(QrmSolve, ArgumentReportsDoNotOutliveTheirCall) {
  TQrm q;
  StoreSymBand(RealPb(), 2, tfUpper, q);
  q.Size(2, 6);
  TVec b, x;
  b.SetIt(false, {1, 2, 3, 4, 5, 6});
  // Only a raise is needed here, since the previous test checks its text.
  EXPECT_NE(ErrorMessage([&] { q.LUSolve(b, x, mtBandSymPosDef, opNone); }), "");
  TQrm a, c, p;
  a.SetIt(2, 2, false, {1, 2, 3, 4});
  c.SetIt(2, 2, false, {0, 1, 1, 0});
  // [[1, 2], [3, 4]] · [[0, 1], [1, 0]] swaps the columns and gives [[2, 1], [4, 3]].
  EXPECT_NO_THROW(p.Mul(a, c, opNone, opNone));
  EXPECT_EQ(p(0, 0), 2);
  EXPECT_EQ(p(1, 1), 3);
  // A report made outside any routine (a caller's own BLAS call) is not
  // charged to the next one either.
  const int five = 5;
  // Called the way LAPACK calls it, with the routine name's length 6 passed after the pointers.
  xerbla_("DLASCL", &five, 6);
  EXPECT_NO_THROW(p.Mul(a, c, opNone, opNone));
}

TEST(QrmSolve, AutoQrmTypeDetectsTheTriangle) {
  Dense l = Transposed(RealTriU());
  TQrm q;
  Store(l, q);
  // With automatic detection the solver finds the lower triangle by itself and records it in
  // TriangleForm.
  q.SetAutoQrmType(true);
  TVec b, x;
  Store(Product(l, Solution(4, false)), false, b);
  q.LUSolve(b, x, mtSymPosDef, opNone);  // the kind argument is not used
  EXPECT_EQ(q.TriangleForm(), tfLower);
  EXPECT_LT(MaxDiff(Load(x), Solution(4, false)), 1e-13);
}

TEST(QrmSolve, RawStorageWithSeveralRightHandSides) {
  TQrm q;
  Store(RealGen(), q);
  // Columns x1 = (1, -2, 3, -4) and x2 = (0, 1, 0, 1).
  const Dense a = RealGen();
  const std::vector<C> x1 = Solution(4, false), x2 = {0, 1, 0, 1};
  std::vector<double> b;
  // b holds the two right-hand sides one after the other, four doubles each, as the count 2 in the
  // call describes.
  for (const auto& x : {x1, x2})
    for (C v : Product(a, x)) b.push_back(v.real());
  std::vector<double> x(8);
  // This overload takes plain double arrays and the number of right-hand sides, so x must hold
  // Rows values per side, 8 here.
  q.LUSolve(b, x, 2, mtGeneral, opNone);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(x[std::size_t(k)], x1[std::size_t(k)].real(), 1e-14);
    EXPECT_NEAR(x[std::size_t(k) + 4], x2[std::size_t(k)].real(), 1e-14);
  }
  // Seven doubles cannot hold two solutions of order 4.
  std::vector<double> shortX(7);
  EXPECT_EQ(ErrorMessage([&] { q.LUSolve(b, shortX, 2, mtGeneral, opNone); }), "X.Length <> Rows");

  // Aᵀ·X = B in place for a Hermitian A, refined: both columns of conj(B)
  // are solved with A and conjugated back.
  const Dense h = CplxHerm();
  TQrm hq;
  testing::StoreTriangle(h, tfUpper, true, false, hq);
  hq.SetRefineSolution(true);
  const std::vector<C> y2 = {C(0, 1), 2, C(-1, 1), 0};
  std::vector<double> bx;
  // Complex right-hand sides interleave real and imaginary parts, so each one takes 8 doubles and
  // the second starts at index 8.
  for (const auto& y : {x1, y2})
    for (C v : Product(testing::Applied(h, opTrans), y)) {
      bx.push_back(v.real());
      bx.push_back(v.imag());
    }
  // X is the same array as B, so the refined solve overwrites the right-hand sides in place.
  hq.LUSolve(bx, bx, 2, mtHermitian, opTrans);
  for (int k = 0; k < 4; ++k) {
    const std::size_t i = std::size_t(k);
    EXPECT_LT(std::abs(C(bx[2 * i], bx[2 * i + 1]) - x1[i]), 1e-13);
    EXPECT_LT(std::abs(C(bx[2 * i + 8], bx[2 * i + 9]) - y2[i]), 1e-13);
  }
  // Refinement still reports a tiny backward error when the solve runs in place.
  EXPECT_LT(hq.BackwardError(), 1e-15);
}

// ---------------------------------------------------------------------------
// The message table, word for word, typos and missing blanks included.

TEST(QrmSolve, ErrorTextTable) {
  // Step names the five patterns that a kind's Solve entry holds, in the order of the pattern
  // array below, and Row.step indexes that array.
  enum Step { fNeg, fPos, sSolve, sRefine, sCond };
  struct Row {
    TQrmType kind;
    bool cplx;
    Step step;
    int info;
    const char* text;
  };
  const Row rows[] = {
      {mtSymPosDef, false, fNeg, -4, "-4parameter is invalid!"},
      {mtSymPosDef, false, fPos, 2, "Cholesky: leading minor of order 2 is not positive definite"},
      {mtHermPosDef, false, sSolve, -1, "Erorr at inverse:-1"},
      {mtSymPosDef, false, sRefine, -3, "Bunch-Kauffman: Erorr at refine solution: -3"},
      {mtSymPosDef, false, sCond, -2, "Bunch-Kauffman: Erorr at condition number estimate: -2"},
      {mtHermPosDef, true, fNeg, -4, "-4parameter is invalid!"},
      {mtHermPosDef, true, fPos, 3, "Cholesky: leading minor of order 3 is not positive definite"},
      {mtHermPosDef, true, sSolve, -2, "Cholesky: Erorr at solve: -2"},
      {mtHermPosDef, true, sRefine, -2, "LU: Erorr at refine solution: -2"},
      {mtHermPosDef, true, sCond, -2, "Bunch-Kauffman: Erorr at condition number estimate: -2"},
      {mtBandSymPosDef, false, fNeg, -5, "-5 parameter is invalid!"},
      {mtBandHermPosDef, false, fPos, 4,
       "Cholesky: leading minor of order 4 is not positive definite"},
      {mtBandSymPosDef, false, sSolve, -2, "Erorr at inverse:-2"},
      {mtBandHermPosDef, false, sRefine, -2, "Bunch-Kauffman: Erorr at refine solution: -2"},
      {mtBandSymPosDef, false, sCond, -2, "Bunch-Kauffman: Erorr at condition number estimate: -2"},
      {mtBandHermPosDef, true, fNeg, -5, "-5 parameter is invalid!"},
      {mtBandHermPosDef, true, fPos, 4,
       "Cholesky: leading minor of order 4is not positive definite"},
      {mtBandHermPosDef, true, sSolve, -2, "Cholesky: Erorr at solve:-2"},
      {mtBandHermPosDef, true, sRefine, -2, "LU: Erorr at refine solution: -2"},
      {mtBandHermPosDef, true, sCond, -2, "Bunch-Kauffman: Erorr at condition number estimate: -2"},
      {mtSymmetric, false, fNeg, -4, "-4parameter is invalid!"},
      {mtSymmetric, false, fPos, 2, "Bunch Kauffman: singular at D(2,2) = 0"},
      {mtSymmetric, false, sSolve, -2, "Bunch-Kauffman: Erorr at solve: -2"},
      {mtSymmetric, false, sRefine, -2, "Bunch-Kauffman: Erorr at refine solution: -2"},
      {mtSymmetric, false, sCond, -2, "Bunch-Kauffman: Erorr at condition number estimate: -2"},
      {mtSymmetric, true, fNeg, -4, "-4parameter is invalid!"},
      {mtSymmetric, true, fPos, 2, "Bunch Kauffman: singular at D(2,2) = 0"},
      {mtSymmetric, true, sSolve, -2, "Bunch-Kauffman: Erorr at solve:-2"},
      {mtSymmetric, true, sRefine, -2, "Bunch-Kauffman: Erorr at refine solution: -2"},
      {mtSymmetric, true, sCond, -2, "Bunch-Kauffman: Erorr at condition number estimate: -2"},
      {mtHermitian, true, fNeg, -4, "-4parameter is invalid!"},
      {mtHermitian, true, fPos, 1, "Bunch Kauffman: singular at D(1,1) = 0"},
      {mtHermitian, true, sSolve, -2, "Bunch-Kauffman: Erorr at solve: -2"},
      {mtHermitian, true, sRefine, -2, "Bunch-Kauffman: Erorr at refine solution: -2"},
      {mtHermitian, true, sCond, -2, "Bunch-Kauffman: Erorr at condition number estimate: -2"},
      {mtTriangle, false, sSolve, 2, "Triangle: Erorr at solve:2"},
      {mtTriangle, true, sRefine, -2, "Triangle: Erorr at refine solution: -2"},
      {mtTriangle, false, sCond, -2, "Triangle: Erorr at condition number estimate: -2"},
      {mtGeneral, false, fNeg, -4, "-4parameter is invalid!"},
      {mtGeneral, false, fPos, 3, "LU factorization: U(3,3) = 0 (singular)"},
      {mtGeneral, false, sSolve, -2, "LU solve: Erorr at solve: -2"},
      {mtGeneral, false, sRefine, -2, "LU: Erorr at refine solution: -2"},
      {mtGeneral, false, sCond, -2, "LU: Erorr at condition number estimate: -2"},
      {mtGeneral, true, fNeg, -4, "-4parameter is invalid!"},
      {mtGeneral, true, fPos, 3, "LU factorization: U(3,3) = 0 (singular)"},
      {mtGeneral, true, sSolve, -2, "LU: Erorr at solve:-2"},
      {mtGeneral, true, sRefine, -2, "LU: Erorr at refine solution: -2"},
      {mtGeneral, true, sCond, -2, "LU: Erorr at condition number estimate: -2"},
      {mtBandGeneral, false, fNeg, -4, "-4parameter is invalid!"},
      {mtBandGeneral, false, fPos, 5, "LU factorization: U(5,5) = 0 (singular)"},
      {mtBandGeneral, false, sSolve, -2, "Erorr at inverse: -2"},
      {mtBandGeneral, false, sRefine, -2, "Erorr at refine solution: -2"},
      {mtBandGeneral, false, sCond, -2, "Band general: Erorr at condition number estimate: -2"},
      {mtBandGeneral, true, fNeg, -4, "-4 parameter is invalid!"},
      {mtBandGeneral, true, fPos, 5, "LU factorization: U(5,5) = 0 (singular)"},
      {mtBandGeneral, true, sSolve, -2, "Erorr at solve: -2"},
      {mtBandGeneral, true, sRefine, -2, "Erorr at refine solution: -2"},
      {mtBandGeneral, true, sCond, -2, "Erorr at condition number estimate: -2"},
  };
  for (const Row& r : rows) {
    // Solve[r.cplx] picks the kind's real or complex set of patterns.
    const auto& t = lapack::KindEntry(r.kind).Solve[r.cplx];
    const std::string_view pattern[] = {t.FactorNeg, t.FactorPos, t.Solve, t.Refine, t.Condition};
    // StepText fills the pattern with INFO, and the expected strings keep each pattern's exact
    // spacing.
    EXPECT_EQ(lapack::StepText(pattern[r.step], r.info), r.text)
        << lapack::KindEntry(r.kind).Name << (r.cplx ? " complex" : " real");
  }

  // Inverse entries hold three patterns: negative INFO from the factorization, positive INFO from
  // it, and the inverse step.
  enum InvStep { iNeg, iPos, iInv };
  struct InvRow {
    TQrmType kind;
    bool cplx;
    InvStep step;
    int info;
    const char* text;
  };
  const InvRow inv[] = {
      {mtSymPosDef, false, iNeg, -2, "-2 parameter is invalid!"},
      {mtHermPosDef, false, iPos, 2, "Cholesky: leading minor of order 2is not positive definite"},
      {mtSymPosDef, false, iInv, 1, "Erorr at inverse: 1"},
      {mtHermPosDef, true, iNeg, -2, "-2 parameter is invalid!"},
      {mtSymPosDef, true, iPos, 2, "Cholesky: leading minor of order 2is not positive definite"},
      {mtHermPosDef, true, iInv, 1, "Cholesky: Erorr at inverse: 1"},
      {mtSymmetric, false, iNeg, -2, "-2parameter is invalid!"},
      {mtSymmetric, false, iPos, 2, "Bunch Kauffman: singular at D(2,2) = 0"},
      {mtSymmetric, false, iInv, 2, "Bunch-Kauffman: Erorr at inverse:2"},
      {mtSymmetric, true, iInv, 2, "Bunch-Kauffman: Erorr at inverse: 2"},
      {mtHermitian, true, iNeg, -2, "-2parameter is invalid!"},
      {mtHermitian, true, iPos, 2, "Factorization: U(2,2) = 0 (singular)"},
      {mtHermitian, true, iInv, 2, "Factorization: Erorr at inverse: 2"},
      {mtTriangle, false, iInv, 3, "Triangle: Erorr at inverse:3"},
      {mtTriangle, true, iInv, 3, "Triangle: Erorr at inverse:3"},
      {mtGeneral, false, iNeg, -2, "-2parameter is invalid!"},
      {mtGeneral, false, iPos, 3, "LU factorization: U(3,3) = 0 (singular)"},
      {mtGeneral, false, iInv, 3, "LU factorization: Erorr at inverse: 3"},
      {mtGeneral, true, iPos, 3, "LU factorization: U(3,3) = 0 (singular)"},
      {mtGeneral, true, iInv, 3, "Factorization: Erorr at inverse: 3"},
  };
  for (const InvRow& r : inv) {
    const auto& t = lapack::KindEntry(r.kind).Inverse[r.cplx];
    const std::string_view pattern[] = {t.FactorNeg, t.FactorPos, t.Inverse};
    EXPECT_EQ(lapack::StepText(pattern[r.step], r.info), r.text)
        << lapack::KindEntry(r.kind).Name << (r.cplx ? " complex" : " real");
  }
}

// ---------------------------------------------------------------------------
// Inverse

// The inverse of the represented matrix, read from the named triangle of the
// result (mirrored as the kind says).
Dense Represented(const TQrm& q, TQrmType kind) {
  // Starts from the stored values and overwrites every slot outside the named triangle.
  Dense d = Load(q);
  const int n = d.rows;
  // A general result is used in full.
  if (kind == mtGeneral) return d;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // The upper form keeps j >= i and the lower form keeps j <= i.
      const bool used = q.TriangleForm() == tfUpper ? j >= i : j <= i;
      if (used) continue;
      if (kind == mtTriangle) {
        // A triangular inverse has zeros outside its triangle.
        d(i, j) = 0.0;
      } else {
        const C m = d(j, i);
        // Symmetric and real kinds mirror plainly, while complex Hermitian kinds mirror the
        // conjugate; a stored 1+i at (0, 1) reads as 1-i at (1, 0).
        d(i, j) = kind == mtSymmetric || !d.cplx ? m : std::conj(m);
      }
    }
  // The Hermitian kinds keep only the real part of their diagonal.
  if (d.cplx && kind != mtSymmetric && kind != mtTriangle)
    for (int i = 0; i < n; ++i) d(i, i) = d(i, i).real();
  // A unit diagonal is implied, so d's diagonal is set to 1 whatever q stores there.
  if (q.TriangleUnit())
    for (int i = 0; i < n; ++i) d(i, i) = 1.0;
  return d;
}

TEST(QrmSolve, InvEveryKindWritesOnlyTheNamedTriangle) {
  struct Case {
    TQrmType kind;
    Dense a;
  };
  const Case cases[] = {
      {mtSymPosDef, RealSpd()},  {mtSymmetric, RealSym()}, {mtHermPosDef, RealSpd()},
      {mtHermitian, RealSym()},  {mtTriangle, RealTriU()}, {mtGeneral, RealGen()},
      {mtSymPosDef, CplxHpd()},  {mtSymmetric, CplxSym()}, {mtHermPosDef, CplxHpd()},
      {mtHermitian, CplxHerm()}, {mtTriangle, CplxTriU()}, {mtGeneral, CplxGen()}};
  for (const Case& c : cases) {
    for (TTriangleForm tf : {tfUpper, tfLower}) {
      for (bool unit : {false, true}) {
        // Only the triangle kind has a variant with a unit diagonal.
        if (unit && c.kind != mtTriangle) continue;
        SCOPED_TRACE(std::string(lapack::KindEntry(c.kind).Name) + (c.a.cplx ? " complex" : "") +
                     (tf == tfUpper ? " upper" : " lower") + (unit ? " unit" : ""));
        Dense a = c.kind == mtTriangle && tf == tfLower ? Transposed(c.a) : c.a;
        if (unit)
          for (int i = 0; i < 4; ++i) a(i, i) = 1.0;
        TQrm q;
        const bool herm = a.cplx && c.kind != mtSymmetric && c.kind != mtTriangle;
        if (c.kind == mtGeneral) {
          Store(a, q);
        } else {
          StoreTriangle(a, tf,
                        herm && c.kind != mtSymPosDef && c.kind != mtHermPosDef ? true : herm, unit,
                        q);
        }
        // The snapshot is taken before Inv, so the NaN placed outside the storage can be compared
        // afterwards.
        const Dense before = Load(q);
        q.Inv(c.kind);
        ASSERT_EQ(q.LapackInfo(), 0) << q.ErrorText();
        // The inverse, read as the kind describes it, times A must give the identity within 1e-13.
        EXPECT_LT(MaxDiff(Product(Represented(q, c.kind), a), testing::Identity(4, a.cplx)), 1e-13);
        // The other triangle (and a unit diagonal) keeps its NaN bits.
        const Dense after = Load(q);
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) {
            const C v = before(i, j);
            // Every slot that held NaN before must still hold NaN, which shows that Inv wrote
            // nothing outside the named triangle or onto a unit diagonal.
            if (std::isnan(v.real())) {
              EXPECT_TRUE(std::isnan(after(i, j).real())) << i << j;
            }
          }
      }
    }
  }
}

TEST(QrmSolve, InvFailuresAreRecordedNotRaised) {
  TQrm q;
  q.SetIt(3, 3, false, {1, 0, 0, 0, 1, 0, 1, 1, 0});
  // Unlike LUSolve, Inv does not raise on a singular factor; it records a positive LapackInfo and
  // an ErrorText.
  EXPECT_NO_THROW(q.Inv(mtGeneral));
  EXPECT_GT(q.LapackInfo(), 0);
  // rfind from position 0 tests that ErrorText starts with the prefix.
  EXPECT_EQ(q.ErrorText().rfind("LU factorization: U(", 0), 0u) << q.ErrorText();
  Store(RealSym(), q);
  q.Inv(mtSymPosDef);
  EXPECT_EQ(q.ErrorText(), "Cholesky: leading minor of order 2is not positive definite");
  TQrm t;
  // [[1, 5], [0, 0]] has a zero second diagonal entry, so the triangular inverse reports 2.
  t.SetIt(2, 2, false, {1, 5, 0, 0});
  t.Inv(mtTriangle);
  EXPECT_EQ(t.ErrorText(), "Triangle: Erorr at inverse:2");
  // Refusals raise.
  EXPECT_EQ(ErrorMessage([&] { q.Inv(mtBandGeneral); }), "QrmType not supported");
  TQrm wide;
  wide.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(ErrorMessage([&] { wide.Inv(mtGeneral); }), "Quadratic = False");
  // A successful inverse clears the text.
  Store(RealGen(), q);
  q.Inv(mtGeneral);
  EXPECT_EQ(q.ErrorText(), "");
}

TEST(QrmSolve, InvOfUpperTriangleAndUnitDiagonal) {
  // [[2, 1], [0, 4]]⁻¹ = [[1/2, -1/8], [0, 1/4]]; with a unit diagonal
  // [[1, 1], [0, 1]]⁻¹ = [[1, -1], [0, 1]] and the stored diagonal untouched.
  TQrm t;
  t.SetIt(2, 2, false, {2, 1, 0, 4});
  t.SetTriangleForm(tfUpper);
  t.Inv(mtTriangle);
  EXPECT_EQ(testing::Doubles(t), (std::vector<double>{0.5, -0.125, 0, 0.25}));
  t.SetIt(2, 2, false, {7, 1, 0, 9});
  t.SetTriangleUnit(true);
  t.Inv(mtTriangle);
  // The off-diagonal 1 becomes -1, while the stored 7 and 9 stay as they were.
  EXPECT_EQ(testing::Doubles(t), (std::vector<double>{7, -1, 0, 9}));
}

// ---------------------------------------------------------------------------
// Norms

TEST(QrmSolve, Norms) {
  TQrm q;
  q.SetIt(2, 2, false, {1, -2, 3, 4});
  // For [[1, -2], [3, 4]] the column sums of magnitudes are 4 and 6 and the row sums are 3 and 7.
  EXPECT_EQ(q.Norm1(), 6.0);
  EXPECT_EQ(q.NormInf(), 7.0);
  // For [[3+4i, i], [0, 1]] the columns sum to 5 and 2 and the rows to 6 and 1.
  q.SetIt(2, 2, true, {3, 4, 0, 1, 0, 0, 1, 0});  // |3 + 4i| = 5
  EXPECT_EQ(q.Norm1(), 5.0);
  EXPECT_EQ(q.NormInf(), 6.0);
  TQrm e;
  // An empty matrix has no norm and reports NaN.
  EXPECT_TRUE(std::isnan(e.Norm1()));
  EXPECT_TRUE(std::isnan(e.NormInf()));
  // A NaN element makes the norm NaN, whichever column or row holds it.
  q.SetIt(2, 2, false, {NaN, 1, 1, 100});
  EXPECT_TRUE(std::isnan(q.Norm1()));
  EXPECT_TRUE(std::isnan(q.NormInf()));
  // Compensated sums: 1 + 1e-16 + ... adds up where a plain sum would not.
  q.Size(1001, 1, false);
  q.SetVal(1e-16);
  q(0, 0) = 1.0;
  EXPECT_EQ(q.Norm1(), 1.0 + 1e-13);
  // The same along a row, the 1 at every position of a stretch of eight.
  for (int k = 0; k < 9; ++k) {
    q.Size(1, 1001, false);
    q.SetVal(1e-16);
    q(0, k) = 1.0;
    EXPECT_EQ(q.NormInf(), 1.0 + 1e-13) << k;
  }
  // The same down each column of 19 (the column sums run in vector lanes and
  // a remainder): only column k holds 1 + 1000 * 1e-16, the others zeros.
  for (int k = 0; k < 19; ++k) {
    q.Size(1001, 19, false);
    q.SetVal(0.0);
    for (int i = 0; i < 1001; ++i) q(i, k) = i == 0 ? 1.0 : 1e-16;
    EXPECT_EQ(q.Norm1(), 1.0 + 1e-13) << k;
  }
  // An infinite element makes the norm infinite, not NaN.
  q.SetIt(2, 9, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1, 1, INF, 1, 1, 1, 1});
  EXPECT_EQ(q.NormInf(), INF);
  EXPECT_EQ(q.Norm1(), INF);
  // The same position holding NaN makes both norms NaN.
  q.SetIt(2, 9, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1, 1, NaN, 1, 1, 1, 1});
  EXPECT_TRUE(std::isnan(q.NormInf()));
  EXPECT_TRUE(std::isnan(q.Norm1()));
}

}  // namespace
}  // namespace orb

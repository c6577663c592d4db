// Matrix products. References: a naive triple loop over std::complex<double>
// (LinalgTestUtil.h) on small-integer matrices, where every product is exact;
// a symmetric, Hermitian or triangular operand holds NaN wherever its kind
// says BLAS must not look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LinalgTestUtil.h"
#include "QrmTestUtil.h"
#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using testing::Applied;
using testing::C;
using testing::Dense;
using testing::ErrorMessage;
using testing::Load;
using testing::MaxDiff;
using testing::Product;
using testing::Sample;
using testing::Store;
using testing::StoreTriangle;

// Each operand is tried with all three operations.
const TQrmOperation kOps[] = {opNone, opTrans, opHerm};

// Shape of Q such that op(Q) is rows x cols.
Dense SampleFor(TQrmOperation op, int rows, int cols, bool cplx, int seed) {
  // A transposing op swaps the stored shape: opTrans with rows 3 and cols 4 samples a 4x3 matrix,
  // whose transpose is 3x4.
  return op == opNone ? Sample(rows, cols, cplx, seed) : Sample(cols, rows, cplx, seed);
}

// For all nine pairs op(A) is 3x4 and op(B) is 4x2, so C comes out 3x2; small integers keep every
// product exact, hence the zero tolerance.
TEST(QrmProducts, GeneralRouteEveryOperationPair) {
  for (bool cplx : {false, true})
    for (TQrmOperation op1 : kOps)
      for (TQrmOperation op2 : kOps) {
        SCOPED_TRACE(std::string(cplx ? "complex" : "real") + " ops " + std::to_string(op1) +
                     std::to_string(op2));
        const Dense a = SampleFor(op1, 3, 4, cplx, 1), b = SampleFor(op2, 4, 2, cplx, 2);
        TQrm qa, qb, c;
        Store(a, qa);
        Store(b, qb);
        c.Mul(qa, qb, op1, op2);
        // A real matrix has no conjugate: opHerm is opTrans.
        EXPECT_EQ(MaxDiff(Load(c), Product(Applied(a, op1), Applied(b, op2))), 0.0);
      }
}

// The represented symmetric (Hermitian) matrix of a sample.
Dense SymmetricSample(int n, bool cplx, bool herm, int seed) {
  // Copies the upper triangle into the lower one, conjugated when herm, and drops the imaginary
  // part of a Hermitian diagonal, so s equals its transpose or conjugate transpose.
  Dense s = Sample(n, n, cplx, seed);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < i; ++j) s(i, j) = herm ? std::conj(s(j, i)) : s(j, i);
    if (herm) s(i, i) = s(i, i).real();
  }
  return s;
}

// The same 4x4 s is multiplied with a general matrix whose op is 4x3 when s comes first (result
// 4x3) and 2x4 when it comes second (result 2x4), for each kind, stored triangle, side and op
// pair.
TEST(QrmProducts, SymmetricAndHermitianRoutesReadOnlyTheNamedTriangle) {
  struct Kind {
    TQrmType type;
    bool cplx, herm;
  };
  // Real: every symmetric and Hermitian kind is symmetric. Complex: the
  // symmetric pair takes ZSYMM, the Hermitian pair ZHEMM.
  const Kind kinds[] = {{mtSymPosDef, false, false},  {mtSymmetric, false, false},
                        {mtHermPosDef, false, false}, {mtHermitian, false, false},
                        {mtSymPosDef, true, false},   {mtSymmetric, true, false},
                        {mtHermPosDef, true, true},   {mtHermitian, true, true}};
  for (const Kind& k : kinds)
    for (TTriangleForm tf : {tfUpper, tfLower})
      for (bool first : {true, false})
        for (TQrmOperation opS : kOps)
          for (TQrmOperation opG : kOps) {
            SCOPED_TRACE(std::to_string(k.type) + (k.cplx ? " complex" : " real") +
                         (tf == tfUpper ? " upper" : " lower") + (first ? " first" : " second") +
                         " ops " + std::to_string(opS) + std::to_string(opG));
            const Dense s = SymmetricSample(4, k.cplx, k.herm, 3);
            const Dense g =
                first ? SampleFor(opG, 4, 3, k.cplx, 4) : SampleFor(opG, 2, 4, k.cplx, 4);
            TQrm qs, qg, c;
            StoreTriangle(s, tf, k.herm, false, qs);
            Store(g, qg);
            Dense expected;
            if (first) {
              c.Mul(qs, qg, k.type, mtGeneral, opS, opG);
              expected = Product(Applied(s, opS), Applied(g, opG));
            } else {
              c.Mul(qg, qs, mtGeneral, k.type, opG, opS);
              expected = Product(Applied(g, opG), Applied(s, opS));
            }
            EXPECT_EQ(MaxDiff(Load(c), expected), 0.0);
          }
}

// The reference t is made equal to the triangular matrix the operand represents, so Product with t
// is what the triangular route must return for every side, op and diagonal.
TEST(QrmProducts, TriangularRouteEverySideOperationAndDiagonal) {
  for (bool cplx : {false, true})
    for (TTriangleForm tf : {tfUpper, tfLower})
      for (bool unit : {false, true})
        for (bool first : {true, false})
          for (TQrmOperation opT : kOps)
            for (TQrmOperation opG : kOps) {
              SCOPED_TRACE(std::string(cplx ? "complex" : "real") +
                           (tf == tfUpper ? " upper" : " lower") + (unit ? " unit" : "") +
                           (first ? " first" : " second") + " ops " + std::to_string(opT) +
                           std::to_string(opG));
              Dense t = Sample(4, 4, cplx, 5);
              for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 4; ++j) {
                  // For tfUpper the entries with j < i lie below the diagonal and are cleared; for
                  // tfLower the entries with j > i are cleared.
                  if (tf == tfUpper ? j < i : j > i) t(i, j) = 0.0;
                  // A unit operand's stored diagonal is not to be read, so the reference uses 1
                  // whatever Sample put there.
                  if (i == j && unit) t(i, j) = 1.0;
                }
              const Dense g = first ? SampleFor(opG, 4, 3, cplx, 6) : SampleFor(opG, 2, 4, cplx, 6);
              TQrm qt, qg, c;
              StoreTriangle(t, tf, false, unit, qt);
              Store(g, qg);
              Dense expected;
              if (first) {
                c.Mul(qt, qg, mtTriangle, mtGeneral, opT, opG);
                expected = Product(Applied(t, opT), Applied(g, opG));
              } else {
                c.Mul(qg, qt, mtGeneral, mtTriangle, opG, opT);
                expected = Product(Applied(g, opG), Applied(t, opT));
              }
              EXPECT_EQ(MaxDiff(Load(c), expected), 0.0);
            }
}

// Each message names the dimensions compared after the ops are applied: A is 3x2, so with opTrans
// its 3 rows are the inner size, matching B's 3 rows and giving a 2x4 result.
TEST(QrmProducts, ShapesAndMessages) {
  for (bool cplx : {false, true}) {
    TQrm a, b, c;
    Store(Sample(3, 2, cplx, 1), a);
    Store(Sample(3, 4, cplx, 2), b);
    c.Mul(a, b, opTrans, opNone);
    EXPECT_EQ(c.Rows(), 2);
    EXPECT_EQ(c.Cols(), 4);
    Store(Sample(2, 4, cplx, 2), b);
    // B is now 2x4: A's 3 rows meet B's 2 rows.
    EXPECT_EQ(ErrorMessage([&] { c.Mul(a, b, opTrans, opNone); }), "Qrm1.Rows <> Qrm2.Rows");
    Store(Sample(2, 3, cplx, 1), a);
    Store(Sample(4, 3, cplx, 2), b);
    c.Mul(a, b, opNone, opTrans);
    EXPECT_EQ(c.Rows(), 2);
    EXPECT_EQ(c.Cols(), 4);
    // A is 2x3 and B is 4x3: plain ops need A.Cols 3 = B.Rows 4, and both transposed need A.Rows 2
    // = B.Cols 3.
    EXPECT_EQ(ErrorMessage([&] { c.Mul(a, b, opNone, opNone); }), "Qrm1.Cols <> Qrm2.Rows");
    EXPECT_EQ(ErrorMessage([&] { c.Mul(a, b, opTrans, opTrans); }), "Qrm1.Rows <> Qrm2.Cols");
    Store(Sample(2, 4, cplx, 2), b);
    // With B 2x4 transposed, A.Cols 3 is compared with B.Cols 4.
    EXPECT_EQ(ErrorMessage([&] { c.Mul(a, b, opNone, opTrans); }), "Qrm1.Cols <> Qrm2.Cols");
  }
  TQrm r, z, c;
  Store(Sample(2, 3, false, 1), r);
  Store(Sample(3, 2, true, 1), z);
  EXPECT_EQ(ErrorMessage([&] { c.Mul(r, z); }), "Qrm1.Complex <> Qrm2.Complex");
  // Self as an operand would be read after Size reallocated it: refused even
  // without ConditionCheck.
  c.SetConditionCheck(false);
  Store(Sample(2, 2, false, 1), c);
  EXPECT_EQ(ErrorMessage([&] { c.Mul(c, r); }), "(Self = Qrm1) or (Self = Qrm2)");

  // A symmetric or triangular operand must be square.
  TQrm s;
  Store(Sample(2, 3, false, 1), s);
  Store(Sample(3, 3, false, 1), r);
  EXPECT_EQ(ErrorMessage([&] { c.Mul(s, r, mtSymmetric, mtGeneral, opNone, opNone); }),
            "Qrm1.Symmetric and not Qrm1.Quadratic");
  EXPECT_EQ(ErrorMessage([&] { c.Mul(r, s, mtGeneral, mtTriangle, opNone, opNone); }),
            "Qrm2.Triangle and not Qrm2.Quadratic");
  Store(Sample(2, 3, true, 1), s);
  // s is 2x3, so s·sᵀ would be 2x2 and fit, yet a Hermitian operand must still be square.
  EXPECT_EQ(ErrorMessage([&] { c.Mul(s, s, mtHermitian, mtGeneral, opNone, opTrans); }),
            "Qrm1.Hermitian and not Qrm1.Quadratic");
  Store(SymmetricSample(3, true, true, 1), s);
  Store(Sample(3, 3, true, 2), z);
  // A 3x3 Hermitian sample passes every check.
  EXPECT_NO_THROW(c.Mul(s, z, mtHermitian, mtGeneral, opNone, opNone));
}

// A 0x0 operand leaves a 0x0 result and does not use up Alpha and Beta; the next non-empty product
// applies them and then sets them back to 1 and 0.
TEST(QrmProducts, EmptyOperandAndScaleFactors) {
  TQrm a, b, e, c;
  Store(Sample(2, 3, false, 1), a);
  Store(Sample(3, 2, false, 2), b);
  c.SetAlpha({2, 0});
  c.SetBeta({0.5, 0});
  c.Mul(a, e);
  EXPECT_EQ(c.Rows(), 0);
  EXPECT_EQ(c.Cols(), 0);
  EXPECT_EQ(c.Alpha().re, 2.0);  // left alone
  EXPECT_EQ(c.Beta().re, 0.5);

  // C := Alpha·A·B + Beta·C, then back to plain products.
  const Dense prev = Sample(2, 2, false, 7);
  Store(prev, c);
  c.Mul(a, b);
  Dense expected = Product(Sample(2, 3, false, 1), Sample(3, 2, false, 2));
  for (std::size_t k = 0; k < expected.a.size(); ++k)
    expected.a[k] = 2.0 * expected.a[k] + 0.5 * prev.a[k];
  EXPECT_EQ(MaxDiff(Load(c), expected), 0.0);
  EXPECT_EQ(c.Alpha().re, 1.0);
  EXPECT_EQ(c.Beta().re, 0.0);

  // With Beta = 0 the previous contents are never read, NaN included.
  c.SetVal(NaN);
  c.Mul(a, b);
  EXPECT_EQ(MaxDiff(Load(c), Product(Sample(2, 3, false, 1), Sample(3, 2, false, 2))), 0.0);

  // A complex Alpha scales the complex product.
  TQrm za, zb, zc;
  Store(Sample(2, 2, true, 1), za);
  Store(Sample(2, 2, true, 2), zb);
  zc.SetAlpha({0, 1});
  zc.Mul(za, zb);
  Dense ze = Product(Sample(2, 2, true, 1), Sample(2, 2, true, 2));
  // Multiplying by i maps each entry (a, b) to (−b, a), so the reference stays exact.
  for (C& v : ze.a) v *= C(0, 1);
  EXPECT_EQ(MaxDiff(Load(zc), ze), 0.0);
}

// Mul is told mtSymmetric and tfLower for qt, but with AutoQrmType set the declared kind and
// triangle are overridden and qt's TriangleForm is rewritten to tfUpper.
TEST(QrmProducts, AutoQrmTypeTakesTheDetectedRoute) {
  // An upper triangular operand detected as such: its lower triangle is 0,
  // and the product is the same by any route; TriangleForm is set.
  Dense t = Sample(3, 3, false, 1);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < i; ++j) t(i, j) = 0.0;
  TQrm qt, qg, c;
  Store(t, qt);
  qt.SetTriangleForm(tfLower);
  qt.SetAutoQrmType(true);
  Store(Sample(3, 2, false, 2), qg);
  c.Mul(qt, qg, mtSymmetric, mtGeneral, opNone, opNone);
  EXPECT_EQ(qt.TriangleForm(), tfUpper);
  EXPECT_EQ(MaxDiff(Load(c), Product(t, Sample(3, 2, false, 2))), 0.0);
}

// ---------------------------------------------------------------------------
// Matrix-vector products

std::vector<C> SampleVec(int n, bool cplx, int seed) {
  // Real parts (3i + seed) mod 5 − 2 lie in −2..2 and imaginary parts (i + seed) mod 3 − 1 in
  // −1..1; for seed 2, element 0 is (0, 1).
  std::vector<C> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    v[std::size_t(i)] = C((3 * i + seed) % 5 - 2, cplx ? (i + seed) % 3 - 1 : 0);
  return v;
}

// Each kind times a vector of length a.cols, real and complex, with both triangles; a unit
// diagonal only applies to the triangular kind, so the other kinds skip it.
TEST(QrmProducts, MatrixVectorEveryKind) {
  for (bool cplx : {false, true})
    for (TQrmType kind :
         {mtSymPosDef, mtSymmetric, mtHermPosDef, mtHermitian, mtTriangle, mtGeneral})
      for (TTriangleForm tf : {tfUpper, tfLower})
        for (bool unit : {false, true}) {
          if (unit && kind != mtTriangle) continue;
          SCOPED_TRACE(std::to_string(kind) + (cplx ? " complex" : " real") +
                       (tf == tfUpper ? " upper" : " lower") + (unit ? " unit" : ""));
          // Only a complex Hermitian kind needs a conjugated mirror; a real one is stored as plain
          // symmetric.
          const bool herm = cplx && (kind == mtHermPosDef || kind == mtHermitian);
          Dense a;
          TQrm q;
          if (kind == mtGeneral) {
            a = Sample(3, 4, cplx, 1);
            Store(a, q);
          } else if (kind == mtTriangle) {
            a = Sample(4, 4, cplx, 1);
            for (int i = 0; i < 4; ++i)
              for (int j = 0; j < 4; ++j) {
                if (tf == tfUpper ? j < i : j > i) a(i, j) = 0.0;
                if (i == j && unit) a(i, j) = 1.0;
              }
            StoreTriangle(a, tf, false, unit, q);
          } else {
            a = SymmetricSample(4, cplx, herm, 1);
            StoreTriangle(a, tf, herm, false, q);
          }
          const std::vector<C> x = SampleVec(a.cols, cplx, 2);
          TVec v, y;
          Store(x, cplx, v);
          y.TensorProd(q, v, kind);
          EXPECT_EQ(MaxDiff(Load(y), Product(a, x)), 0.0);
          // Self may be the vector.
          v.TensorProd(q, v, kind);
          EXPECT_EQ(MaxDiff(Load(v), Product(a, x)), 0.0);
        }
}

// y takes the length of Q's rows, 2; every mismatch of length, kind or QrmType is refused with a
// message.
TEST(QrmProducts, MatrixVectorShapesScaleAndMessages) {
  TQrm q;
  Store(Sample(2, 3, false, 1), q);
  TVec v, y;
  v.SetIt(false, {1, 2, 3});
  y.TensorProd(q, v, mtGeneral);
  EXPECT_EQ(y.Length(), 2);
  v.SetIt(false, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { y.TensorProd(q, v, mtGeneral); }), "Length <> Qrm.Cols");
  v.SetIt(true, {1, 0, 2, 0, 3, 0});
  EXPECT_EQ(ErrorMessage([&] { y.TensorProd(q, v, mtGeneral); }), "Complex <> Qrm.Complex");
  v.SetIt(false, {1, 2, 3});
  EXPECT_EQ(ErrorMessage([&] { y.TensorProd(q, v, mtBandGeneral); }), "QrmType not supported");
  EXPECT_EQ(ErrorMessage([&] { y.TensorProd(q, v, mtSymmetric); }),
            "Qrm.Symmetric and not Qrm.Quadratic");
  // y := Alpha·Q·v + Beta·y, then plain again; also for the triangular kind.
  y.SetIt(false, {10, 20});
  y.SetAlpha({2, 0});
  y.SetBeta({1, 0});
  // y := 2·Q·v + 1·y with y = (10, 20); afterwards Alpha and Beta return to 1 and 0.
  y.TensorProd(q, v, mtGeneral);
  const std::vector<C> qv = Product(Sample(2, 3, false, 1), std::vector<C>{1, 2, 3});
  EXPECT_EQ(y[0], 2 * qv[0].real() + 10);
  EXPECT_EQ(y[1], 2 * qv[1].real() + 20);
  EXPECT_EQ(y.Alpha().re, 1.0);
  EXPECT_EQ(y.Beta().re, 0.0);
  TQrm t;
  t.SetIt(2, 2, false, {1, 2, 0, 3});
  v.SetIt(false, {1, 1});
  y.SetAlpha({-1, 0});
  // Beta is back at 0, so y's old values drop out; t read row by row as the upper triangle [[1,
  // 2], [0, 3]] gives Q·v = (3, 3), and −1·(3, 3) = (−3, −3).
  y.TensorProd(t, v, mtTriangle);
  EXPECT_EQ(y[0], -3.0);
  EXPECT_EQ(y[1], -3.0);
  // Empty operands give an empty vector of Vec's kind.
  TQrm e;
  e.Size(0, 0, true);
  TVec ev;
  ev.SetIt(true, {});
  // With both operands empty, y becomes a complex vector of length 0 instead of keeping its real
  // kind.
  y.TensorProd(e, ev, mtGeneral);
  EXPECT_EQ(y.Length(), 0);
  EXPECT_TRUE(y.Complex());
}

// ---------------------------------------------------------------------------
// Outer products and rank-1 updates

TEST(QrmProducts, OuterProductMixesKinds) {
  TVec x, y;
  x.SetIt(false, {1, 2});
  y.SetIt(true, {0, 1});  // i
  TQrm q;
  // With a false third argument a new matrix is built, and a true fourth one conjugates Vec2: x =
  // (1, 2) times the single element i gives a 2x1 complex result, 1·conj(i) = −i and 2·conj(i) =
  // −2i.
  q.TensorProd(x, y, false, true);
  ASSERT_TRUE(q.Complex());
  ASSERT_EQ(q.Rows(), 2);
  ASSERT_EQ(q.Cols(), 1);
  EXPECT_EQ(testing::Load(q)(0, 0), C(0, -1));
  EXPECT_EQ(testing::Load(q)(1, 0), C(0, -2));
  // y·xᵀ is 1x2, with i·2 = 2i at (0, 1).
  q.TensorProd(y, x, false, false);
  EXPECT_EQ(testing::Load(q)(0, 1), C(0, 2));
  x.SetIt(false, {1, 2, 3});
  y.SetIt(false, {4, 5});
  // A 3x2 real result read row by row: (1, 2, 3) times (4, 5).
  q.TensorProd(x, y, false, false);
  EXPECT_EQ(testing::Doubles(q), (std::vector<double>{4, 5, 8, 10, 12, 15}));
}

TEST(QrmProducts, RankOneUpdates) {
  // Real: Q + Alpha·x·yᵀ.
  TQrm q;
  q.SetIt(2, 2, false, {1, 1, 1, 1});
  TVec x, y;
  x.SetIt(false, {1, 2});
  y.SetIt(false, {3, 4});
  q.SetAlpha({2, 0});
  // Ones plus 2·x·yᵀ with x = (1, 2) and y = (3, 4): 1 + 2·3 = 7, 1 + 2·4 = 9, 1 + 2·6 = 13, 1 +
  // 2·8 = 17; Alpha then returns to 1.
  q.TensorProd(x, y, true, false);
  EXPECT_EQ(testing::Doubles(q), (std::vector<double>{7, 9, 13, 17}));
  EXPECT_EQ(q.Alpha().re, 1.0);
  // Complex: GERU plain, GERC with Vec2 conjugated.
  const std::vector<C> cx = {C(1, 1), C(0, 2)}, cy = {C(2, -1), C(1, 3), C(0, 1)};
  for (bool conj : {false, true}) {
    Dense base = Sample(2, 3, true, 4);
    TQrm z;
    Store(base, z);
    TVec vx, vy;
    Store(cx, true, vx);
    Store(cy, true, vy);
    // With conj false x·yᵀ is added and with true x·yᴴ; the reference below builds the same sum
    // from base with the same flag.
    z.TensorProd(vx, vy, true, conj);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 3; ++j)
        base(i, j) +=
            cx[std::size_t(i)] * (conj ? std::conj(cy[std::size_t(j)]) : cy[std::size_t(j)]);
    EXPECT_EQ(MaxDiff(Load(z), base), 0.0) << conj;
  }
  // Checks guard memory, so they hold without ConditionCheck.
  q.SetConditionCheck(false);
  TVec c2;
  c2.SetIt(true, {1, 0, 2, 0});
  EXPECT_EQ(ErrorMessage([&] { q.TensorProd(x, c2, true, false); }),
            "Vec1.Complex <> Vec2.Complex");
  TVec x3;
  x3.SetIt(false, {1, 2, 3});
  // x3 has 3 elements against q's 2 rows, and in the next call against its 2 columns.
  EXPECT_EQ(ErrorMessage([&] { q.TensorProd(x3, y, true, false); }), "Vec1.Length <> FRows");
  EXPECT_EQ(ErrorMessage([&] { q.TensorProd(x, x3, true, false); }), "Vec1.Length <> FCols");
  // Both vectors are complex but q is real.
  EXPECT_EQ(ErrorMessage([&] { q.TensorProd(c2, c2, true, false); }), "Vec1.Complex <> Complex");
}

}  // namespace
}  // namespace orb

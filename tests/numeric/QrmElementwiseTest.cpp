/*
 * Tests TQrm's element-wise operations: splitting and joining complex parts, widening a real
 * matrix to complex, adding and subtracting with factors, element-wise product, squares, roots,
 * scaling, sign, logarithm, offset and reciprocal. Results are read back as flat lists of doubles,
 * in which a complex element is an adjacent (re, im) pair. Each check compares the exact message
 * text that an argument check raises, including whether a matrix may be its own operand.
 * SetConditionCheck(false) drops some checks but not those that guard memory.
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

// The statistics routines' reciprocal threshold: the double with the bits
// 0x0004000000000001.
const double kThreshold = 5.56268464626801e-309;

TEST(QrmComplexParts, RealImagMagAndRealToCplx) {
  TQrm z, r;
  z.SetIt(1, 2, true, {3, 4, -1, -1});  // [[3+4j, -1-1j]]
  r.RealPart(z);
  EXPECT_FALSE(r.Complex());
  EXPECT_EQ(Doubles(r), (V{3, -1}));  // np.real
  r.ImagPart(z);
  EXPECT_EQ(Doubles(r), (V{4, -1}));  // np.imag
  r.Mag(z);
  // |3+4j| = 5 and |-1-1j| = sqrt(2).
  EXPECT_EQ(Doubles(r), (V{5, 1.4142135623730951}));  // np.abs
  TQrm re, im, c;
  re.SetIt(2, 1, false, {1, 2});
  im.SetIt(2, 1, false, {3, 4});
  c.RealToCplx(re, im);
  EXPECT_TRUE(c.Complex());
  EXPECT_EQ(c.Rows(), 2);
  // Element 0 becomes 1+3j and element 1 becomes 2+4j.
  EXPECT_EQ(Doubles(c), (V{1, 3, 2, 4}));  // (re + 1j*im).view(float)
  r.RealPart(re);                          // a real matrix is copied
  EXPECT_EQ(Doubles(r), (V{1, 2}));
}

TEST(QrmComplexParts, Checks) {
  TQrm z, r, a, b;
  z.SetIt(1, 1, true, {1, 2});
  r.SetIt(1, 1, false, {1});
  a.SetIt(2, 1, false, {1, 2});
  b.SetIt(1, 2, false, {1, 2});
  EXPECT_EQ(ErrorMessage([&] { z.RealPart(z); }), "Qrm = Self");
  EXPECT_EQ(ErrorMessage([&] { a.ImagPart(r); }), "Qrm.Complex = False");
  EXPECT_EQ(ErrorMessage([&] { z.ImagPart(z); }), "Qrm = Self");
  EXPECT_EQ(ErrorMessage([&] { a.Mag(r); }), "Qrm.Complex = False");
  EXPECT_EQ(ErrorMessage([&] { z.Mag(z); }), "Qrm = Self");
  // A 2x1 against a 1x2 fails on rows, so rows are compared before columns.
  EXPECT_EQ(ErrorMessage([&] { z.RealToCplx(a, b); }), "ReQrm.Rows <> ImQrm.Rows");
  EXPECT_EQ(ErrorMessage([&] { z.RealToCplx(a, r); }), "ReQrm.Rows <> ImQrm.Rows");
  TQrm a2;
  a2.SetIt(2, 2, false, {1, 2, 3, 4});
  EXPECT_EQ(ErrorMessage([&] { z.RealToCplx(a, a2); }), "ReQrm.Cols <> ImQrm.Cols");
  EXPECT_EQ(ErrorMessage([&] { a2.RealToCplx(z, z); }), "ReQrm.Complex or ImQrm.Complex");
  EXPECT_EQ(ErrorMessage([&] { a.RealToCplx(a, a); }), "(ReQrm = Self) or (ImQrm = Self)");
}

TEST(QrmComplexParts, ExtendToComplexInPlaceAndIntoNewStorage) {
  // Numbered fills element (i, j) with 100*i + j, so (2, 1) holds 201.
  for (const int n : {3, 32}) {  // 9 elements stay in place; 32² complex need new storage
    for (const bool zeros : {true, false}) {
      TQrm q;
      Numbered(q, n, n, false);
      q.ExtendToComplex(zeros);
      ASSERT_TRUE(q.Complex());
      ASSERT_EQ(q.Cols(), n);
      bool ok = true;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
          const TCplx z = q.CValue(i, j);
          // With zeros false, the imaginary part copies the real part.
          ok &= z.re == 100.0 * i + j && z.im == (zeros ? 0.0 : z.re);
        }
      EXPECT_TRUE(ok) << n << " zeros " << zeros;
      EXPECT_TRUE(q.Quadratic());
    }
  }
  TQrm c;
  c.SetIt(1, 1, true, {1, 2});
  c.ExtendToComplex(true);
  EXPECT_EQ(Doubles(c), (V{1, 2})) << "a complex matrix is left alone";
}

TEST(QrmArithmetic, AddWithFactors) {
  TQrm a, q;
  a.SetIt(1, 2, false, {1, 2});
  q.SetIt(1, 2, false, {1, 1});
  a.Add(q);
  EXPECT_EQ(Doubles(a), (V{2, 3}));
  a.Add(q, 2, 0);  // a + 2*q
  EXPECT_EQ(Doubles(a), (V{4, 5}));
  // 5 is the imaginary factor; with it dropped, 4+1 and 5+1 give 5 and 6.
  a.Add(q, 1, 5);  // a real matrix ignores Im: q is added once
  EXPECT_EQ(Doubles(a), (V{5, 6}));
  TQrm c, cq;
  c.SetIt(1, 1, true, {1, 1});
  cq.SetIt(1, 1, true, {2, 3});
  c.Add(cq, 1, 5);  // (1+1j) + (1+5j)*(2+3j) = (1+1j) + (-13+13j)
  EXPECT_EQ(Doubles(c), (V{-12, 14}));
  c.Add(cq);
  // Adding cq with the default factor: -12+2 = -10 and 14+3 = 17.
  EXPECT_EQ(Doubles(c), (V{-10, 17}));
  TQrm e1, e2;
  e1.Add(e2, 3, 0);  // empty: nothing
  EXPECT_EQ(e1.Rows(), 0);
}

TEST(QrmArithmetic, AddChecks) {
  TQrm a, b, c, z;
  a.Size(2, 2, false);
  b.Size(2, 3, false);
  c.Size(3, 2, false);
  z.Size(2, 2, true);
  EXPECT_EQ(ErrorMessage([&] { a.Add(b); }), "Qrm.Cols <> Cols");
  EXPECT_EQ(ErrorMessage([&] { a.Add(c); }), "Qrm.Rows <> Rows");
  EXPECT_EQ(ErrorMessage([&] { a.Add(z, 2, 0); }), "Qrm.Complex <> Complex");
  EXPECT_EQ(ErrorMessage([&] { a.Add(a); }), "Qrm = Self");
  a.SetConditionCheck(false);
  // A real-complex mismatch is still rejected with checks off, because the storage sizes differ.
  EXPECT_EQ(ErrorMessage([&] { a.Add(z); }), "Qrm.Complex <> Complex") << "guards memory";
  a.SetVal(1);
  // With the check off, self-addition is allowed: 1 + 2*1 = 3 in every element.
  a.Add(a, 2, 0);  // a + 2*a without the check
  EXPECT_EQ(Doubles(a), V(4, 3.0));
}

TEST(QrmArithmetic, SubForms) {
  TQrm a, b, d;
  a.SetIt(1, 2, false, {5, 7});
  b.SetIt(1, 2, false, {1, 2});
  d.Sub(a, b);
  EXPECT_EQ(Doubles(d), (V{4, 5}));
  d.Sub(b);
  EXPECT_EQ(Doubles(d), (V{3, 3}));
  TQrm e, z, r3;
  z.Size(1, 2, true);
  r3.Size(1, 3, false);
  // The expected message ends with a space and must match exactly.
  EXPECT_EQ(ErrorMessage([&] { d.Sub(e, e); }), "Qrm1.Rows*Qrm1.Cols = 0 ");
  EXPECT_EQ(ErrorMessage([&] { d.Sub(a, r3); }), "Qrm1.Cols <> Qrm2.Cols");
  EXPECT_EQ(ErrorMessage([&] { d.Sub(a, z); }), "Qrm1.Complex <> Qrm2.Complex");
  EXPECT_EQ(ErrorMessage([&] { d.Sub(d, b); }), "(Self = Qrm1) or (Self = Qrm2)");
  EXPECT_EQ(ErrorMessage([&] { d.Sub(z); }), "Qrm.Complex <> Complex");
  d.SetConditionCheck(false);
  d.Sub(e, e);
  // With checks off, Sub(e, e) runs and yields an empty matrix instead of raising the empty-size
  // error.
  EXPECT_EQ(d.Rows(), 0) << "without the check an empty difference is empty";
}

TEST(QrmArithmetic, MulElemNeedsEqualCountsOnly) {
  TQrm a, b;
  a.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  b.SetIt(3, 2, false, {2, 2, 2, 3, 3, 3});
  // Only the element counts must match (6 and 6); a keeps its 2 x 3 shape.
  a.MulElem(b);  // np.multiply(a.ravel(), b.ravel()).reshape(2, 3)
  EXPECT_EQ(Doubles(a), (V{2, 4, 6, 12, 15, 18}));
  EXPECT_EQ(a.Rows(), 2);
  TQrm c, d;
  c.SetIt(1, 1, true, {1, 2});
  d.SetIt(1, 1, true, {3, 4});
  c.MulElem(d);  // (1+2j)*(3+4j)
  EXPECT_EQ(Doubles(c), (V{-5, 10}));
  TQrm r;
  r.Size(2, 2, false);
  EXPECT_EQ(ErrorMessage([&] { c.MulElem(a); }), "Complex <> Vec.Complex");
  // r has 4 elements and a has 6.
  EXPECT_EQ(ErrorMessage([&] { r.MulElem(a); }), "Qrm.Rows*Qrm.Cols <> Rows*Cols");
  EXPECT_EQ(ErrorMessage([&] { r.MulElem(r); }), "Qrm = Self");
}

TEST(QrmArithmetic, SquaresRootsAndScaling) {
  TQrm a, s;
  a.SetIt(1, 3, false, {-3, 4, 2});
  s.SqrElem(a);
  EXPECT_EQ(Doubles(s), (V{9, 16, 4}));
  s.SqrtElem();
  EXPECT_EQ(Doubles(s), (V{3, 4, 2}));
  // The square root of -3 is NaN, not an error.
  a.SqrtElem();  // np.sqrt([-3., 4, 2])
  EXPECT_TRUE(std::isnan(a.Values()[0]));
  EXPECT_EQ(a.Values()[2], 1.4142135623730951);
  TQrm z, zs;
  z.SetIt(1, 2, true, {1, 2, -4, 0});
  zs.SqrElem(z);  // (1+2j)**2, (-4+0j)**2
  EXPECT_EQ(Doubles(zs), (V{-3, 4, 16, 0}));
  z.SqrtElem();  // np.sqrt(-4+0j) == 2j
  EXPECT_EQ(z.CValue(0, 1).re, 0);
  EXPECT_EQ(z.CValue(0, 1).im, 2);
  EXPECT_EQ(ErrorMessage([&] { s.SqrElem(s); }), "Qrm = Self");
  TQrm e;
  s.SqrElem(e);
  // An empty source gives an empty result without error.
  EXPECT_EQ(s.Rows(), 0) << "the square of an empty matrix is empty";

  TQrm r;
  r.SetIt(1, 2, false, {1, -2});
  r.Scale(3.0);
  EXPECT_EQ(Doubles(r), (V{3, -6}));
  // Only the real part 2 is used: 3*2 = 6 and -6*2 = -12.
  r.Scale(TCplx{2, 7});  // a real matrix takes the real part only
  EXPECT_EQ(Doubles(r), (V{6, -12}));
  // Sign flips each element's sign: 6 becomes -6.
  r.Sign();
  EXPECT_EQ(Doubles(r), (V{-6, 12}));
  TQrm c;
  c.SetIt(1, 1, true, {1, 1});
  c.Scale(TCplx{0, 1});  // (1+1j)*1j
  EXPECT_EQ(Doubles(c), (V{-1, 1}));
  c.Scale(2.0);
  EXPECT_EQ(Doubles(c), (V{-2, 2}));
}

TEST(QrmArithmetic, LnOffsetAndInvElem) {
  TQrm a;
  a.SetIt(1, 4, false, {1, M_E, 0, -1});
  a.Ln();  // np.log([1, e, 0, -1])
  EXPECT_EQ(a.Values()[0], 0);
  EXPECT_DOUBLE_EQ(a.Values()[1], 1);
  // log 0 is -infinity and log -1 is NaN, as in numpy.
  EXPECT_EQ(a.Values()[2], -INF);
  EXPECT_TRUE(std::isnan(a.Values()[3]));
  TQrm z;
  z.SetIt(1, 2, true, {-1, 0, 0, 1});
  z.Ln();  // np.log([-1+0j, 1j]) == [3.141592653589793j, 1.5707963267948966j]
  EXPECT_EQ(z.CValue(0, 0).re, 0);
  EXPECT_DOUBLE_EQ(z.CValue(0, 0).im, 3.141592653589793);
  EXPECT_EQ(z.CValue(0, 1).re, 0);
  EXPECT_DOUBLE_EQ(z.CValue(0, 1).im, 1.5707963267948966);

  TQrm o;
  o.SetIt(1, 2, false, {1, 2});
  // EPS is added to each element; 1 + EPS is checked exactly.
  o.Offset(EPS);
  EXPECT_EQ(o.Values()[0], 1 + EPS);
  TQrm oc;
  oc.SetIt(1, 1, true, {1, 2});
  oc.Offset(3);
  EXPECT_EQ(Doubles(oc), (V{4, 2})) << "the real parts only";

  TQrm s;
  s.SetIt(1, 3, false, {2, 0.5, 1e-320});
  // 1e-320 is below kThreshold.
  s.InvElem(kThreshold);
  EXPECT_EQ(s.Values()[0], 0.5);
  EXPECT_EQ(s.Values()[1], 2);
  EXPECT_TRUE(std::isfinite(s.Values()[2])) << "below the threshold: bounded, no infinity";
  EXPECT_GT(s.Values()[2], 1e308);
  TQrm sc;
  sc.SetIt(1, 1, true, {0, 2});
  // 1/(2j) = -0.5j; the complex path takes the full reciprocal.
  sc.InvElem(kThreshold);  // 1/(2j) == -0.5j
  EXPECT_EQ(Doubles(sc), (V{0, -0.5}));
}

}  // namespace
}  // namespace orb

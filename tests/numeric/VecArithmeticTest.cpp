/*
 * Checks TVec's element-wise arithmetic against hand-worked values: in-place and two-operand sums,
 * products and quotients on real, complex and mixed vectors, thresholded division and inversion,
 * powers, logarithms, ranged operations, the part and magnitude extractors, and the exact
 * exception messages of failed checks. Each test fills vectors through Make and reads their
 * storage back through Doubles, where a complex vector appears as alternating real and imaginary
 * parts. Raised turns a call into the text of the Exception it throws, so tables of failing calls
 * can be compared in a loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "numeric/Orbanum.h"

// References: hand arithmetic, or Python's cmath/math where noted.
namespace orb {
namespace {

// Threshold handed to every Divide and Inv call in this file; a real zero divisor below it gives a
// finite quotient of the order of 1/kThresh instead of an infinity.
constexpr double kThresh = 5.56268464626801e-309;

// Copies the span from TVec::Doubles into a std::vector so EXPECT_EQ can compare whole contents;
// complex vectors come out as (re, im) pairs in order.
std::vector<double> Doubles(const TVec& v) {
  const auto d = v.Doubles();
  return {d.begin(), d.end()};
}

// Refills v through SetIt and returns it for chaining; with cplx true the list is read as (re, im)
// pairs, so {1, 1, 2, 2} holds two elements.
TVec& Make(TVec& v, bool cplx, std::initializer_list<double> a) { return v.SetIt(cplx, a); }

// Returns the message of the orb::Exception that f throws, or a fixed marker when nothing is
// thrown, so a missing exception shows as a string mismatch; other exception types pass through.
std::string Raised(const std::function<void()>& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

TEST(VecArithmetic, AddWithFactorAndMixedSums) {
  TVec a, v;
  Make(a, false, {1, 2});
  Make(v, false, {1, 1});
  // Factor 2 with imaginary part 0 gives a + 2·v: {1, 2} + 2·{1, 1} = {3, 4}.
  a.Add(v, 2, 0);  // AXPY
  EXPECT_EQ(Doubles(a), (std::vector<double>{3, 4}));
  a.Add(v);
  EXPECT_EQ(Doubles(a), (std::vector<double>{4, 5}));

  TVec c;
  Make(c, true, {1, 1, 2, 2});
  c.Add(v);  // real into complex: real parts only
  EXPECT_EQ(Doubles(c), (std::vector<double>{2, 1, 3, 2}));
  TVec cv;
  Make(cv, true, {2, 0, 0, 2});
  // c is refilled because the previous Add changed it.
  Make(c, true, {1, 1, 2, 2});
  c.Add(cv, 0.5, 1);  // (0.5+i)(2) = 1+2i; (0.5+i)(2i) = -2+i
  EXPECT_EQ(Doubles(c), (std::vector<double>{2, 3, 0, 3}));

  TVec r;
  Make(r, false, {1, 2});
  // The condition check is off, yet the scaled Add still raises on mixed realness, so that check
  // does not depend on the flag.
  r.SetConditionCheck(false);
  EXPECT_EQ(Raised([&] { r.Add(cv, 2, 0); }), "TVec.Add: Vec.Complex <> Complex");
  r.Add(cv);  // plain sum: a real Self becomes complex
  EXPECT_TRUE(r.Complex());
  // {1, 2} read as {1+0i, 2+0i}, plus {2+0i, 0+2i}, gives {3+0i, 2+2i}.
  EXPECT_EQ(Doubles(r), (std::vector<double>{3, 0, 2, 2}));
}

TEST(VecArithmetic, SubMulAndDivideMixing) {
  TVec s, v;
  Make(s, false, {5});
  Make(v, true, {1, 1});
  // A real Self minus a complex Vec becomes complex: 5 - (1+1i) = 4 - 1i.
  s.Sub(v);
  EXPECT_EQ(Doubles(s), (std::vector<double>{4, -1}));

  TVec m, f;
  Make(m, true, {1, 1, 1, 1});
  Make(f, false, {2, 3});
  // A complex Self times a real Vec scales both parts: (1+1i)·2 = 2+2i and (1+1i)·3 = 3+3i.
  m.Mul(f);
  EXPECT_EQ(Doubles(m), (std::vector<double>{2, 2, 3, 3}));
  // A real Self times a complex Vec: x·(a + ib).
  Make(m, false, {2, 3});
  TVec z;
  Make(z, true, {1, 2, -1, 0.5});
  // 2·(1+2i) = 2+4i and 3·(-1+0.5i) = -3+1.5i.
  m.Mul(z);
  EXPECT_EQ(Doubles(m), (std::vector<double>{2, 4, -3, 1.5}));

  TVec d, by;
  Make(d, false, {1, 2});
  Make(by, false, {2, 0});
  // by[1] is zero, under kThresh, so d[1] is bounded instead of becoming infinite.
  d.Divide(by, kThresh);
  EXPECT_EQ(d[0], 0.5);
  // 1/threshold is close to the largest double; twice it saturates there.
  EXPECT_EQ(d[1], std::numeric_limits<double>::max()) << "thresholded, not infinite";
  // An infinite numerator over zero stays infinite, and 1e308/0.1 overflows because the divisor
  // 0.1 is far above the threshold.
  Make(d, false, {std::numeric_limits<double>::infinity(), 1e308});
  Make(by, false, {0, 0.1});
  d.Divide(by, kThresh);
  EXPECT_EQ(d[0], std::numeric_limits<double>::infinity()) << "an infinite numerator stays";
  EXPECT_EQ(d[1], std::numeric_limits<double>::infinity()) << "plain overflow is not clipped";
  // Complex by complex: (1+2i)/(3+4i) = (11+2i)/25 (cmath).
  Make(d, true, {1, 2});
  Make(by, true, {3, 4});
  d.Divide(by, kThresh);
  EXPECT_DOUBLE_EQ(d.CValues()[0].re, 0.44);
  EXPECT_DOUBLE_EQ(d.CValues()[0].im, 0.08);
  // Real by complex: 2/(3+4i) = 0.24-0.32i.
  Make(d, false, {2});
  // d is real while by still holds 3+4i, so Divide turns Self complex.
  d.Divide(by, kThresh);
  EXPECT_TRUE(d.Complex());
  EXPECT_DOUBLE_EQ(d.CValues()[0].re, 0.24);
  EXPECT_DOUBLE_EQ(d.CValues()[0].im, -0.32);
}

TEST(VecArithmetic, DivideVecAndInv) {
  TVec n, den, q;
  Make(n, false, {1, -1, 0});
  Make(den, false, {0, 0, 0});
  // DivideVec takes no threshold for real data: 1/0, -1/0 and 0/0 give +inf, -inf and NaN.
  q.DivideVec(n, den);  // real division by zero gives infinities
  EXPECT_EQ(q[0], std::numeric_limits<double>::infinity());
  EXPECT_EQ(q[1], -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(q[2]));
  Make(n, true, {1, 2});
  Make(den, true, {3, 4});
  // (1+2i)/(3+4i) again; its real part is 11/25 = 0.44.
  q.DivideVec(n, den);
  EXPECT_DOUBLE_EQ(q.CValues()[0].re, 0.44);
  Make(den, true, {0, 0});
  q.DivideVec(n, den);  // bounded by 1/sqrt(threshold)
  EXPECT_TRUE(std::isfinite(q.CValues()[0].re));
  TVec i;
  Make(i, false, {4, 0});
  // 4 inverts exactly to 0.25; the zero element is below kThresh and gives 1/kThresh.
  i.Inv(kThresh);
  EXPECT_EQ(i[0], 0.25);
  EXPECT_EQ(i[1], 1 / kThresh);
  Make(i, true, {0, 0});
  i.Inv(kThresh);  // complex: the threshold used is sqrt(Threshold)
  EXPECT_EQ(i.CValues()[0].re, 1 / std::sqrt(kThresh));
  TVec src, dst;
  Make(src, true, {0, 0});
  dst.Inv(src, 0.5);  // the two-operand complex form takes Threshold unchanged
  // 1/0.5 = 2: the zero element is bounded by the threshold 0.5 itself, not its square root.
  EXPECT_EQ(dst.CValues()[0].re, 2);
}

TEST(VecArithmetic, ScaleSignOffset) {
  TVec v;
  Make(v, false, {1, -2});
  v.Scale(1.0);
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, -2}));
  // Sign negates each element here: {1, -2} becomes {-1, 2}.
  v.Sign();
  EXPECT_EQ(Doubles(v), (std::vector<double>{-1, 2}));
  v.Scale(TCplx{0, 1});  // real Self becomes complex x·i
  // (-1)·i = -0 - 1i and 2·i = 0 + 2i; the expected -0.0 compares equal to 0.0, so the sign of
  // that zero is not checked.
  EXPECT_EQ(Doubles(v), (std::vector<double>{-0.0, -1, 0, 2}));
  v.Scale(TCplx{0, 1});  // ·i again: -x
  // (-1i)·i = 1 and (2i)·i = -2, with zero imaginary parts.
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 0, -2, 0}));
  TVec o;
  Make(o, false, {5});
  // A complex offset turns a real Self complex: 5 + (1+2i) = 6+2i.
  o.Offset(TCplx{1, 2});
  EXPECT_TRUE(o.Complex());
  EXPECT_EQ(Doubles(o), (std::vector<double>{6, 2}));
  o.Offset(1.0);  // real parts only
  EXPECT_EQ(Doubles(o), (std::vector<double>{7, 2}));
}

TEST(VecArithmetic, PowersRootsLogsAndTrunc) {
  TVec p;
  Make(p, false, {0, -3});
  // Power(0) gives 1 for every element, including 0 and negative values.
  p.Power(0);
  EXPECT_EQ(Doubles(p), (std::vector<double>{1, 1}));
  Make(p, false, {-3, 4, 0});
  p.Power(2);
  EXPECT_TRUE(std::isnan(p[0])) << "through the logarithm";
  EXPECT_DOUBLE_EQ(p[1], 16);
  EXPECT_EQ(p[2], 0);
  // (1+i)^2 = 2i through the complex logarithm (cmath: 1.22e-16+2j).
  Make(p, true, {1, 1});
  p.Power(2);
  EXPECT_NEAR(p.CValues()[0].re, 0, 1e-15);
  EXPECT_DOUBLE_EQ(p.CValues()[0].im, 2);

  TVec t;
  Make(t, false, {-2.7, 2.7, 3e10, -0.5});
  t.Trunc();  // no int32 clipping
  // Trunc rounds toward zero: -2.7 gives -2, -0.5 gives -0.0, and 3e10, beyond the int32 range, is
  // kept.
  EXPECT_EQ(Doubles(t), (std::vector<double>{-2, 2, 3e10, -0.0}));

  TVec l;
  Make(l, true, {3, 4, -1, 0});
  l.Ln();  // cmath.log
  EXPECT_DOUBLE_EQ(l.CValues()[0].re, 1.6094379124341003);
  EXPECT_DOUBLE_EQ(l.CValues()[0].im, 0.9272952180016122);
  // ln(-1+0i) = 0 + πi, the principal value.
  EXPECT_EQ(l.CValues()[1].re, 0);
  EXPECT_DOUBLE_EQ(l.CValues()[1].im, M_PI);
  Make(l, false, {0, -1, 10});
  l.Ln();
  // Real Ln: ln 0 = -inf, ln(-1) = NaN, ln 10 ≈ 2.302585.
  EXPECT_EQ(l[0], -std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(l[1]));
  EXPECT_DOUBLE_EQ(l[2], 2.302585092994046);

  TVec s;
  Make(s, true, {-4, 0});
  // The principal root of -4+0i is 0+2i.
  s.Sqrt();
  EXPECT_EQ(Doubles(s), (std::vector<double>{0, 2}));
  Make(s, false, {9, 2});
  s.Sqr();
  EXPECT_EQ(Doubles(s), (std::vector<double>{81, 4}));

  TVec ip;
  Make(ip, false, {2, -3, 0});
  // Integer powers keep the sign of a negative base, (-3)^3 = -27, whereas Power(2) of -3 above
  // gave NaN.
  ip.IntPower(3);
  EXPECT_EQ(Doubles(ip), (std::vector<double>{8, -27, 0}));
  Make(ip, true, {1, 2});
  ip.IntPower(3);  // (1+2i)^3 = -11-2i
  EXPECT_EQ(Doubles(ip), (std::vector<double>{-11, -2}));
  Make(ip, true, {1, 2});
  ip.IntPower(-2);  // (1+2i)^-2 = -0.12-0.16i
  EXPECT_DOUBLE_EQ(ip.CValues()[0].re, -0.12);
  EXPECT_DOUBLE_EQ(ip.CValues()[0].im, -0.16);
}

TEST(VecArithmetic, ExpRangedAndComplex) {
  TVec e;
  Make(e, true, {0, 0, 0, 0, 0, 0});
  // Exp(Index, Len) touches one element here: element 1 of three complex zeros becomes exp(0) =
  // 1+0i, the others stay 0.
  e.Exp(1, 1);
  EXPECT_EQ(Doubles(e), (std::vector<double>{0, 0, 1, 0, 0, 0}));
  Make(e, false, {0, 0.5, 0});
  // Elements 1 and 2 become exp(0.5) ≈ 1.6487 and exp(0) = 1; element 0 keeps its 0.
  e.Exp(1, 2);
  EXPECT_EQ(e[0], 0);
  EXPECT_DOUBLE_EQ(e[1], 1.6487212707001282);
  EXPECT_EQ(e[2], 1);
  e.SetConditionCheck(false);  // bounds guard memory
  // Index 2 with Len 2 reaches past the three elements.
  EXPECT_EQ(Raised([&] { e.Exp(2, 2); }), "Index + Len) > Length");
  EXPECT_EQ(Raised([&] { e.Exp(-1, 1); }), "(Len <= 0) or (Index < 0)");
}

TEST(VecArithmetic, RangedAddSubScale) {
  TVec a, b, r;
  Make(a, true, {1, 2, 3, 4});
  Make(b, true, {10, 20, 30, 40});
  Make(r, true, {0, 0, 0, 0});
  r.Add(a, b, 0, 0, 0, 2);  // both complex elements, all four doubles
  EXPECT_EQ(Doubles(r), (std::vector<double>{11, 22, 33, 44}));
  // r[1] = b[1] - a[0] = (30+40i) - (1+2i) = 29+38i, overwriting the earlier sum; the arguments
  // are Vec1Index, Vec2Index, Index, Len.
  r.Sub(b, a, 1, 0, 1, 1);
  EXPECT_EQ(Doubles(r), (std::vector<double>{11, 22, 29, 38}));
  r.Add(a, b, 0, 0, 0, 0);  // Len 0: nothing
  // Only element 1 is doubled: 29+38i becomes 58+76i.
  r.Scale(2, 1, 1);
  EXPECT_EQ(Doubles(r), (std::vector<double>{11, 22, 58, 76}));
  // Len 0 scales nothing and raises nothing, unlike the negative Len in the table below.
  r.Scale(2, 0, 0);
  struct Case {
    std::function<void()> call;
    const char* msg;
  } cases[] = {
      {[&] { r.Add(a, b, 0, 0, 0, -1); },
       "(Len <= 0) or (Index < 0) or (Vec1Index < 0) or (Vec2Index < 0)"},
      {[&] { r.Add(a, b, 1, 0, 0, 2); }, "(Vec1Index + Len) > Vec1.Length"},
      {[&] { r.Add(a, b, 0, 1, 0, 2); }, "(Vec2Index + Len) > Vec2.Length"},
      {[&] { r.Add(a, b, 0, 0, 1, 2); }, "(Index + Len) > Length"},
      {[&] { r.Add(r, b, 0, 0, 0, 1); }, "(Self = Vec1) or (Self = Vec2)"},
      {[&] { r.Sub(a, b, -1, 0, 0, 1); }, "(Len <= 0) or (Index < 0) or (VecIndex < 0)"},
      {[&] { r.Scale(2, -1, 1); }, "(Len <= 0) or (Index < 0)"},
      {[&] { r.Scale(2, 1, 2); }, "Index+Len > Length"},
  };
  // Messages are compared character for character, including the double spaces some of them carry.
  for (const auto& c : cases) EXPECT_EQ(Raised(c.call), c.msg);
  TVec re;
  Make(re, false, {1, 2});
  // A complex Vec1 with a real Vec2 is refused: the two operands must agree in realness.
  EXPECT_EQ(Raised([&] { r.Add(a, re, 0, 0, 0, 1); }), "Vec1.Complex  <> Vec2.Complex");
  TVec rr;
  Make(rr, false, {1, 2});
  // The ranged forms refuse a real Self with complex operands, whereas the one-operand Add
  // converts Self.
  EXPECT_EQ(Raised([&] { rr.Add(a, b, 0, 0, 0, 1); }), "Complex  <> Vec2.Complex");
  EXPECT_EQ(Raised([&] { rr.Sub(a, b, 0, 0, 0, 1); }), "Complex <> Vec1.Complex");
}

TEST(VecArithmetic, TwoOperandFormsAndTheirChecks) {
  TVec a, b, c, r;
  Make(a, false, {1, 2});
  Make(b, false, {3, 5});
  Make(c, true, {1, 1});
  // Two-operand forms write Vec1 op Vec2 into r: {1, 2} + {3, 5} = {4, 7}.
  r.Add(a, b);
  EXPECT_EQ(Doubles(r), (std::vector<double>{4, 7}));
  r.Sub(a, b);
  EXPECT_EQ(Doubles(r), (std::vector<double>{-2, -3}));
  r.Mul(a, b);
  EXPECT_EQ(Doubles(r), (std::vector<double>{3, 10}));
  TVec cc;
  Make(cc, true, {1, 1, 2, -1});
  r.Mul(a, cc);  // mixed: complex result, both parts scaled
  // 1·(1+1i) = 1+1i and 2·(2-1i) = 4-2i.
  EXPECT_EQ(Doubles(r), (std::vector<double>{1, 1, 4, -2}));
  // Vec1 is the numerator: {3/1, 5/2} = {3, 2.5}.
  r.Divide(b, a, kThresh);
  EXPECT_EQ(Doubles(r), (std::vector<double>{3, 2.5}));
  struct Case {
    std::function<void()> call;
    const char* msg;
  } cases[] = {
      {[&] { r.Add(a, c); }, "Vec1.Length <> Vec2.Length"},
      {[&] { r.Add(a, cc); }, "Vec1.Complex <> Vec2.Complex"},
      {[&] { r.Sub(a, cc); }, "Vec1.Complex  <> Vec2.Complex"},
      {[&] { r.Add(r, a); }, "(Self = Vec1) or (Self = Vec2)"},
      {[&] { r.Mul(a, r); }, "(Self = Vec1) or (Self = Vec2)"},
      {[&] { r.Divide(a, cc, kThresh); }, "Vec1.Complex  <> Vec2.Complex"},
      {[&] { r.DivideVec(a, cc); }, "Num.Complex  <> Den.Complex"},
      {[&] { r.DivideVec(a, c); }, "Num.Length <> Den.Length"},
      {[&] { a.DivideVec(a, b); }, "(Self = Num) or (Self = Den)"},
      {[&] { r.Abs(r); }, "Self = Vec"},
      {[&] { r.Mag(a); }, "Complex = False"},
      {[&] { cc.Mag(cc); }, "Self = Vec"},
      {[&] { r.ImagPart(a); }, "Vec.Complex = False"},
      {[&] { r.RealPart(r); }, "Self = Vec"},
      {[&] { r.RealToCplx(a, c); }, "ReVec.Length <> ImVec.Length"},
      {[&] { r.RealToCplx(r, a); }, "(Self = ReVec) or (Self = ImVec)"},
      {[&] { a.CartToPolar(b, r); }, "TVec.CartToPolar: Not complex!"},
      {[&] { r.Normalize(cc, 0, 1); }, "Vec.Complex = True"},
      {[&] { r.Normalize(r, 0, 1); }, "Self = Vec"},
      {[&] { r.Add(c); }, "Vec.Length <> Length"},
      {[&] { r.Add(r); }, "TVec.Add: Self = Vec"},
      {[&] { r.Sub(c); }, "Vec.Length <> Length"},
      {[&] { r.Sub(r); }, "Vec = Src"},
      {[&] { r.Mul(c); }, "Length <> Vec.Length"},
      {[&] { r.Mul(r); }, "Self = Vec"},
      {[&] { r.Divide(c, kThresh); }, "TVec.Divide: Length <> Vec.Length"},
      {[&] { r.Divide(r, kThresh); }, "TVec.Divide: Self = Vec"},
      {[&] { r.DivideVec(c); }, "Vec.Length <> Length"},
      {[&] { r.DivideVec(cc); }, "Vec.Complex  <> Complex"},
      {[&] { r.DivideVec(r); }, "(Self = Vec)"},
  };
  // Several rows pass r, or a, as an operand of its own call; each of those must raise the
  // aliasing message.
  for (const auto& k : cases) EXPECT_EQ(Raised(k.call), k.msg);
  // A failed check leaves Self as it was.
  EXPECT_EQ(Doubles(r), (std::vector<double>{3, 2.5}));
}

TEST(VecArithmetic, PartsMagnitudesAndNormalize) {
  TVec z, m, p, r;
  Make(z, true, {3, 4, 0, -2});
  // |3+4i| = 5 and |0-2i| = 2; Abs and Mag give the same real vector here.
  m.Abs(z);
  EXPECT_EQ(Doubles(m), (std::vector<double>{5, 2}));
  m.Mag(z);
  EXPECT_EQ(Doubles(m), (std::vector<double>{5, 2}));
  r.Conj(z);
  EXPECT_EQ(Doubles(r), (std::vector<double>{3, -4, 0, 2}));
  r.RealPart(z);
  EXPECT_EQ(Doubles(r), (std::vector<double>{3, 0}));
  // ImagPart gives a real vector of the imaginary parts, 4 and -2.
  r.ImagPart(z);
  EXPECT_EQ(Doubles(r), (std::vector<double>{4, -2}));
  TVec re, im;
  Make(re, false, {1, 2});
  Make(im, false, {3, 4});
  // re[k] and im[k] pair up as 1+3i and 2+4i.
  r.RealToCplx(re, im);
  EXPECT_EQ(Doubles(r), (std::vector<double>{1, 3, 2, 4}));
  // Magnitudes go to m and phases to p; the phase of 0-2i is -π/2.
  z.CartToPolar(m, p);
  EXPECT_EQ(Doubles(m), (std::vector<double>{5, 2}));
  EXPECT_DOUBLE_EQ(p[1], -M_PI / 2);
  TVec empty;
  empty.SetComplex(true);
  Make(m, false, {9});
  // m was given one value just before so that any change to it would show.
  empty.CartToPolar(m, p);
  EXPECT_EQ(m.Length(), 1) << "an empty Self changes nothing";
  // (x - 1)/2 on {1, 2} gives {0, 0.5}.
  r.Normalize(re, 1, 2);
  EXPECT_EQ(Doubles(r), (std::vector<double>{0, 0.5}));
  // (3+4i - (1+1i))/2 = 1+1.5i and (0-2i - (1+1i))/2 = -0.5-1.5i.
  r.Normalize(z, TCplx{1, 1}, 2);
  EXPECT_EQ(Doubles(r), (std::vector<double>{1, 1.5, -0.5, -1.5}));
  r.Normalize(re, TCplx{1, 1}, 1);  // a real Vec stands for (x, 0)
  // 1 - (1+1i) = 0-1i and 2 - (1+1i) = 1-1i, divided by 1.
  EXPECT_EQ(Doubles(r), (std::vector<double>{0, -1, 1, -1}));
}

TEST(VecArithmetic, EmptyVectorsAreLeftAlone) {
  TVec e, f;
  // Each call returns Self, so the whole chain runs on one empty vector; f is empty too, so the
  // length checks of Add, Sub and Mul pass.
  e.Add(f).Sub(f).Mul(f).Scale(3).Offset(1).Sqr().Sqrt().Exp().Ln().Power(2).Trunc();
  EXPECT_EQ(e.Length(), 0);
  EXPECT_FALSE(e.Complex());
  // A complex Offset, which converts a non-empty real vector, leaves an empty one real.
  e.Offset(TCplx{1, 1});
  EXPECT_FALSE(e.Complex());
}

TEST(VecArithmetic, SubRangeOperandsAreViews) {
  // Arithmetic on a sub-range works on the window inside the full storage.
  TVec v, w;
  Make(v, false, {1, 2, 3, 4, 5});
  Make(w, false, {10, 10});
  // A window of two elements from index 1, so Add sees {2, 3} and a length matching w.
  v.SetSubRange(1, 2);
  // Exp(0, 0) has Len 0 and leaves the window as it is.
  v.Add(w).Exp(0, 0);
  v.SetFullRange();
  EXPECT_EQ(Doubles(v), (std::vector<double>{1, 12, 13, 4, 5}));
}

}  // namespace
}  // namespace orb

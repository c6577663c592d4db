/*
 * Checks the vectorized kernels::SinCos and complex kernels::Exp against references held in long
 * double, requiring each result to lie within one ulp. UlpError turns the gap between a double
 * result and a long double reference into units of the rounded reference's spacing, and treats
 * overflowing and exactly-zero references as pass or fail. The tests use hand-picked arguments
 * from tables, seeded random sweeps compared with sinl, cosl and expl, and special inputs (signed
 * zeros, infinities, NaN). They also put arguments outside the kernel at chosen buffer positions
 * and run with input and output sharing storage. SinCos takes an input array, a sine output, a
 * cosine output and a count; Exp takes TCplx input and output arrays and a count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "numeric/kernels/VectorMath.h"

namespace orb {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Used both as input and as expected outcome, so the tests compare it with std::isnan; NaN never
// compares equal to itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Distance in units in the last place between a double and a long double
// reference (the reference's own rounding error is far below one ulp);
// subnormal results count in units of the smallest subnormal.
double UlpError(double got, long double ref) {
  // A reference that is infinite, or finite in long double but beyond the largest double, passes
  // only if the result is the infinity of the same sign. Any other result gets 1e9, so every
  // EXPECT_LT(..., 1.0) fails.
  if (std::isinf(ref) || std::fabs(ref) > std::numeric_limits<double>::max()) {
    return got == (ref > 0 ? kInf : -kInf) ? 0.0 : 1e9;
  }
  // An exactly-zero reference accepts only a zero result, of either sign since -0.0 == 0.0. Any
  // nonzero result fails, even the smallest subnormal.
  if (ref == 0.0L) return got == 0.0 ? 0.0 : 1e9;
  const double r = static_cast<double>(ref);
  // The ulp is the gap from |r| up to the next double. For r = 1.0 it is 2^-52. For subnormal r it
  // is 2^-1074, the smallest subnormal, as the comment above states.
  const double ulp = std::nextafter(std::fabs(r), kInf) - std::fabs(r);
  // The difference is taken in long double so the result's own error is not rounded away. The
  // quotient is a fractional number of ulps, and the tests require it to be below 1.0.
  return static_cast<double>(std::fabs(static_cast<long double>(got) - ref) / ulp);
}

// One argument, written as an exact hex literal, with its sine and cosine reference values in long
// double.
struct TSinCosCase {
  double x;
  long double sin, cos;
};

// mpmath 1.2 at 50 digits (mp.dps = 50; sin(mpf(x)), cos(mpf(x))), rounded to
// 25 digits. Near multiples of pi/2: the integers among the numerators of
// pi's continued fraction convergents, and the doubles nearest to k·pi/2 for
// the k below 2^20 that come closest (an mpmath search over every k).
const TSinCosCase kInKernel[] = {
    {0.0, 0.0L, 1.000000000000000000000000L},  // 0.0
    {0x0.0000000000001p-1022, 4.940656458412465441765688e-324L,
     1.000000000000000000000000L},  // 5e-324
    {-0x1.0000000000000p-1022, -2.225073858507201383090233e-308L,
     1.000000000000000000000000L},  // -2.2250738585072014e-308
    {0x1.56e1fc2f8f359p-997, 1.000000000000000025059092e-300L,
     1.000000000000000000000000L},  // 1e-300
    {0x1.0000000000000p-26, 1.490116119384765569854626e-8L,
     9.999999999999998889776975e-1L},  // 1.4901161193847656e-08
    {0x1.4f8b588e368f1p-17, 9.999999999833334151364706e-6L,
     9.999999999500000000004167e-1L},  // 1e-05
    {0x1.0000000000000p-1, 4.794255386042030002732879e-1L, 8.775825618903727161162816e-1L},  // 0.5
    {0x1.921fb54442d18p-1, 7.071067811865475027519430e-1L,
     7.071067811865475460497458e-1L},  // 0.7853981633974483
    {0x1.921fb54442d19p-1, 7.071067811865475812565659e-1L,
     7.071067811865474675451228e-1L},  // 0.7853981633974484
    {0x1.0000000000000p+0, 8.414709848078965066525023e-1L, 5.403023058681397174009366e-1L},   // 1.0
    {0x1.0000000000000p+1, 9.092974268256816953960199e-1L, -4.161468365471423869975682e-1L},  // 2.0
    {0x1.8000000000000p+1, 1.411200080598672221007448e-1L, -9.899924966004454572715728e-1L},  // 3.0
    {0x1.0000000000000p+2, -7.568024953079282513726391e-1L,
     -6.536436208636119146391682e-1L},  // 4.0
    {0x1.921fb54442d18p+0, 1.000000000000000000000000L,
     6.123233995736765886130330e-17L},  // 1.5707963267948966
    {0x1.921fb54442d18p+1, 1.224646799147353177226066e-16L,
     -1.000000000000000000000000L},  // 3.141592653589793
    {0x1.2d97c7f3321d2p+2, -1.000000000000000000000000L,
     -1.836970198721029765839099e-16L},  // 4.71238898038469
    {0x1.921fb54442d18p+2, -2.449293598294706354452132e-16L,
     1.000000000000000000000000L},  // 6.283185307179586
    {-0x1.4000000000000p+3, 5.440211108893698134047477e-1L,
     -8.390715290764524522588639e-1L},  // -10.0
    {0x1.9000000000000p+6, -5.063656411097587936565576e-1L,
     8.623188722876839341019385e-1L},  // 100.0
    {0x1.f400000000000p+9, 8.268795405320025602558874e-1L,
     5.623790762907029910782492e-1L},  // 1000.0
    {0x1.81cd6c8b43958p+13, -7.040813137533815854145665e-1L,
     7.101193587160627736487160e-1L},  // 12345.678
    {0x1.6300000000000p+8, -3.014435335948844921433028e-5L,
     -9.999999995456589801659358e-1L},  // 355.0
    {0x1.9639000000000p+16, -1.912933577842375022430720e-5L,
     9.999999998170342563214203e-1L},  // 103993.0
    {0x1.315c400000000p+18, 2.900699389332111000449711e-6L,
     9.999999999957929715263553e-1L},  // 312689.0
    {0x1.9716e00000000p+19, 2.312919416452701500600480e-6L,
     -9.999999999973252018864945e-1L},  // 833719.0
    {0x1.39c6fd67805a7p+18, -1.000000000000000000000000L,
     -4.429600834596129520759891e-17L},  // 321307.9594422229
    {-0x1.39c6fd67805a7p+19, -8.859201669192259041519781e-17L,
     -1.000000000000000000000000L},  // -642615.9188844458
    {0x1.a9adcc7f96cf0p+19, -1.000000000000000000000000L,
     -4.047494329016606132724097e-16L},  // 871790.3905748408
    {0x1.edb9bbd6273d1p+19, -9.988536147631843201832543e-16L,
     -1.000000000000000000000000L},  // 1011149.8698917573
    {0x1.fffff80000000p+19, 8.671697522837724193897904e-2L,
     9.962329879135909278788079e-1L},  // 1048575.75
    {0x1.0000000000000p+20, 3.304931400217346716397310e-1L,
     9.438083939013119840061631e-1L},  // 1048576.0
};
// Beyond the kernel's bound 2^20: reduced by the C library.
const TSinCosCase kBeyond[] = {
    {0x1.0000000000001p+20, 3.304931402414821874687403e-1L,
     9.438083938243630534661322e-1L},  // 1048576.0000000002
    {0x1.e848000000000p+20, -6.557143155634700047626099e-1L,
     7.550090968757463112230154e-1L},  // 2000000.0
    {0x1.0f0cf064dd592p+73, -8.522008497671888017727059e-1L,
     5.232147853951389454975945e-1L},  // 1e+22
    {0x1.fffffffffffffp+1023, 4.961954789184061790502671e-3L,
     -9.999876894265599374648701e-1L},  // 1.7976931348623157e+308
};

// Every case runs as x and as -x in a single SinCos call. Sine is odd, so its reference is
// negated; cosine is even, so its reference is reused.
TEST(VectorTrig, SinCosWithinOneUlpOfMpmath) {
  std::vector<TSinCosCase> cases(std::begin(kInKernel), std::end(kInKernel));
  // Both tables go into one buffer, so a single call mixes arguments the kernel reduces with ones
  // passed beyond its bound.
  cases.insert(cases.end(), std::begin(kBeyond), std::end(kBeyond));
  std::vector<double> x, s, c;
  for (const auto& t : cases) {
    x.push_back(t.x);
    // -x follows x at once, so element i belongs to case i / 2 and odd i is the negated one. For
    // the 0.0 case, -x is -0.0 and the negated reference is a zero that UlpError accepts with
    // either sign.
    x.push_back(-t.x);
  }
  s.resize(x.size());
  c.resize(x.size());
  kernels::SinCos(x.data(), s.data(), c.data(), static_cast<kernels::Index>(x.size()));
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto& t = cases[i / 2];
    // For example, i = 5 is case 2 with the argument negated, so its sine reference is -sin of
    // that case's x.
    const long double sign = i % 2 ? -1.0L : 1.0L;
    EXPECT_LT(UlpError(s[i], sign * t.sin), 1.0) << x[i];
    // cos(-x) equals cos(x), so the unsigned reference serves both elements of the pair.
    EXPECT_LT(UlpError(c[i], t.cos), 1.0) << x[i];
  }
  // sin keeps the sign of a zero; the functions' special values.
  const double specials[] = {0.0, -0.0, kInf, -kInf, kNaN};
  double ss[5], cs[5];
  kernels::SinCos(specials, ss, cs, 5);
  // == cannot tell the zeros apart, so std::signbit checks that sin(+0) is +0 and sin(-0) is -0.
  EXPECT_TRUE(ss[0] == 0.0 && !std::signbit(ss[0]));
  EXPECT_TRUE(ss[1] == 0.0 && std::signbit(ss[1]));
  // The cosine of either zero must be exactly 1.
  EXPECT_EQ(cs[0], 1.0);
  EXPECT_EQ(cs[1], 1.0);
  // Elements 2 to 4 are +inf, -inf and NaN; both sine and cosine must be NaN for each.
  for (int i = 2; i < 5; ++i) {
    EXPECT_TRUE(std::isnan(ss[i])) << specials[i];
    EXPECT_TRUE(std::isnan(cs[i])) << specials[i];
  }
}

// A dense sweep over the kernel's range and beyond against the C library's
// extended-precision sinl/cosl (64-bit significands: their error is far
// below the ulp of a double).
TEST(VectorTrig, SinCosSweepWithinOneUlp) {
  // A fixed seed makes the sweep the same on every run, so a failing argument recurs.
  std::mt19937_64 rng(20261216);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> x;
  // There are six scales of 20000 arguments each. A scale of 0.8 stays inside ±pi/4, 1048576 is
  // 2^20, the kernel's bound, and 4e6 goes beyond it.
  for (const double scale : {0.8, 4.0, 100.0, 1e4, 1048576.0, 4e6}) {
    for (int i = 0; i < 20000; ++i) x.push_back(scale * u(rng));
  }
  // These 20000 arguments are u scaled by 2^-k with k in 0..1069, which reaches tiny and subnormal
  // magnitudes. That brings the total to 140000 elements.
  for (int i = 0; i < 20000; ++i) x.push_back(std::ldexp(u(rng), -static_cast<int>(rng() % 1070)));
  std::vector<double> s(x.size()), c(x.size());
  kernels::SinCos(x.data(), s.data(), c.data(), static_cast<kernels::Index>(x.size()));
  // Only the worst error over all elements is kept, so a failure reports one number instead of
  // thousands.
  double worstSin = 0.0, worstCos = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    // The reference takes the exact double argument widened to long double, so it differs from the
    // kernel only in precision.
    worstSin = std::max(worstSin, UlpError(s[i], sinl(static_cast<long double>(x[i]))));
    worstCos = std::max(worstCos, UlpError(c[i], cosl(static_cast<long double>(x[i]))));
  }
  EXPECT_LT(worstSin, 1.0);
  EXPECT_LT(worstCos, 1.0);
}

// Arguments that leave the kernel anywhere in a buffer: at the edges of its
// blocks of elements, in place, and in lengths that leave remainders. Each
// element must be what the function gives it alone.
TEST(VectorTrig, SinCosAtBlockEdgesAndInPlace) {
  // The lengths lie below, at and above 128 and leave remainders, so the chosen positions fall at
  // the start, middle and end of whatever split the kernel makes.
  for (const int n : {1, 127, 128, 129, 300}) {
    std::vector<double> x(n);
    // This builds a ramp from -20.0 in steps of 0.37. Its largest value, 0.37 · 299 - 20 = 90.63,
    // keeps every ordinary element finite and inside the kernel's range.
    for (int i = 0; i < n; ++i) x[i] = 0.37 * i - 20.0;
    for (const int at : {0, 63, 64, 127, 128, 129, 255, 256, 299}) {
      if (at >= n) continue;
      // Positions with at % 3 == 0 get NaN, 1 gets 1e22 (beyond the kernel's bound) and 2 gets
      // -inf. For example, 63 gets NaN, 64 gets 1e22 and 128 gets -inf.
      x[at] = at % 3 == 0 ? kNaN : at % 3 == 1 ? 1e22 : -kInf;
    }
    std::vector<double> s(n), c(n);
    kernels::SinCos(x.data(), s.data(), c.data(), n);
    std::vector<double> inPlace = x, c2(n);
    // Here the sine is written over the input buffer itself; the cosine goes to a separate c2.
    kernels::SinCos(inPlace.data(), inPlace.data(), c2.data(), n);
    for (int i = 0; i < n; ++i) {
      double s1, c1;
      // A call with count 1 gives what the element yields alone; the buffered and in-place results
      // must equal it.
      kernels::SinCos(&x[i], &s1, &c1, 1);
      // NaN and -inf inputs give NaN, which EXPECT_EQ cannot match, so those elements only check
      // isnan.
      if (std::isnan(s1)) {
        EXPECT_TRUE(std::isnan(s[i]) && std::isnan(c[i]) && std::isnan(inPlace[i]))
            << n << " " << i;
        continue;
      }
      // The results must be equal, not merely close: neither position in the buffer nor in-place
      // output may change a value.
      EXPECT_EQ(s[i], s1) << n << " " << i;
      EXPECT_EQ(c[i], c1) << n << " " << i;
      EXPECT_EQ(inPlace[i], s1) << n << " " << i;
      EXPECT_EQ(c2[i], c1) << n << " " << i;
      // The single-element result is also held to one ulp, so buffered and alone cannot agree on a
      // wrong value.
      EXPECT_LT(UlpError(s1, sinl(static_cast<long double>(x[i]))), 1.0) << x[i];
    }
  }
}

// A complex argument (re, im) with references for the real and imaginary parts of its exponential.
// A reference of kInf requires an infinite result.
struct TCplxExpCase {
  double re, im;
  long double expRe, expIm;
};

// mpmath 1.2 at 50 digits: exp(mpf(re))·cos(mpf(im)), exp(mpf(re))·sin(mpf(im)),
// rounded to 25 digits; kInf where the value is beyond the doubles. Across the
// real part's range (overflowing e^re with a finite product, subnormal
// results), imaginary parts up to and beyond 2^20, near multiples of pi/2,
// tiny and subnormal.
const TCplxExpCase kCplx[] = {
    {0.0, 0x1.0000000000000p+0, 5.403023058681397174009366e-1L,
     8.414709848078965066525023e-1L},  // (0.0, 1.0)
    {0x1.0000000000000p+0, 0x1.921fb54442d18p+0, 1.664467570201392157049749e-16L,
     2.718281828459045235360287L},  // (1.0, 1.5707963267948966)
    {-0x1.0000000000000p+0, 0x1.8000000000000p+1, -3.641978864132928871513846e-1L,
     5.191514970317339000600751e-2L},                                 // (-1.0, 3.0)
    {0x1.0000000000000p-1, -0.0, 1.648721270700128146848651L, 0.0L},  // (0.5, -0.0)
    {0x1.0000000000000p+1, 0.0, 7.389056098930650227230427L, 0.0L},   // (2.0, 0.0)
    {0x1.6280000000000p+9, 0x1.0000000000000p-1, 7.212331074770367309813236e+307L,
     3.940114423724793304141973e+307L},  // (709.0, 0.5)
    {0x1.62c0000000000p+9, 0x1.0000000000000p+0, 7.321022327454795790832602e+307L,
     1.140181672514911007732689e+308L},  // (709.5, 1.0)
    {0x1.6300000000000p+9, 0x1.921fb54442d18p+0, 1.367927269845939578744047e+292L,
     kInf},  // (710.0, 1.5707963267948966)
    {0x1.6300000000000p+9, 0x1.0000000000000p+0, 1.207032523454528057901070e+308L,
     kInf},  // (710.0, 1.0)
    {0x1.6380000000000p+9, 0x1.999999999999ap-4, kInf,
     6.062511391418539126496191e+307L},  // (711.0, 0.1)
    {-0x1.6200000000000p+9, 0x1.0000000000000p+1, -1.376427719176122421227914e-308L,
     3.007549435297958997339904e-308L},  // (-708.0, 2.0)
    {-0x1.61c0000000000p+9, 0x1.921fb54442d18p+0, 3.339142163757315956073672e-324L,
     5.453232991066741607316003e-308L},  // (-707.5, 1.5707963267948966)
    {-0x1.7480000000000p+9, 0x1.999999999999ap-4, 2.808250732695056029055316e-324L,
     2.817649163986846942112903e-325L},  // (-745.0, 0.1)
    {-0x1.7c00000000000p+9, 0x1.0000000000000p+0, 4.664773642635714873969902e-331L,
     7.264954504807448726354688e-331L},  // (-760.0, 1.0)
    {0x1.8000000000000p+1, 0x1.e848000000000p+19, 1.881516944544158267994300e+1L,
     -7.029807410737267750300931L},  // (3.0, 1000000.0)
    {-0x1.0000000000000p+1, 0x1.0000000000000p+20, 1.277305763097265761399072e-1L,
     4.472738271259895945031820e-2L},  // (-2.0, 1048576.0)
    {0x1.0000000000000p+0, 0x1.0000100000000p+20, 6.302104373595492946895647e-1L,
     2.644218391807631274846197L},  // (1.0, 1048577.0)
    {0x1.0000000000000p-2, 0x0.012688b70e62bp-1022, 1.284025416687741484073421L,
     1.284025416687737561289422e-310L},  // (0.25, 1e-310)
    {0x1.5e00000000000p+9, 0x1.56e1fc2f8f359p-997, 1.014232054735004509455330e+304L,
     1.014232054735004534871064e+4L},  // (700.0, 1e-300)
    {0x1.0000000000000p+0, 0x1.0000000000000p-61, 2.718281828459045235360287L,
     1.178866825537266455129051e-18L},  // (1.0, 4.336808689942018e-19)
    {0x1.0000000000000p+0, 0x1.0000000000000p-59, 2.718281828459045235360287L,
     4.715467302149065820516204e-18L},  // (1.0, 1.734723475976807e-18)
    {0.0, 0x1.9639000000000p+16, 9.999999998170342563214203e-1L,
     -1.912933577842375022430720e-5L},  // (0.0, 103993.0)
    {0x1.0000000000000p+0, 0x1.39c6fd67805a7p+18, -1.204090345600967975308527e-16L,
     -2.718281828459045235360287L},  // (1.0, 321307.9594422229)
    {-0x1.4c80000000000p+9, 0x1.921fb54442d18p+0, 9.575255922510584302569518e-306L,
     1.563757963386218883340569e-289L},  // (-665.0, 1.5707963267948966)
    {-0x1.4c73333333333p+9, 0x1.39c6fd67805a7p+18, -7.655323974949513228696121e-306L,
     -1.728219824043691782730329e-289L},  // (-664.9, 321307.9594422229)
    {-0x1.4c8cccccccccdp+9, 0x1.0000000000000p+1, -5.888256005882513138640637e-290L,
     1.286607409794234447574707e-289L},  // (-665.1, 2.0)
    {-0x1.c000000000000p+1, -0x1.a9adcc7f96cf0p+19, -1.222237381529742055330988e-17L,
     3.019738342231850073978629e-2L},  // (-3.5, -871790.3905748408)
};

TEST(VectorTrig, ComplexExpWithinOneUlpOfMpmath) {
  std::vector<TCplx> z;
  for (const auto& t : kCplx) z.push_back({t.re, t.im});
  // Exp runs in place: the same TCplx array is both input and output.
  kernels::Exp(z.data(), z.data(), static_cast<kernels::Index>(z.size()));
  for (std::size_t i = 0; i < z.size(); ++i) {
    const auto& t = kCplx[i];
    // Where the reference is kInf, for example the imaginary part of (710.0, 1.0), only +inf
    // passes, through UlpError's first branch.
    EXPECT_LT(UlpError(z[i].re, t.expRe), 1.0) << t.re << " " << t.im;
    EXPECT_LT(UlpError(z[i].im, t.expIm), 1.0) << t.re << " " << t.im;
  }
  // A zero imaginary part keeps the result real, its sign included.
  EXPECT_TRUE(std::signbit(z[3].im));
  EXPECT_FALSE(std::signbit(z[4].im));
}

// C99 Annex G's special values of cexp.
TEST(VectorTrig, ComplexExpSpecialValues) {
  TCplx z[] = {{kInf, 0.0}, {-kInf, 1.0}, {-kInf, -0.0}, {kInf, 1.0}, {kNaN, 0.0},
               {1.0, kNaN}, {1.0, kInf},  {kNaN, 1.0},   {0.0, 0.0}};
  // All nine values are transformed in place with count 9.
  kernels::Exp(z, z, 9);
  EXPECT_EQ(z[0].re, kInf);
  // exp(+inf + 0i) gives +inf with an imaginary part of +0.
  EXPECT_TRUE(z[0].im == 0.0 && !std::signbit(z[0].im));
  // e^-inf is 0, so (-inf, 1.0) gives zeros. sin 1 > 0, so the imaginary zero is positive.
  EXPECT_TRUE(z[1].re == 0.0 && z[1].im == 0.0 && !std::signbit(z[1].im));
  // With an imaginary part of -0.0, the zero result keeps the negative sign.
  EXPECT_TRUE(z[2].re == 0.0 && z[2].im == 0.0 && std::signbit(z[2].im));
  EXPECT_EQ(z[3].re, kInf);  // INF·(cos 1 + i·sin 1)
  EXPECT_EQ(z[3].im, kInf);
  // A NaN real part with a zero imaginary part gives a NaN real part but keeps the imaginary part
  // at zero.
  EXPECT_TRUE(std::isnan(z[4].re));
  EXPECT_TRUE(z[4].im == 0.0);
  // Elements 5 to 7 are (1, NaN), (1, inf) and (NaN, 1); both parts must be NaN for each.
  for (int i = 5; i < 8; ++i) {
    EXPECT_TRUE(std::isnan(z[i].re)) << i;
    EXPECT_TRUE(std::isnan(z[i].im)) << i;
  }
  // exp(0 + 0i) must be exactly 1 + 0i.
  EXPECT_EQ(z[8].re, 1.0);
  EXPECT_EQ(z[8].im, 0.0);
}

// A sweep over the real part's range and imaginary parts up to 10^6 against
// the extended-precision product e^re·cos im, e^re·sin im (C library's expl,
// cosl, sinl, unrounded), with elements outside the kernel at block edges.
TEST(VectorTrig, ComplexExpSweepWithinOneUlp) {
  std::mt19937_64 rng(7);
  // The real parts span from where e^re yields subnormals to just below overflow. The imaginary
  // parts are either wide (up to ±1e6) or small (±4).
  std::uniform_real_distribution<double> re(-745.0, 710.0), im(-1e6, 1e6), small(-4.0, 4.0);
  std::vector<TCplx> z;
  // Odd elements get wide imaginary parts and even elements get small ones, so both alternate
  // through every block.
  for (int i = 0; i < 30000; ++i) z.push_back({re(rng), i % 2 ? im(rng) : small(rng)});
  // e^720 · cos 0.5 and e^720 · sin 0.5 are beyond the doubles but finite in long double. UlpError
  // therefore requires +inf for both parts at these positions.
  for (const int at : {0, 63, 64, 127, 128, 20000}) z[at] = {720.0, 0.5};
  std::vector<TCplx> w(z.size());
  // Unlike the table test, this one writes to a separate output array.
  kernels::Exp(z.data(), w.data(), static_cast<kernels::Index>(z.size()));
  double worstRe = 0.0, worstIm = 0.0;
  for (std::size_t i = 0; i < z.size(); ++i) {
    // expl is evaluated in long double, and the product with cosl or sinl is never rounded to
    // double, so the reference carries no double overflow or rounding.
    const long double m = expl(z[i].re), y = z[i].im;
    worstRe = std::max(worstRe, UlpError(w[i].re, m * cosl(y)));
    worstIm = std::max(worstIm, UlpError(w[i].im, m * sinl(y)));
  }
  EXPECT_LT(worstRe, 1.0);
  EXPECT_LT(worstIm, 1.0);
}

}  // namespace
}  // namespace orb

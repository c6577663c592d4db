/*
 * Pins down the numeric core: the exact doubles of the shared constants and factorial table, the
 * control word and rounding mode left by the start-up and rounding-switch calls, and the
 * special-value behaviour of the power, exponential, trigonometric, min/max, sign, angle,
 * rounding, fraction, range and classification routines. References are compared with exact
 * equality unless a test uses EXPECT_DOUBLE_EQ, and table-driven tests stream the case so a
 * failure names it. The FloatEnv tests change process-wide floating-point state and end with the
 * control word at FPUControlWord and any flag they raised cleared, so later tests see the default
 * environment.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "numeric/MathCore.h"

namespace orb {
namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// Gives the raw 64 bits of a double, so a test can compare NaNs, signed zeros and last-bit
// differences exactly, which a == comparison of doubles cannot do.
std::uint64_t Bits(double x) { return std::bit_cast<std::uint64_t>(x); }

// Reference values: mpmath 1.3.0 at 200 bits, rounded to the nearest double.
TEST(MathCoreConstants, AreTheNearestDoubles) {
  struct Case {
    const char* name;
    double value, expected;
  };
  const Case cases[] = {
      {"PI", PI, 3.141592653589793},
      {"LN2", LN2, 0.6931471805599453},
      {"LNPI", LNPI, 1.1447298858494002},
      {"SQRT2PI", SQRT2PI, 2.5066282746310007},
      {"LNSQRT2PI", LNSQRT2PI, 0.9189385332046728},
      {"SQRT2", SQRT2, 1.4142135623730951},
      {"INVSQRT2", INVSQRT2, 0.7071067811865476},
      {"INVSQRT2PI", INVSQRT2PI, 0.3989422804014327},
      {"INVTWOPI", INVTWOPI, 0.15915494309189535},
      {"PIDIV2", PIDIV2, 1.5707963267948966},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
}

TEST(MathCoreConstants, BitPatterns) {
  EXPECT_EQ(Bits(EPS), 0x3CB0000000000000u);
  EXPECT_EQ(EPS, std::numeric_limits<double>::epsilon());
  EXPECT_EQ(Bits(MINDOUBLE), 0x0010000000000001u);
  EXPECT_EQ(Bits(NaN), 0x7FF8000000000000u);
  EXPECT_EQ(Bits(INF), 0x7FF0000000000000u);
  EXPECT_EQ(Bits(CNAN.re), 0x7FF8000000000000u);
  EXPECT_EQ(Bits(CNAN.im), 0x7FF8000000000000u);
  EXPECT_EQ(CINF.re, INF);
  EXPECT_EQ(CINF.im, INF);
  EXPECT_EQ(MAXLNGAMMA, 2.556348e305);
  EXPECT_EQ(FPUControlWord, 0x133F);
  EXPECT_EQ(LapackControlWord, 0x123F);
  EXPECT_EQ(RegistryRoot, "\\Software\\Corvanta\\Orbanum");
  EXPECT_EQ(DefaultDirectory, "C:\\");
  EXPECT_EQ(DefaultBlockSize, 800);
}

// The reference is the exact integer k!, converted to double once.
TEST(MathCoreConstants, FactorialTableHoldsCorrectlyRoundedFactorials) {
  // 30! is about 2.65e32, far below 2^128 (about 3.4e38), so the 128-bit product stays exact for
  // every k up to 30 and the cast to double is the only rounding.
  unsigned __int128 f = 1;
  for (int k = 0; k <= 30; ++k) {
    if (k > 0) f *= static_cast<unsigned>(k);
    EXPECT_EQ(FactorialTable[k], static_cast<double>(f)) << k << "!";
  }
}

TEST(FloatEnv, StartUpLeavesRoundToNearestWithEverythingMasked) {
  StartUpMathCore();
  EXPECT_EQ(GetControlWord(), FPUControlWord);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  // Masked: a division by zero delivers INF instead of a trap.
  volatile double zero = 0.0;
  // The divisor is volatile so the division happens at run time under the control word just set,
  // instead of being folded by the compiler.
  EXPECT_EQ(1.0 / zero, INF);
  // Clears the divide-by-zero flag raised above so it does not leak into later tests in the same
  // process.
  ClearFPUExceptions();
}

TEST(FloatEnv, TruncRoundingReachesDoubleArithmeticAndIsRestored) {
  // SetTruncRounding returns the word it replaced, which the test later hands back to
  // SetControlWord; the switch reaches the C rounding mode too, as fegetround shows.
  const std::uint16_t before = SetTruncRounding();
  EXPECT_EQ(before, FPUControlWord);
  EXPECT_EQ(GetControlWord(), FPUControlWord | 0x0F00);
  EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
  volatile double one = 1.0, ten = 10.0;
  // Computed while chopping is in force: 0.1 is not exactly representable, so this quotient is
  // where the two rounding modes differ in the last bit.
  volatile double chopped = one / ten;
  // Restoring before the second division is what makes nearest differ from chopped; after it the
  // mode is round-to-nearest again.
  SetControlWord(before);
  EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  volatile double nearest = one / ten;
  // 1/10 rounds up to nearest (0x3FB999999999999A), down under chopping.
  EXPECT_EQ(Bits(nearest), 0x3FB999999999999Au);
  EXPECT_EQ(Bits(chopped), 0x3FB9999999999999u);
  EXPECT_EQ(GetControlWord(), FPUControlWord);
}

TEST(FloatEnv, LapackScopeSwitchesPrecisionAndBack) {
  {
    // LapackControlWordScope switches to LapackControlWord for its lifetime, keeping
    // round-to-nearest; once it is destroyed the word is FPUControlWord again.
    LapackControlWordScope scope;
    EXPECT_EQ(GetControlWord(), LapackControlWord);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
  }
  EXPECT_EQ(GetControlWord(), FPUControlWord);
}

TEST(FloatEnv, ClearFPUExceptionsClearsPendingFlags) {
  volatile double zero = 0.0;
  volatile double r = 1.0 / zero;
  (void)r;
  EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
  ClearFPUExceptions();
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(Power, EdgeCases) {
  struct Case {
    double base, exponent, expected;
  };
  // Limits at infinity and at a zero base follow C99 Annex F pow; the
  // negative base stays NaN even for integral exponents.
  const Case cases[] = {
      {5, 0, 1},      {0, 0, 1},          {-3, 0, 1},
      {NaN, 0, 1},    {INF, 0, 1},        {0, 2, 0},
      {0, 0.5, 0},    {0, -2, INF},       {-0.0, -1, INF},
      {-2, 2, NaN},   {-8, 1.0 / 3, NaN}, {2, NaN, NaN},
      {1, NaN, NaN},  {NaN, 2, NaN},      {2, INF, INF},
      {2, -INF, 0},   {0.5, INF, 0},      {0.5, -INF, INF},
      {INF, 2, INF},  {INF, -1, 0},       {2, 0.5, 1.4142135623730951},
      {10, -2, 0.01}, {2, 10, 1024},
  };
  for (const Case& c : cases) {
    const double r = Power(c.base, c.exponent);
    // NaN never equals NaN, so expected NaNs are checked with IsNan and every other result with
    // exact equality.
    if (IsNan(c.expected))
      EXPECT_TRUE(IsNan(r)) << c.base << "^" << c.exponent;
    else
      EXPECT_EQ(r, c.expected) << c.base << "^" << c.exponent;
  }
}

TEST(Exp, LimitsAndValues) {
  EXPECT_EQ(Exp(-INF), 0.0);
  EXPECT_EQ(Exp(INF), INF);
  EXPECT_EQ(Exp2(-INF), 0.0);
  EXPECT_EQ(Exp2(INF), INF);
  EXPECT_TRUE(IsNan(Exp(NaN)));
  EXPECT_EQ(Exp(1), 2.718281828459045);  // mpmath e
  EXPECT_EQ(Exp2(-3), 0.125);
  // 800 is above ln of the largest double (about 709.78), so Exp overflows to INF; -800 is below
  // ln of the least subnormal (about -744.4), so it underflows to 0.
  EXPECT_EQ(Exp(800), INF);
  EXPECT_EQ(Exp(-800), 0.0);
  EXPECT_EQ(Ln(0), -INF);
  EXPECT_TRUE(IsNan(Ln(-1)));
  EXPECT_EQ(Ln(1), 0.0);
  EXPECT_EQ(Log10(1000), 3.0);
  EXPECT_EQ(Ln(INF), INF);
}

TEST(Trigonometry, LargeArgumentsAreReducedCorrectly) {
  // mpmath at 300 bits: sin(1e22) = -0.8522008497671888, tan(1e22) = -1.6287782256068988.
  EXPECT_EQ(Sin(1e22), -0.8522008497671888);
  EXPECT_DOUBLE_EQ(Tan(1e22), -1.6287782256068988);
  double s, c;
  // PIDIV2 is the double nearest pi/2, a little below it, so the sine rounds to exactly 1 while
  // the cosine is the small positive gap, about 6.12e-17, not 0.
  SinCos(PIDIV2, s, c);
  EXPECT_EQ(s, 1.0);
  EXPECT_DOUBLE_EQ(c, 6.123233995736766e-17);  // mpmath cos(double(pi/2))
  EXPECT_EQ(ArcTan(1), PI / 4);
}

TEST(IntPower, EdgeCases) {
  struct Case {
    double base;
    std::int32_t exponent;
    double expected;
  };
  // Reference values of the exact powers of the doubles: mpmath 1.3.0.
  const Case cases[] = {
      {2, -2, 0.25},
      {7.5, 0, 1},
      {0, 0, 1},
      {NaN, 0, 1},
      {-2, 3, -8},
      {-2, -3, -0.125},
      {0, -1, INF},
      {2, kIntMin, 0},
      {-1, kIntMin, 1},
      {-1, kIntMax, -1},
      {0.5, kIntMin, INF},
      {10, 22, 1e22},
      {3, 40, 1.2157665459056929e+19},
      {1.1, 100, 13780.61233982238},
      {0.9, -37, 49.32046366164135},
      {1.0001, -1000, 0.9048419419327789},
      {1.0000001, 1000000, 1.1051709126143208},
      {1e300, 2, INF},
      {1e-300, 2, 0},
  };
  // kIntMin is the one exponent whose magnitude does not fit in int32; the cases expect the exact
  // powers, 2^-2^31 underflowing to 0, 0.5^-2^31 = 2^2^31 overflowing to INF and (-1)^kIntMin = 1
  // because the exponent is even.
  for (const Case& c : cases)
    EXPECT_EQ(IntPower(c.base, c.exponent), c.expected) << c.base << "^" << c.exponent;
}

TEST(MinMax, NanAndTieRules) {
  // When either argument is NaN, Min returns its first argument and Max its second; for -0.0
  // against 0.0 both return -0.0.
  EXPECT_TRUE(IsNan(Min(NaN, 1)));
  EXPECT_EQ(Min(1, NaN), 1);
  EXPECT_EQ(Max(NaN, 1), 1);
  EXPECT_TRUE(IsNan(Max(1, NaN)));
  EXPECT_EQ(Min(2.0, -3.0), -3.0);
  EXPECT_EQ(Max(2.0, -3.0), 2.0);
  EXPECT_TRUE(std::signbit(Min(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(Max(-0.0, 0.0)));
  EXPECT_EQ(Min(std::int32_t{4}, std::int32_t{-4}), -4);
  EXPECT_EQ(Max(std::int32_t{4}, std::int32_t{-4}), 4);
  double a = 1, b = 2;
  Swap(a, b);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST(Sgn, Cases) {
  EXPECT_EQ(Sgn(3.5), 1);
  EXPECT_EQ(Sgn(-1e-300), -1);
  EXPECT_EQ(Sgn(0.0), 0);
  EXPECT_EQ(Sgn(-0.0), 0);
  EXPECT_EQ(Sgn(INF), 1);
  EXPECT_EQ(Sgn(NaN), -1);
}

// References: mpmath x - 2 pi trunc(x / 2 pi) at 200 bits.
TEST(FixAngle, KeepsSignAndReducesAccurately) {
  // Worked case: 7 / 2pi truncates to 1, so FixAngle(7) = 7 - 6.283185307179586 =
  // 0.7168146928204135; the quotient truncates toward zero, so -7 maps to the negative result.
  EXPECT_EQ(FixAngle(7), 0.7168146928204135);
  EXPECT_EQ(FixAngle(-7), -0.7168146928204135);
  EXPECT_EQ(FixAngle(100), 5.752220392306203);
  EXPECT_EQ(FixAngle(1e6), 5.925621140093852);
  EXPECT_EQ(FixAngle(-1e6), -5.925621140093852);
  EXPECT_EQ(FixAngle(1e10), 5.773954235013852);
  EXPECT_EQ(FixAngle(1.0), 1.0);
  EXPECT_TRUE(IsNan(FixAngle(INF)));
}

TEST(Truncation, SaturatesToInt32) {
  struct Case {
    double x;
    std::int32_t trunc, ceil, floor;
  };
  const Case cases[] = {
      {-1.5, -1, -1, -2},
      {2, 2, 2, 2},
      {-2.7, -2, -2, -3},
      {2.7, 2, 3, 2},
      {-0.5, 0, 0, -1},
      {-0.0, 0, 0, 0},
      {2147483646.5, 2147483646, kIntMax, 2147483646},
      {2147483647.9, kIntMax, kIntMax, kIntMax},
      {-2147483648.5, kIntMin, kIntMin, kIntMin},
      {-2147483647.5, -2147483647, -2147483647, kIntMin},
      {3e10, kIntMax, kIntMax, kIntMax},
      {-3e10, kIntMin, kIntMin, kIntMin},
      {INF, kIntMax, kIntMax, kIntMax},
      {-INF, kIntMin, kIntMin, kIntMin},
      // NaN gives the hardware's integer indefinite, which no index accepts.
      {NaN, kIntMin, kIntMin, kIntMin},
  };
  // Near the int32 limits the exact result is kept where it fits: Ceil(2147483646.5) is exactly
  // kIntMax and Floor(-2147483647.5) exactly kIntMin; only beyond them, as for 3e10 or INF, do the
  // functions saturate.
  for (const Case& c : cases) {
    EXPECT_EQ(Trunc(c.x), c.trunc) << c.x;
    EXPECT_EQ(Ceil(c.x), c.ceil) << c.x;
    EXPECT_EQ(Floor(c.x), c.floor) << c.x;
  }
}

// The host's Round rounds halves to the even integer (IEEE 754
// roundTiesToEven), unlike std::round.
TEST(Truncation, RoundTakesHalvesToEven) {
  struct Case {
    double x, rounded;
    std::int32_t round;
  };
  const Case cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 4},
      {-2.5, -2, -2},
      {-3.5, -4, -4},
      {0.5, 0, 0},
      {-0.5, -0.0, 0},
      {1.5, 2, 2},
      {2.4999999999999996, 2, 2},
      {2.5000000000000004, 3, 3},
      {-7.75, -8, -8},
      {4503599627370495.5, 4503599627370496.0, kIntMax},  // 2^52 - 0.5: even neighbour above
      {4503599627370497.0, 4503599627370497.0, kIntMax},  // beyond 2^52 every double is integral
      {2147483646.5, 2147483646, 2147483646},
      {2147483647.5, 2147483648.0, kIntMax},
      {-2147483648.5, -2147483648.0, kIntMin},
      {INF, INF, kIntMax},
      {-INF, -INF, kIntMin},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.x), c.rounded) << c.x;
    // Round first rounds halves to even and then saturates: 2147483647.5 rounds to 2147483648, one
    // above kIntMax, so Round gives kIntMax, while -2147483648.5 rounds to -2147483648, which is
    // kIntMin itself.
    EXPECT_EQ(Round(c.x), c.round) << c.x;
  }
  // RoundHalfEven keeps the sign, so -0.5 becomes -0.0, a difference that EXPECT_EQ in the table
  // cannot see.
  EXPECT_TRUE(std::signbit(RoundHalfEven(-0.5)));
  EXPECT_TRUE(IsNan(RoundHalfEven(NaN)));
  EXPECT_EQ(Round(NaN), kIntMin);
}

TEST(Truncation, FracIsExactAndKeepsTheSign) {
  EXPECT_EQ(Frac(-2.75), -0.75);
  EXPECT_EQ(Frac(2.75), 0.75);
  EXPECT_EQ(Frac(1e300), 0.0);
  // 2147483648.5 lies beyond the int32 range, yet its fraction is kept, unlike Trunc above, which
  // saturates there.
  EXPECT_EQ(Frac(2147483648.5), 0.5);
  EXPECT_EQ(Frac(-4503599627370495.5), -0.5);
  EXPECT_EQ(Frac(0.1), 0.1);
  EXPECT_TRUE(IsNan(Frac(INF)));
  EXPECT_TRUE(IsNan(Frac(NaN)));
}

TEST(Ranges, CheckClampAndCopySign) {
  // The argument order is low, value, high, with both bounds inclusive; a NaN value is never in
  // range, and ClampRange passes it through.
  EXPECT_TRUE(CheckRange(1, 1, 3));
  EXPECT_TRUE(CheckRange(1, 3, 3));
  EXPECT_FALSE(CheckRange(1, 4, 3));
  EXPECT_TRUE(CheckRange(0.0, 0.5, 1.0));
  EXPECT_FALSE(CheckRange(0.0, NaN, 1.0));
  EXPECT_EQ(ClampRange(1, -5, 3), 1);
  EXPECT_EQ(ClampRange(1, 5, 3), 3);
  EXPECT_EQ(ClampRange(1, 2, 3), 2);
  EXPECT_EQ(ClampRange(0.0, -0.5, 1.0), 0.0);
  EXPECT_EQ(ClampRange(0.0, 1.5, 1.0), 1.0);
  EXPECT_TRUE(IsNan(ClampRange(0.0, NaN, 1.0)));
  EXPECT_EQ(CopySign(3, -1), -3);
  EXPECT_EQ(CopySign(-3, 2), 3);
  EXPECT_EQ(CopySign(-3, -0.0), 3);  // S >= 0 holds for -0
  // The sign is taken from the test S >= 0, which is false for a NaN S, so the result is negative.
  EXPECT_EQ(CopySign(3, NaN), -3);
}

TEST(NanInfTests, ClassifyEveryKindOfDouble) {
  struct Case {
    double x;
    bool nan, inf;
  };
  const Case cases[] = {
      {NaN, true, false},
      {-NaN, true, false},
      {std::bit_cast<double>(std::uint64_t{0x7FF0000000000001}), true, false},  // signalling
      {INF, false, true},
      {-INF, false, true},
      {0.0, false, false},
      {-0.0, false, false},
      {std::numeric_limits<double>::max(), false, false},
      {std::numeric_limits<double>::denorm_min(), false, false},
      {-1.5, false, false},
  };
  for (const Case& c : cases) {
    // IsNan must recognise NaNs of either sign and the signalling pattern; the bits are printed
    // because a NaN's printed value alone does not show which case failed.
    EXPECT_EQ(IsNan(c.x), c.nan) << Bits(c.x);
    EXPECT_EQ(IsInf(c.x), c.inf) << Bits(c.x);
    EXPECT_EQ(IsNanOrInf(c.x), c.nan || c.inf) << Bits(c.x);
  }
}

}  // namespace
}  // namespace orb

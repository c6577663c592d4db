// The constants of the vector exp, shared by the real kernel (VectorMath.cpp)
// and the complex one (VectorTrig.cpp), which keeps the same reduction and
// polynomial but carries the result as an unevaluated sum.
#pragma once

namespace orb::kernels::exp_reduction {

// Adding 1.5·2^52 rounds a double of magnitude below 2^51 to an integer in the
// low bits of the sum (round to nearest even, the fixed rounding mode).
constexpr double kRoundMagic = 0x1.8p52;

// Argument reduction as in fdlibm's e_exp.c (Sun Microsystems, 1993):
// r = x - k·ln2 with ln2 split in two, so that hi = x - k·Ln2Hi is exact.
constexpr double kLn2Hi = 6.93147180369123816490e-01;
constexpr double kLn2Lo = 1.90821492927058770002e-10;
constexpr double kInvLn2 = 1.44269504088896338700e+00;

// Below kClampLow e^x is 0 and above kClampHigh INF already; x clamped to
// them keeps k within the range that the scaling by 2^k1·2^k2 (k = k1 + k2,
// each factor a normal number) covers. The kernels clamp with two selects,
// each comparison on its own: a nested select would be a conditional
// comparison, which the compiler may not vectorise under trapping math.
// NaN passes.
constexpr double kClampLow = -746.0;
constexpr double kClampHigh = 710.0;

// (e^r - 1 - r)/r² on |r| <= ln2/2: the Chebyshev fit of degree 10 (mpmath
// chebyfit, 50 digits), max error 1.7e-19 in e^r.
constexpr double Q0 = 0x1.0000000000000p-1;
constexpr double Q1 = 0x1.5555555555557p-3;
constexpr double Q2 = 0x1.5555555555556p-5;
constexpr double Q3 = 0x1.11111111100d5p-7;
constexpr double Q4 = 0x1.6c16c16c162d1p-10;
constexpr double Q5 = 0x1.a01a01abeb69fp-13;
constexpr double Q6 = 0x1.a01a01a6da7e2p-16;
constexpr double Q7 = 0x1.71de0226bd07ap-19;
constexpr double Q8 = 0x1.27e4db5e389d2p-22;
constexpr double Q9 = 0x1.af4e000e84be8p-26;
constexpr double Q10 = 0x1.1f73102e57f8bp-29;

}  // namespace orb::kernels::exp_reduction

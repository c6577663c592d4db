// Scalar foundation of the numeric core: the floating-point environment,
// shared constants, the one error path, the elementary real functions, the
// gamma functions and the complex scalar type with its arithmetic and order.
//
// The functions that element-wise kernels call per element are inline here;
// the gamma functions and the floating-point environment live in Gamma.cpp
// and FloatEnv.cpp.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orb {

// The base exception of the whole system; every failed check ends here.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
};

// Raises orb::Exception with Msg. The only way the numeric core and the
// statistics routines report a failed check.
[[noreturn]] void ERaise(const std::string& Msg);

// How a routine whose sizes come from outside (a file, a text) reports that
// their storage cannot be had (std::bad_alloc, or more doubles than an int
// counts): "<Routine>: out of memory for a 20000 x 19999 real matrix
// (3.0 GB)", or "... for a complex vector of 5000000 elements (76.3 MB)".
[[noreturn]] void RaiseOutOfMemory(std::string_view Routine, std::int64_t Rows, std::int64_t Cols,
                                   bool Complex);
[[noreturn]] void RaiseOutOfMemory(std::string_view Routine, std::int64_t Length, bool Complex);

// Text from outside (a file, a grid, the clipboard) as a message quotes it:
// every control character visible as \t, \r, \n, \0 or \xNN (DEL included),
// so that no line end hides in a message and no NUL ends it early. Other
// bytes, UTF-8 among them, are kept as they are.
std::string VisibleText(std::string_view Text);

// Real part first, then imaginary part: the layout of complex vector storage.
struct TCplx {
  double re;
  double im;
};
static_assert(sizeof(TCplx) == 16, "TCplx must stay two packed doubles");

using TSampleArray = std::vector<double>;
using TCplxArray = std::vector<TCplx>;
using TIntArray = std::vector<std::int32_t>;
using T2DSampleArray = std::vector<TSampleArray>;
using T2DCplxArray = std::vector<TCplxArray>;

// ---------------------------------------------------------------------------
// Constants. They are compile-time values, so kernels fold them and nothing
// has to be filled before first use.

inline constexpr double PI = 3.14159265358979323846;
inline constexpr double LN2 = 0.69314718055994530942;
inline constexpr double LNPI = 1.1447298858494002;
inline constexpr double SQRT2PI = 2.5066282746310007;
inline constexpr double LNSQRT2PI = 0.9189385332046728;
inline constexpr double SQRT2 = 1.41421356237309504880;
inline constexpr double INVSQRT2 = 0.70710678118654752440;
// 2^-52, the spacing of doubles at 1.
inline constexpr double EPS = std::bit_cast<double>(std::uint64_t{0x3CB0000000000000});
// One unit in the last place above the smallest normal double.
inline constexpr double MINDOUBLE = std::bit_cast<double>(std::uint64_t{0x0010000000000001});
// Above this LnGamma overflows a double.
inline constexpr double MAXLNGAMMA = 2.556348e305;
inline constexpr TCplx C_ZERO{0.0, 0.0};
inline constexpr TCplx C_ONE{1.0, 0.0};
// x87 control word of the process: all six exceptions masked, 64-bit
// precision, round to nearest (and the affine-infinity bit).
inline constexpr std::uint16_t FPUControlWord = 0x133F;
// The same with 53-bit precision, for LAPACK calls that expect double rounding.
inline constexpr std::uint16_t LapackControlWord = 0x123F;
// Named NaN, not NAN: NAN is a macro of <cmath>. Positive quiet not-a-number.
inline constexpr double NaN = std::bit_cast<double>(std::uint64_t{0x7FF8000000000000});
inline constexpr double INF = std::bit_cast<double>(std::uint64_t{0x7FF0000000000000});
inline constexpr TCplx CNAN{NaN, NaN};
inline constexpr TCplx CINF{INF, INF};
inline constexpr std::string_view RegistryRoot = "\\Software\\Corvanta\\Orbanum";
inline constexpr std::string_view DefaultDirectory = "C:\\";
inline constexpr std::int32_t DefaultBlockSize = 800;

inline constexpr double INVSQRT2PI = 0.39894228040143267794;
inline constexpr double INVTWOPI = 0.15915494309189533577;
inline constexpr double PIDIV2 = 1.57079632679489661923;

static_assert(std::bit_cast<std::uint64_t>(NaN) == 0x7FF8000000000000,
              "NaN has its sign bit clear");
static_assert(std::numeric_limits<double>::is_iec559, "the numeric core needs IEEE doubles");

// k! for k = 0..30, each correctly rounded to double (exact up to 22!).
inline constexpr std::array<double, 31> FactorialTable = {
    1.0,
    1.0,
    2.0,
    6.0,
    24.0,
    120.0,
    720.0,
    5040.0,
    40320.0,
    362880.0,
    3628800.0,
    39916800.0,
    479001600.0,
    6227020800.0,
    87178291200.0,
    1307674368000.0,
    20922789888000.0,
    355687428096000.0,
    6402373705728000.0,
    121645100408832000.0,
    2432902008176640000.0,
    51090942171709440000.0,
    1124000727777607680000.0,
    25852016738884976640000.0,
    620448401733239439360000.0,
    15511210043330985984000000.0,
    403291461126605635584000000.0,
    10888869450418352160768000000.0,
    304888344611713860501504000000.0,
    8841761993739701954543616000000.0,
    265252859812191058636308480000000.0,
};

// ---------------------------------------------------------------------------
// Floating-point environment. On x86 the x87 control word is the reference;
// its exception masks and rounding control are mirrored into MXCSR, so that
// double arithmetic on SSE follows the same word. Elsewhere the word is kept
// per thread and only its rounding control reaches <cfenv>.

// The current control word (reserved bits read as zero).
std::uint16_t GetControlWord();
void SetControlWord(std::uint16_t CW);
// Sets precision and rounding control to all ones (64-bit, round toward zero)
// and returns the previous word, which the caller restores with SetControlWord.
std::uint16_t SetTruncRounding();
// Clears pending exception flags of the x87 unit and of MXCSR.
void ClearFPUExceptions();

// Switches to LapackControlWord for one LAPACK call and back to
// FPUControlWord on scope exit. On x86-64, where doubles run on SSE, only the
// x87 precision changes, which LAPACK does not use.
class LapackControlWordScope {
 public:
  LapackControlWordScope() { SetControlWord(LapackControlWord); }
  ~LapackControlWordScope() { SetControlWord(FPUControlWord); }
  LapackControlWordScope(const LapackControlWordScope&) = delete;
  LapackControlWordScope& operator=(const LapackControlWordScope&) = delete;
};

// Start-up of this unit: clears pending exceptions, loads FPUControlWord
// (and masks everything, round to nearest, no flush-to-zero in MXCSR), then
// clears pending exceptions again. Called by StartUpNumericCore.
void StartUpMathCore();

// ---------------------------------------------------------------------------
// Tests for not-a-number and infinity, on the bits so that no compiler
// option can fold them away.

constexpr bool IsNan(double X) {
  return (std::bit_cast<std::uint64_t>(X) & 0x7FFFFFFFFFFFFFFF) > 0x7FF0000000000000;
}
constexpr bool IsInf(double X) {
  return (std::bit_cast<std::uint64_t>(X) & 0x7FFFFFFFFFFFFFFF) == 0x7FF0000000000000;
}
constexpr bool IsNanOrInf(double X) {
  return (std::bit_cast<std::uint64_t>(X) & 0x7FF0000000000000) == 0x7FF0000000000000;
}

// ---------------------------------------------------------------------------
// Ranges, sign and truncation.

// The integer forms take one integer type throughout, so that a call mixing
// integers and doubles resolves to the double form.
template <std::integral I>
constexpr bool CheckRange(I Low, I Value, I High) {
  return Low <= Value && Value <= High;
}
constexpr bool CheckRange(double Low, double Value, double High) {
  return Low <= Value && Value <= High;
}
template <std::integral I>
constexpr I ClampRange(I Low, I Value, I High) {
  return Value < Low ? Low : (Value > High ? High : Value);
}
constexpr double ClampRange(double Low, double Value, double High) {
  return Value < Low ? Low : (Value > High ? High : Value);
}

// |X| with the sign of S, where S = -0 counts as positive and NaN as negative.
inline double CopySign(double X, double S) { return S >= 0 ? std::fabs(X) : -std::fabs(X); }

// An integral double into int32, saturating at both ends; NaN gives INT32_MIN
// (the "integer indefinite" of the hardware, which no index check accepts).
constexpr std::int32_t SaturateToInt32(double T) {
  if (T > -2147483649.0 && T < 2147483648.0) return static_cast<std::int32_t>(T);
  return T > 0 ? std::numeric_limits<std::int32_t>::max()
               : std::numeric_limits<std::int32_t>::min();
}

// X rounded toward zero, saturated to the int32 range.
inline std::int32_t Trunc(double X) { return SaturateToInt32(std::trunc(X)); }
// X minus X rounded toward zero: exact, keeps the sign of X, 0 for every
// integral double however large; NaN for infinities.
inline double Frac(double X) { return X - std::trunc(X); }
inline std::int32_t Ceil(double X) { return SaturateToInt32(std::ceil(X)); }
inline std::int32_t Floor(double X) { return SaturateToInt32(std::floor(X)); }
// The host's Round kept in double: the nearest integer, halves to the even
// one (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), whatever the rounding mode;
// NaN and the infinities are returned as they are.
inline double RoundHalfEven(double X) {
  const double r = std::round(X);  // halves away from zero
  return std::fabs(X - std::trunc(X)) == 0.5 ? 2.0 * std::round(X / 2.0) : r;
}
// RoundHalfEven saturated to the int32 range, as Trunc.
inline std::int32_t Round(double X) { return SaturateToInt32(RoundHalfEven(X)); }

// 1 for X > 0, 0 for X = 0 (either zero), else -1 (NaN included).
constexpr std::int32_t Sgn(double X) { return X > 0 ? 1 : (X == 0 ? 0 : -1); }

// Min returns A for an unordered pair, Max returns B: Min(NaN, 1) = NaN,
// Min(1, NaN) = 1, Max(NaN, 1) = 1, Max(1, NaN) = NaN.
constexpr double Min(double A, double B) { return A > B ? B : A; }
constexpr double Max(double A, double B) { return A >= B ? A : B; }
// Ties return A. One integer type throughout, as for CheckRange.
template <std::integral I>
constexpr I Min(I A, I B) {
  return B < A ? B : A;
}
template <std::integral I>
constexpr I Max(I A, I B) {
  return B > A ? B : A;
}
constexpr void Swap(double& A, double& B) {
  const double t = A;
  A = B;
  B = t;
}

// ---------------------------------------------------------------------------
// Elementary functions: the C library's, which reduce every argument
// correctly (also Sin(1e22)) and are accurate to within an ulp.

inline double Sin(double X) { return std::sin(X); }
inline double Tan(double X) { return std::tan(X); }
inline void SinCos(double X, double& S, double& C) {
  S = std::sin(X);
  C = std::cos(X);
}
inline double ArcTan(double X) { return std::atan(X); }
// Ln(0) = -INF, Ln of a negative number is NaN.
inline double Ln(double X) { return std::log(X); }
inline double Log10(double X) { return std::log10(X); }
// Exp(-INF) = 0, Exp(INF) = INF.
inline double Exp(double X) { return std::exp(X); }
inline double Exp2(double X) { return std::exp2(X); }

// Exponent 0 gives 1 for every base (NaN included). A base of 0 gives 0 for a
// positive exponent and INF for a negative one; a negative base gives NaN
// even for integral exponents (use IntPower there); a NaN exponent gives NaN.
// Infinite arguments give their limits.
inline double Power(double Base, double Exponent) {
  if (Exponent == 0) return 1.0;
  if (IsNan(Exponent)) return NaN;
  if (Base == 0) return Exponent > 0 ? 0.0 : INF;
  if (!(Base > 0)) return NaN;
  return std::pow(Base, Exponent);
}

// Binary powering over the bits of |Exponent| in extended precision, where
// the rounding errors of the few squarings stay far below double's; beyond
// |Exponent| = 64 they would be amplified by the squarings, and the correctly
// rounded library power takes over. INT32_MIN is handled through its
// unsigned magnitude.
inline double IntPower(double Base, std::int32_t Exponent) {
  std::uint32_t n = Exponent < 0 ? 0u - static_cast<std::uint32_t>(Exponent)
                                 : static_cast<std::uint32_t>(Exponent);
  if (n > 64) return std::pow(Base, static_cast<double>(Exponent));
  long double b = Base;
  long double r = 1.0L;
  while (n != 0) {
    if (n & 1u) r *= b;
    n >>= 1;
    if (n != 0) b *= b;
  }
  return static_cast<double>(Exponent < 0 ? 1.0L / r : r);
}

// X - 2 pi Trunc(X / 2 pi) in extended precision: keeps the sign of X and has
// magnitude below 2 pi. Cody-Waite reduction: 2 pi = kHi + kLo with kHi of 32
// bits, so t kHi is exact for |t| < 2^32 (|X| below about 2.7e10) and the
// result is accurate to the last bit there, not only to |X| 1e-19.
inline double FixAngle(double X) {
  constexpr long double kTwoPi = 6.283185307179586476925286766559005768L;
  constexpr long double kHi = 6.2831853069365024566650390625L;
  constexpr long double kLo = 2.430840202602477040586666312879240427645e-10L;
  const long double x = X;
  const long double t = std::trunc(x / kTwoPi);
  long double r = (x - t * kHi) - t * kLo;
  // The quotient may have rounded up to the next integer.
  if (x > 0 && r < 0) r += kTwoPi;
  if (x < 0 && r > 0) r -= kTwoPi;
  return static_cast<double>(r);
}

// ---------------------------------------------------------------------------
// Gamma functions on the extended-precision Cephes coefficient sets.

// Gamma(0) and gamma at even negative integers are -INF, at odd negative
// integers +INF; Gamma(+INF) = INF, Gamma(-INF) and Gamma(NaN) are NaN.
double Gamma(double X);
// ln |Gamma(X)|; -INF at 0 and the negative integers, INF above MAXLNGAMMA
// and at either infinity.
double LnGamma(double X);
// The same in extended precision, for callers that combine several log-gamma
// values before rounding (the distribution functions).
long double LnGammaExt(long double X);

// Helpers of Gamma and LnGamma, in extended precision throughout.
// sqrt(2 pi) x^(x - 1/2) e^-x (1 + P(1/x)/x) for X > 13.
long double StirlingGamma(long double X);
// The sign of Gamma(X): 1 for X > 0; below, 1 when Trunc(|X|) is odd.
std::int32_t GammaSign(double X);
// Z Gamma(X) for |X| <= 1/32 from the series of 1/Gamma near 0.
long double GammaSmall(long double Z, long double X);
// (X - 1/2) ln X - X + ln sqrt(2 pi) + A(1/X^2)/X.
long double StirlingLnGamma(long double X);

// ---------------------------------------------------------------------------
// Complex arithmetic. Products and quotients are formed in extended precision
// and rounded once; a zero divisor gives infinities or NaN, no exception.

constexpr TCplx Cplx(double Re, double Im) { return TCplx{Re, Im}; }
constexpr TCplx CAdd(const TCplx& A, const TCplx& B) { return TCplx{A.re + B.re, A.im + B.im}; }
constexpr TCplx CSub(const TCplx& A, const TCplx& B) { return TCplx{A.re - B.re, A.im - B.im}; }
inline TCplx CMul(const TCplx& A, const TCplx& B) {
  const long double ar = A.re, ai = A.im, br = B.re, bi = B.im;
  return TCplx{static_cast<double>(ar * br - ai * bi), static_cast<double>(ar * bi + br * ai)};
}
// The squared magnitude of B cannot overflow or underflow in extended
// precision for any finite double B.
inline TCplx CDiv(const TCplx& A, const TCplx& B) {
  const long double ar = A.re, ai = A.im, br = B.re, bi = B.im;
  const long double s = 1.0L / (br * br + bi * bi);
  return TCplx{static_cast<double>(s * (br * ar + bi * ai)),
               static_cast<double>(s * (br * ai - bi * ar))};
}
inline TCplx CDivReal(const TCplx& Z, double X) {
  const long double s = 1.0L / X;
  return TCplx{static_cast<double>(Z.re * s), static_cast<double>(Z.im * s)};
}
constexpr TCplx Conj(const TCplx& Z) { return TCplx{Z.re, -Z.im}; }
// Change of sign, not signum.
constexpr TCplx Sign(const TCplx& Z) { return TCplx{-Z.re, -Z.im}; }
constexpr bool CEqual(const TCplx& A, const TCplx& B) { return A.re == B.re && A.im == B.im; }

// ---------------------------------------------------------------------------
// Total order of complex values: by squared magnitude, ties by the argument
// in (-pi, pi]. The magnitude key is formed in extended precision and rounded
// to double, so values whose magnitudes agree to double precision count as
// equal and are ordered by angle. Where both rounded keys overflow to INF or
// fall below the normal range, the extended keys decide instead.

namespace detail {

inline long double MagnitudeKey(const TCplx& Z) {
  const long double re = Z.re, im = Z.im;
  return re * re + im * im;
}

// > 0 when A is larger in magnitude, < 0 when smaller, 0 for a tie (and for
// a NaN key, which the angle then orders).
inline int CompareMagnitude(const TCplx& A, const TCplx& B) {
  const long double ka = MagnitudeKey(A), kb = MagnitudeKey(B);
  const double da = static_cast<double>(ka), db = static_cast<double>(kb);
  if (da > db) return 1;
  if (da < db) return -1;
  if (da == db && !(da >= std::numeric_limits<double>::min() && da < INF)) {
    if (ka > kb) return 1;
    if (ka < kb) return -1;
  }
  return 0;
}

// 1: re < 0, im < 0; 2: re >= 0, im < 0; 3: re >= 0, im >= 0; 4: re < 0, im >= 0.
constexpr int Quadrant(const TCplx& Z) {
  if (Z.re < 0) return Z.im < 0 ? 1 : 4;
  return Z.im < 0 ? 2 : 3;
}

}  // namespace detail

// A's argument above B's, for values of equal magnitude.
constexpr bool CQuadrantGreater(const TCplx& A, const TCplx& B) {
  const int qa = detail::Quadrant(A), qb = detail::Quadrant(B);
  if (qa != qb) return qa > qb;
  return qa <= 2 ? A.re > B.re : A.re < B.re;
}
constexpr bool CQuadrantLess(const TCplx& A, const TCplx& B) {
  const int qa = detail::Quadrant(A), qb = detail::Quadrant(B);
  if (qa != qb) return qa < qb;
  return qa <= 2 ? A.re < B.re : A.re > B.re;
}
inline bool CGreater(const TCplx& A, const TCplx& B) {
  const int c = detail::CompareMagnitude(A, B);
  return c != 0 ? c > 0 : CQuadrantGreater(A, B);
}
inline bool CLess(const TCplx& A, const TCplx& B) {
  const int c = detail::CompareMagnitude(A, B);
  return c != 0 ? c < 0 : CQuadrantLess(A, B);
}
// R may alias A or B.
inline bool CMaxOf(const TCplx& A, const TCplx& B, TCplx& R) {
  const bool g = CGreater(A, B);
  R = g ? A : B;
  return g;
}
inline bool CMinOf(const TCplx& A, const TCplx& B, TCplx& R) {
  const bool l = CLess(A, B);
  R = l ? A : B;
  return l;
}

}  // namespace orb

// The number text (FormatFloat, StrToFloat, StrToVal, CplxToStr...) is part
// of this unit's interface, so every user of the scalar core has it, but
// lives in a header of its own for its size. It comes last because it builds
// on the declarations above (TCplx, ERaise); when NumberText.h is included
// first, its own include of this header reaches this line with NumberText.h
// already open, and #pragma once ends the cycle.
#include "numeric/NumberText.h"

// Gamma and log-gamma after the extended-precision gamma functions of the
// Cephes Mathematical Library (S. L. Moshier, gammal.c): the same rational
// and asymptotic approximations, thresholds and recurrences, evaluated in
// long double. The coefficients keep their published extended-precision
// values, so the rational forms are accurate to about 1e-20 before the final
// rounding to double.
//
// Reflection and the parity of the sign use floating truncation, so they
// stay right for |x| >= 2^31, where an int32 conversion would not.
#include <array>
#include <cmath>
#include <cstddef>

#include "numeric/MathCore.h"

namespace orb {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kSqrt2Pi = 2.506628274631000502415765284811045253L;
constexpr long double kLnPi = 1.144729885849400174143427351353058712L;
constexpr long double kLnSqrt2Pi = 0.918938533204672741780329736405617640L;

// Horner's rule, highest power first.
template <std::size_t N>
long double Polynomial(const std::array<long double, N>& c, long double x) {
  long double r = c[0];
  for (std::size_t i = 1; i < N; ++i) r = r * x + c[i];
  return r;
}

// Horner's rule with an implied leading coefficient 1.
template <std::size_t N>
long double MonicPolynomial(const std::array<long double, N>& c, long double x) {
  long double r = x + c[0];
  for (std::size_t i = 1; i < N; ++i) r = r * x + c[i];
  return r;
}

// Gamma(x + 2) = P(x) / Q(x), 0 <= x <= 1; peak relative error 1.83e-20.
constexpr std::array<long double, 8> kGammaP = {
    4.212760487471622013093E-5L, 4.542931960608009155600E-4L, 4.092666828394035500949E-3L,
    2.385363243461108252554E-2L, 1.113062816019361559013E-1L, 3.629515436640239168939E-1L,
    8.378004301573126728826E-1L, 1.000000000000000000009E0L,
};
constexpr std::array<long double, 9> kGammaQ = {
    -1.397148517476170440917E-5L, 2.346584059160635244282E-4L, -1.237799246653152231188E-3L,
    -7.955933682494738320586E-4L, 2.773706565840072979165E-2L, -4.633887671244534213831E-2L,
    -2.243510905670329164562E-1L, 4.150160950588455434583E-1L, 9.999999999999999999908E-1L,
};

// 1/Gamma(x) = x S(x), 0 < x < 1/32; peak relative error 4.2e-23.
constexpr std::array<long double, 9> kGammaS = {
    -1.193945051381510095614E-3L, 7.220599478036909672331E-3L, -9.622023360406271645744E-3L,
    -4.219773360705915470089E-2L, 1.665386113720805206758E-1L, -4.200263503403344054473E-2L,
    -6.558780715202540684668E-1L, 5.772156649015328608253E-1L, 1.000000000000000000000E0L,
};
// 1/Gamma(-x) = x SN(x), 0 < x < 1/32; peak relative error 5.16e-23.
constexpr std::array<long double, 9> kGammaSN = {
    1.133374167243894382010E-3L,  7.220837261893170325704E-3L,  9.621911155035976733706E-3L,
    -4.219773343731191721664E-2L, -1.665386113944413519335E-1L, -4.200263503402112910504E-2L,
    6.558780715202536547116E-1L,  5.772156649015328608727E-1L,  -1.000000000000000000000E0L,
};

// Stirling correction 1 + w STIR(w), w = 1/x, 13 <= x <= 1024; peak relative
// error 9.44e-21.
constexpr std::array<long double, 9> kStirling = {
    7.147391378143610789273E-4L,  -2.363848809501759061727E-5L, -5.950237554056330156018E-4L,
    6.989332260623193171870E-5L,  7.840334842744753003862E-4L,  -2.294719747873185405699E-4L,
    -2.681327161876304418288E-3L, 3.472222222230075327854E-3L,  8.333333333333331800504E-2L,
};
// The asymptotic Stirling series, for x > 1024.
constexpr std::array<long double, 6> kStirlingAsymptotic = {
    6.97281375836585777429E-5L,  7.84039221720066627474E-4L, -2.29472093621399176955E-4L,
    -2.68132716049382716049E-3L, 3.47222222222222222222E-3L, 8.33333333333333333333E-2L,
};

// ln Gamma(x + 2) = x B(x) / C(x), 0 <= x <= 1, C monic.
constexpr std::array<long double, 7> kLnGammaB = {
    -2.163690827643812857640E3L, -8.723871522843511459790E4L, -1.104326814691464261197E6L,
    -6.111225012005214299996E6L, -1.625568062543700591014E7L, -2.003937418103815175475E7L,
    -8.875666783650703802159E6L,
};
constexpr std::array<long double, 7> kLnGammaC = {
    -5.139481484435370143617E2L, -3.403570840534304670537E4L, -6.227441164066219501697E5L,
    -4.814940379411882186630E6L, -1.785433287045078156959E7L, -3.138646407656182662088E7L,
    -2.099336717757895876142E7L,
};

// ln Gamma(x) = (x - 1/2) ln x - x + ln sqrt(2 pi) + A(1/x^2)/x, x >= 8; peak
// relative error 1.51e-21.
constexpr std::array<long double, 7> kLnGammaA = {
    4.885026142432270781165E-3L,  -1.880801938119376907179E-3L, 8.412723297322498080632E-4L,
    -5.952345851765688514613E-4L, 7.936507795855070755671E-4L,  -2.777777777750349603440E-3L,
    8.333333333333331447505E-2L,
};

long double LnGammaRational(long double x) {
  return x * Polynomial(kLnGammaB, x) / MonicPolynomial(kLnGammaC, x);
}

// ln Gamma on [1/2, 2), where the function passes through its zeros at 1
// and 2 and the recurrence's sum ln|z| + ln Gamma(x) cancels. On [1, 2) the
// logarithm of z = 1/x is taken as -log1p(x - 1) (x - 1 is exact), which
// keeps the relative accuracy at 1; below 1 one more step does the same.
// Just below 2 the [2, 3) form is used directly at x - 2: that close outside
// the fitted interval its error grows only by a small factor, while the
// recurrence would lose all relative accuracy.
long double LnGammaNearZeros(long double x) {
  if (x < 1.0L) return LnGammaNearZeros(x + 1.0L) - std::log1p(x - 1.0L);
  if (x > 2.0L - 0.03125L) return LnGammaRational(x - 2.0L);
  const long double t = x - 1.0L;
  return -std::log1p(t) + LnGammaRational(t);
}

bool IsGammaPole(double X) { return X == 0 || (X < 0 && Frac(X) == 0); }

}  // namespace

long double StirlingGamma(long double X) {
  const long double w = 1.0L / X;
  const long double c = X > 1024.0L ? 1.0L + w * Polynomial(kStirlingAsymptotic, w)
                                    : 1.0L + w * Polynomial(kStirling, w);
  // The power in one piece: in extended precision it cannot overflow before
  // the double result does.
  return kSqrt2Pi * std::exp((X - 0.5L) * std::log(X) - X) * c;
}

std::int32_t GammaSign(double X) {
  if (X > 0) return 1;
  return std::fmod(std::trunc(std::fabs(X)), 2.0) == 1.0 ? 1 : -1;
}

long double GammaSmall(long double Z, long double X) {
  if (X >= 0) return Z / (X * Polynomial(kGammaS, X));
  return Z / (-X * Polynomial(kGammaSN, -X));
}

long double StirlingLnGamma(long double X) {
  const long double q = (X - 0.5L) * std::log(X) - X + kLnSqrt2Pi;
  if (X > 1e10L) return q;
  const long double p = 1.0L / (X * X);
  return q + Polynomial(kLnGammaA, p) / X;
}

double Gamma(double X) {
  if (IsNan(X)) return NaN;
  if (X == INF) return INF;
  if (IsGammaPole(X)) return GammaSign(X) * INF;
  const long double q = std::fabs(static_cast<long double>(X));
  if (q > 13.0L) {
    if (X >= 0) return static_cast<double>(StirlingGamma(q));
    // Reflection: Gamma(-q) = -pi / (q sin(pi q) Gamma(q)), with the argument
    // of the sine reduced to |z| <= 1/2 first.
    const long double p = std::trunc(q);
    long double z = q - p;
    if (z > 0.5L) z = q - (p + 1.0L);
    const long double d = std::fabs(q * std::sin(kPi * z)) * StirlingGamma(q);
    return static_cast<double>(GammaSign(X) * kPi / d);
  }
  // Here |x| <= 13 and every step of x below is exact in long double.
  long double x = X;
  long double z = 1.0L;
  while (x >= 3.0L) {
    x -= 1.0L;
    z *= x;
  }
  while (x < -0.03125L) {
    z /= x;
    x += 1.0L;
  }
  if (x <= 0.03125L) return static_cast<double>(GammaSmall(z, x));
  while (x < 2.0L) {
    z /= x;
    x += 1.0L;
  }
  if (x == 2.0L) return static_cast<double>(z);
  x -= 2.0L;
  return static_cast<double>(z * Polynomial(kGammaP, x) / Polynomial(kGammaQ, x));
}

long double LnGammaExt(long double X) {
  if (std::isnan(X)) return NaN;
  if (std::isinf(X)) return INF;
  if (X == 0 || (X < 0 && X == std::trunc(X))) return -INF;
  if (X > MAXLNGAMMA) return INF;
  const long double q = std::fabs(X);
  if (q > 34.0L) {
    if (X >= 0) return StirlingLnGamma(q);
    // Reflection: ln|Gamma(-q)| = ln pi - ln|q sin(pi q)| - ln Gamma(q).
    const long double p = std::trunc(q);
    long double z = q - p;
    if (z > 0.5L) z = p + 1.0L - q;
    const long double s = q * std::sin(kPi * z);
    return kLnPi - std::log(s) - StirlingLnGamma(q);
  }
  if (X >= 13.0L) return StirlingLnGamma(q);
  if (X >= 0.5L && X < 2.0L) return LnGammaNearZeros(X);
  // Here -34 <= x < 13 and every step of x below is exact in long double.
  long double x = X;
  long double z = 1.0L;
  while (x >= 3.0L) {
    x -= 1.0L;
    z *= x;
  }
  while (x < 2.0L) {
    if (std::fabs(x) <= 0.03125L) return std::log(std::fabs(GammaSmall(z, x)));
    z /= x;
    x += 1.0L;
  }
  if (x == 2.0L) return std::log(std::fabs(z));
  x -= 2.0L;
  return std::log(std::fabs(z)) + LnGammaRational(x);
}

double LnGamma(double X) { return static_cast<double>(LnGammaExt(X)); }

}  // namespace orb

// Incomplete gamma and beta functions, the error function and its inverse.
// The expansions are those of Numerical Recipes (Press et al., 2nd ed.,
// sections 6.2 and 6.4): the series and the Legendre continued fraction of
// the incomplete gamma function, the continued fraction of the incomplete
// beta function, both fractions by the modified Lentz method. They run to the
// unit round-off of long double, so that the double results are correctly
// rounded in all but rare cases.
//
// Three regions need more than the expansions:
// - shapes of 100 and more near the transition x ~ a, where the series and
//   the fraction need O(sqrt(a)) terms: Temme's uniform asymptotic expansion
//   (Temme 1979, "The asymptotic expansion of the incomplete gamma
//   functions", SIAM J. Math. Anal. 10; DLMF 8.12);
// - the upper function Q for shapes below 1/4 and x < a + 1, where 1 - P
//   cancels: Q from Gamma(1 + a) - 1 and x^a - 1 (DiDonato and Morris 1986,
//   ACM TOMS 12, their equation 15);
// - the prefactors at large shapes, formed from Stirling corrections and
//   deviances (see ProbInternal.h).

#include <cmath>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"

namespace orb {

using namespace prob;

namespace {

// The expansions need O(sqrt(max(A, X))) terms outside Temme's region; the
// cap covers shapes up to about 1e11 and turns anything beyond into NaN
// instead of a hang.
constexpr int kMaxTerms = 1000000;
constexpr long double kMinDouble = MINDOUBLE;
// The unit round-off of long double: the expansions stop below it.
constexpr long double kLdEps = 0x1p-64L;
constexpr long double kLn2Pi = 1.837877066409345483560659472811235279L;
constexpr long double kEuler = 0.577215664901532860606512090082402431L;

// Temme's expansion is used from this shape on, for |eta| <= 1 (x/a between
// about 0.3 and 2.36): its rows are cut for that region.
constexpr long double kTemmeShape = 100;

// B_2k / (2k (2k - 1)), k = 1..14: ln Gamma*(z) ~ sum of them over z^(2k-1)
// (Abramowitz and Stegun 6.1.40); the 14th term is below 4e-23 at z = 10.
constexpr long double kStirling[] = {
    0.0833333333333333333333L,   -0.00277777777777777777778L, 7.93650793650793650794e-4L,
    -5.95238095238095238095e-4L, 8.41750841750841750842e-4L,  -0.00191752691752691752692L,
    0.00641025641025641025641L,  -0.0295506535947712418301L,  0.179644372368830573165L,
    -1.39243221690590111643L,    13.4028640441683919945L,     -156.848284626002017306L,
    2193.10333333333333333L,     -3.61087712537249893572e+4L,
};

// zeta(k), k = 2..41 (mpmath, 40 digits): ln Gamma(1 + a) = -gamma a +
// sum_k (-1)^k zeta(k) a^k / k (Abramowitz and Stegun 6.1.33).
constexpr long double kZeta[] = {
    1.64493406684822643647L, 1.20205690315959428540L, 1.08232323371113819152L,
    1.03692775514336992633L, 1.01734306198444913971L, 1.00834927738192282684L,
    1.00407735619794433938L, 1.00200839282608221442L, 1.00099457512781808534L,
    1.00049418860411946456L, 1.00024608655330804830L, 1.00012271334757848915L,
    1.00006124813505870483L, 1.00003058823630702049L, 1.00001528225940865187L,
    1.00000763719763789976L, 1.00000381729326499984L, 1.00000190821271655394L,
    1.00000095396203387280L, 1.00000047693298678781L, 1.00000023845050272773L,
    1.00000011921992596531L, 1.00000005960818905126L, 1.00000002980350351465L,
    1.00000001490155482837L, 1.00000000745071178984L, 1.00000000372533402479L,
    1.00000000186265972351L, 1.00000000093132743242L, 1.00000000046566290650L,
    1.00000000023283118337L, 1.00000000011641550173L, 1.00000000005820772088L,
    1.00000000002910385044L, 1.00000000001455192189L, 1.00000000000727595984L,
    1.00000000000363797955L, 1.00000000000181898965L, 1.00000000000090949478L,
    1.00000000000045474738L,
};

long double Guard(long double V) { return std::fabs(V) < kMinDouble ? kMinDouble : V; }

// a ln(x/a) + a - x (<= 0), the deviance of the gamma prefactor.
long double GammaDeviance(long double A, long double X) {
  const long double d = X - A;
  if (std::fabs(d) <= 0.5L * A) return A * Log1pmx(d / A);
  return A * std::log(X / A) - d;
}

// Q(A, X) for 0 < A <= 1/4 and 0 < X < 2 (DiDonato and Morris 1986, eq. 15):
// Gamma(1 + a) Q = (Gamma(1 + a) - 1) - (x^a - 1) - a x^a sum_{n>=1}
// (-x)^n / (n! (a + n)), every term formed without cancellation.
long double SmallShapeUpper(long double A, long double X) {
  const long double g1 = std::expm1(LnGamma1p(A));  // Gamma(1 + a) - 1
  const long double xa1 = std::expm1(A * std::log(X));
  long double term = 1, sum = 0;
  for (int n = 1; n < 200; ++n) {
    term *= -X / n;
    const long double t = term / (A + n);
    sum += t;
    if (std::fabs(t) < std::fabs(sum) * kLdEps) break;
  }
  return (g1 - xa1 - A * (1 + xa1) * sum) / (1 + g1);
}

// Temme's expansion for A >= kTemmeShape and |eta| <= 1, Phi = x/a - 1 -
// ln(x/a): Q = erfc(eta sqrt(a/2))/2 + R, P = erfc(-eta sqrt(a/2))/2 - R,
// R = exp(-a eta^2/2)/sqrt(2 pi a) sum_k c_k(eta) a^-k. The smaller of P and
// Q is formed directly, the other as its complement.
long double TemmeLarge(long double A, long double X, long double Phi, bool Upper) {
  const long double eta = X >= A ? std::sqrt(2 * Phi) : -std::sqrt(2 * Phi);
  const long double ia = 1 / A;
  long double sum = 0;
  for (int k = kTemmeRowCount - 1; k >= 0; --k) {
    const TemmeRow& row = kTemmeRows[k];
    long double c = row.d[row.n - 1];
    for (int n = row.n - 2; n >= 0; --n) c = c * eta + row.d[n];
    sum = sum * ia + c;
  }
  const long double r = std::exp(-A * Phi) * sum / std::sqrt(2 * kPi * A);
  const long double y = eta * std::sqrt(A / 2);
  if (eta >= 0) {
    const long double q = std::erfc(y) / 2 + r;
    return Upper ? q : 1 - q;
  }
  const long double p = std::erfc(-y) / 2 - r;
  return Upper ? 1 - p : p;
}

// I_x(a, b) for a >= 1000, b <= 1 and x >= 0.7 (y = 1 - x given apart), where
// the continued fraction loses digits in proportion to a: the asymptotic
// expansion of DiDonato and Morris (1992, ACM TOMS 18, eq. 9-9.6, "BGRAT"):
// with T = a + (b - 1)/2, u = -T ln x, H = u^b e^-u / Gamma(b),
// I = H Gamma(a + b)/(Gamma(a) T^b) sum_n p_n J_n, J_0 = Q(b, u)/H,
// J_n = ((b + 2n - 2)(b + 2n - 1) J_{n-1} + (u + b + 2n - 1)(ln x/2)^(2n-2))
// / (4 T^2), p_0 = 1, p_n = (b - 1)/(2n + 1)! + sum_{m<n} (m b - n)
// p_{n-m}/(2m + 1)! / n.
long double BetaLargeA(long double A, long double B, long double X, long double Y) {
  const long double t = A + (B - 1) / 2;
  const long double lx = Y < 0.35L ? std::log1p(-Y) : std::log(X);
  const long double u = -t * lx;
  const long double h = GammaPrefix(B, u);
  if (!(h > 0)) return 0;
  // ln(Gamma(a + b)/(Gamma(a) T^b)) from the Stirling forms: every term small.
  const long double lnRatio = (A - 0.5L) * std::log1p(B / A) - B +
                              B * std::log1p((B + 1) / (2 * t)) + LnGammaStar(A + B) -
                              LnGammaStar(A);
  const long double prefix = h * std::exp(lnRatio);
  constexpr int kTerms = 30;
  long double p[kTerms] = {1};
  long double factorial[2 * kTerms + 2] = {1};  // (2m + 1)! at index m
  for (int m = 1; m <= kTerms; ++m) factorial[m] = factorial[m - 1] * (2 * m) * (2 * m + 1);
  long double j = IncGammaUpper(B, u) / h;
  long double sum = prefix * j;
  const long double lx2 = (lx / 2) * (lx / 2), t4 = 4 * t * t;
  long double lxp = 1, b2n = B;
  for (int n = 1; n < kTerms; ++n) {
    long double pn = 0;
    for (int m = 1; m < n; ++m) pn += (m * B - n) * p[n - m] / factorial[m];
    p[n] = pn / n + (B - 1) / factorial[n];
    j = (b2n * (b2n + 1) * j + (u + b2n + 1) * lxp) / t4;
    lxp *= lx2;
    b2n += 2;
    const long double r = prefix * p[n] * j;
    sum += r;
    if (std::fabs(r) <= std::fabs(sum) * kLdEps) break;
  }
  return sum;
}

// P(A, X) or Q(A, X) on A > 0, X > 0, both finite.
long double IncGammaFinite(long double A, long double X, bool Upper) {
  if (A >= kTemmeShape) {
    const long double phi = -GammaDeviance(A, X) / A;
    if (phi <= 0.5L) return TemmeLarge(A, X, phi, Upper);
  }
  if (X < A + 1) {
    if (Upper && A <= 0.25L) return SmallShapeUpper(A, X);
    const long double p = IncGammaSer(A, X);
    return Upper ? 1 - p : p;
  }
  const long double q = IncGammaCF(A, X);
  return Upper ? q : 1 - q;
}

// Domain rules and limits shared by P and Q; returns true with V set when
// they decide.
bool IncGammaLimits(long double A, long double X, bool Upper, long double& V) {
  if (AnyNan(A, X)) return V = kNaN, true;
  if (A <= 0 || X <= 0) return V = Upper ? 1 : 0, true;
  if (std::isinf(X) && std::isinf(A)) return V = kNaN, true;
  if (std::isinf(X)) return V = Upper ? 0 : 1, true;
  if (std::isinf(A)) return V = Upper ? 1 : 0, true;
  return false;
}

// The sign of X; ErfInv's branches are odd in Y.
long double Signed(long double X, bool Negative) { return Negative ? -X : X; }

// Start value of the inverse error function for |Y| <= 0.7 (central
// rational approximation) and for the tail variable z = sqrt(-ln((1 - |Y|)/2)).
constexpr long double a0 = 0.886226899L, a1 = -1.645349621L, a2 = 0.914624893L, a3 = -0.140543331L;
constexpr long double b0 = -2.118377725L, b1 = 1.442710462L, b2 = -0.329097515L, b3 = 0.012229801L;
constexpr long double c0 = -1.970840454L, c1 = -1.624906493L, c2 = 3.429567803L, c3 = 1.641345311L;
constexpr long double d0 = 3.5438892L, d1 = 1.6370678L;

long double ErfInvCentral(long double Y) {
  const long double z = Y * Y;
  long double x =
      Y * (((a3 * z + a2) * z + a1) * z + a0) / ((((b3 * z + b2) * z + b1) * z + b0) * z + 1);
  for (int i = 0; i < 2; ++i) x -= (Erf(x) - Y) / (2 / kSqrtPi * std::exp(-x * x));
  return x;
}

// x > 0 with erfc(x) = 2Q for 0 < Q < 0.15, from Q itself rather than from
// 1 - 2Q, which no longer holds Q's digits far in the tail. Newton steps on
// ln erfc(x) - ln 2Q: the logarithm is nearly quadratic in x, so the steps
// converge from the rational start where steps on erfc itself would overshoot
// by orders of magnitude.
long double ErfInvTail(long double Q) {
  const long double z = std::sqrt(-std::log(Q));
  long double x = (((c3 * z + c2) * z + c1) * z + c0) / ((d1 * z + d0) * z + 1);
  for (int i = 0; i < 12; ++i) {
    const long double e = Erfc(x);
    // d/dx ln erfc(x) = -2 exp(-x^2) / (sqrt(pi) erfc(x))
    const long double dx = std::log(e / (2 * Q)) * e * kSqrtPi / (-2 * std::exp(-x * x));
    x -= dx;
    // Quadratic convergence: a step below 2^-32 relative leaves an error near 2^-64.
    if (!(std::fabs(dx) > 0x1p-32L * x)) break;
  }
  return x;
}

}  // namespace

namespace prob {

long double LnGammaStar(long double Z) {
  if (Z >= 10) {
    const long double w = 1 / Z, w2 = w * w;
    long double s = 0;
    for (int k = static_cast<int>(std::size(kStirling)) - 1; k >= 0; --k) s = s * w2 + kStirling[k];
    return s * w;
  }
  return LnGammaExt(Z) - (Z - 0.5L) * std::log(Z) + Z - kLnSqrt2Pi;
}

long double Log1pmx(long double T) {
  if (!(std::fabs(T) <= 0.5L)) return std::log1p(T) - T;
  // With u = t/(2 + t): ln(1 + t) = 2 atanh u = 2u + 2u sum_{k>=1} u^2k/(2k + 1)
  // and t - 2u = u t, so ln(1 + t) - t = 2u s - u t; |u| <= 1/3.
  const long double u = T / (2 + T), u2 = u * u;
  long double s = 0, p = u2;
  for (int k = 1; k < 64; ++k) {
    const long double term = p / (2 * k + 1);
    s += term;
    if (term <= s * kLdEps) break;
    p *= u2;
  }
  return 2 * u * s - u * T;
}

long double LnGamma1p(long double A) {
  long double s = 0;
  for (int k = static_cast<int>(std::size(kZeta)) - 1; k >= 0; --k) s = s * -A + kZeta[k] / (k + 2);
  return A * (A * s - kEuler);
}

// x^a e^-x / Gamma(a) = sqrt(a/(2 pi)) exp(a ln(x/a) + a - x) / Gamma*(a).
long double GammaPrefix(long double A, long double X) {
  return std::exp(GammaDeviance(A, X) - LnGammaStar(A) + (std::log(A) - kLn2Pi) / 2);
}

BetaShape::BetaShape(long double A, long double B) : a(A), b(B), x0(A / (A + B)), y0(B / (A + B)) {
  const long double s = A + B;
  // ln(A B / s) from the smaller shape's side: A y0 = A B / s.
  lnC = (A <= B ? std::log(A * y0) : std::log(B * x0)) / 2 - kLn2Pi / 2 + LnGammaStar(s) -
        LnGammaStar(A) - LnGammaStar(B);
}

// x^a y^b / B(a, b) = exp(a ln(x/x0) + b ln(y/y0)) C. With d = x - x0 =
// y0 - y, a ln(x/x0) + b ln(y/y0) = a ln(1 + t1) + b ln(1 + t2), t1 = d/x0,
// t2 = -d/y0, and a t1 + b t2 = 0: near the mode it is the sum of the two
// deviances a (ln(1 + t1) - t1) + b (ln(1 + t2) - t2), free of cancellation.
long double BetaShape::LnPrefix(long double X, long double Y) const {
  const long double d = X <= Y ? X - x0 : y0 - Y;
  const long double t1 = d / x0, t2 = -d / y0;
  if (std::fabs(t1) <= 0.5L && std::fabs(t2) <= 0.5L)
    return a * Log1pmx(t1) + b * Log1pmx(t2) + lnC;
  // Away from the mode one of the two logarithms is large and the sum
  // cancels by a small factor at most.
  const long double l1 = std::fabs(t1) <= 0.5L ? std::log1p(t1) : std::log(X / x0);
  const long double l2 = std::fabs(t2) <= 0.5L ? std::log1p(t2) : std::log(Y / y0);
  return a * l1 + b * l2 + lnC;
}

long double StdNormalCDF(long double T) {
  if (std::isnan(T)) return kNaN;
  const long double h = T * T / 2;
  if (T < 0) return IncGammaUpper(0.5L, h) / 2;
  const long double p = (1 + IncGamma(0.5L, h)) / 2;
  return p > 1 ? 1 : p;
}

long double StdNormalInv(long double P) {
  // |2P - 1| <= 0.7 is the central range of the start; 2P - 1 is exact there.
  if (P < 0.15L) return -kSqrt2 * ErfInvTail(P);
  if (P > 0.85L) return kSqrt2 * ErfInvTail(1 - P);
  return kSqrt2 * ErfInvCentral(2 * P - 1);
}

}  // namespace prob

long double IncGammaSer(long double A, long double X) {
  long double ap = A, del = 1 / A, sum = del;
  for (int n = 0; n < kMaxTerms; ++n) {
    ap += 1;
    del *= X / ap;
    sum += del;
    if (std::fabs(del) < std::fabs(sum) * kLdEps) return sum * GammaPrefix(A, X);
  }
  return kNaN;
}

long double IncGammaCF(long double A, long double X) {
  long double b = X + 1 - A, c = 1 / kMinDouble, d = 1 / b, h = d;
  for (int i = 1; i <= kMaxTerms; ++i) {
    const long double an = -i * (i - A);
    b += 2;
    d = 1 / Guard(an * d + b);
    c = Guard(b + an / c);
    const long double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < kLdEps) return GammaPrefix(A, X) * h;
  }
  return kNaN;
}

long double IncGamma(long double A, long double X) {
  long double v;
  if (IncGammaLimits(A, X, false, v)) return v;
  return IncGammaFinite(A, X, false);
}

long double IncGammaUpper(long double A, long double X) {
  long double v;
  if (IncGammaLimits(A, X, true, v)) return v;
  return IncGammaFinite(A, X, true);
}

long double IncBetaCF(long double A, long double B, long double X) {
  return prob::IncBetaCFXY(A, B, X, 1 - X);
}

long double IncBeta(long double X, long double A, long double B) {
  return IncBetaXY(X, 1 - X, A, B, false);
}

namespace prob {

// The continued fraction of Numerical Recipes' betacf by modified Lentz,
// with the even steps formed from e = 1 + aa, whose cancellation the
// recurrence cannot absorb: near the switch point aa is -1 + O(1/A), and
// 1 + aa·d and 1 + aa/c lose as many bits at every even step (22 bits for
// BinomCDF(10589, 1960438127, 5.65e-6), 8e-13 after 19 steps). Written as
// e + aa·(d - 1) and e + aa·(1/c - 1), with d - 1 and 1/c - 1 carried from
// the odd step and e from its polynomial numerator, in Y where X is near 1
// (Y = 1 - X exactly, and 1 - X rounded would lose Y's digits).
long double IncBetaCFXY(long double A, long double B, long double X, long double Y) {
  const long double qab = A + B, qap = A + 1, qam = A - 1;
  const bool useY = Y < X;
  // 1 - qab·X/qap
  const long double d0 = (useY ? (1 - B) + qab * Y : qap - qab * X) / qap;
  long double c = 1, d = 1 / Guard(d0), h = d;
  for (int m = 1; m <= kMaxTerms; ++m) {
    const int m2 = 2 * m;
    const long double ao = m * (B - m) * X / ((qam + m2) * (A + m2));
    const long double td = 1 + ao * d, tc = Guard(1 + ao / c);
    const long double dm1 = -ao * d / td;       // 1/td - 1
    const long double cinvm1 = -(ao / c) / tc;  // 1/tc - 1
    d = 1 / Guard(td);
    c = tc;
    h *= d * c;
    // aa = -(A + m)(qab + m)X / den, e = 1 + aa = num / den
    const long double den = (A + m2) * (qap + m2), p = (A + m) * (qab + m);
    const long double num = useY ? A * (1 + m2 - B) + m * (2 + 3 * m - B) + p * Y : den - p * X;
    const long double ae = -p * X / den, e = num / den;
    d = 1 / Guard(e + ae * dm1);
    c = Guard(e + ae * cinvm1);
    const long double del = d * c;
    h *= del;
    if (std::fabs(del - 1) < kLdEps) return h;
  }
  return kNaN;
}

long double IncBetaShaped(const BetaShape& S, long double X, long double Y, bool Upper) {
  // The smaller tail directly, the other as its complement: the lower one
  // below the fraction's switch point, the upper one above it.
  constexpr long double kLarge = 1000, kSmall = 20;
  const bool lowerSide = X < (S.a + 1) / (S.a + S.b + 2);
  if (lowerSide && S.a >= kLarge && S.b <= kSmall && X >= 0.7L) {
    const long double lower = BetaLargeA(S.a, S.b, X, Y);
    return Upper ? 1 - lower : lower;
  }
  if (!lowerSide && S.b >= kLarge && S.a <= kSmall && Y >= 0.7L) {
    const long double upper = BetaLargeA(S.b, S.a, Y, X);
    return Upper ? upper : 1 - upper;
  }
  const long double front = std::exp(S.LnPrefix(X, Y));
  if (lowerSide) {
    const long double lower = front * IncBetaCFXY(S.a, S.b, X, Y) / S.a;
    return Upper ? 1 - lower : lower;
  }
  const long double upper = front * IncBetaCFXY(S.b, S.a, Y, X) / S.b;
  return Upper ? upper : 1 - upper;
}

long double IncBetaXY(long double X, long double Y, long double A, long double B, bool Upper) {
  if (AnyNan(X, Y, A, B)) return kNaN;
  long double v;  // the lower function where a rule decides
  if (A <= 0 || B <= 0 || X < 0 || X > 1) {
    v = 0;
  } else if (X == 0 || Y == 0) {
    v = X == 0 ? 0 : 1;
  } else if (std::isinf(A) || std::isinf(B)) {
    // An infinite shape puts all mass at the far end of [0, 1].
    if (std::isinf(A) && std::isinf(B)) return kNaN;
    v = std::isinf(A) ? 0 : 1;
  } else {
    return IncBetaShaped(BetaShape(A, B), X, Y, Upper);
  }
  return Upper ? 1 - v : v;
}

}  // namespace prob

long double Erf(long double X) {
  const long double p = IncGamma(0.5L, X * X);
  return X < 0 ? -p : p;
}

long double Erfc(long double X) {
  if (X < 0) return 1 + IncGamma(0.5L, X * X);
  return IncGammaUpper(0.5L, X * X);
}

long double ErfInv(long double Y) {
  if (std::isnan(Y)) return kNaN;
  if (std::fabs(Y) > 1) ERaise("abs(y) > 0");
  if (Y == 1) return LARGE;
  if (Y == -1) return -LARGE;
  if (std::fabs(Y) <= 0.7L) return ErfInvCentral(Y);
  return Signed(ErfInvTail((1 - std::fabs(Y)) / 2), Y < 0);
}

}  // namespace orb

// Kernel of the vector StudentCDF for finite degrees of freedom nu >= 1: the
// series in double precision, vectorised; the prefactors and the last
// operations in extended precision, so that the results keep the accuracy of
// the scalar routine.
//
// 1 <= nu <= 30, integer nu = n:
// With cos^2(theta) = n/(n + t^2), the probability A = P(|T| < |t|) is a
// finite sum (Abramowitz and Stegun 26.7.3 and 26.7.4):
//   n even: A = sin(theta) sum_{k<m} e_k cos^2k(theta),            m = n/2,
//   n odd:  A = 2/pi (theta + sin cos sum_{k<m} o_k cos^2k(theta)), m = (n-1)/2,
// e_k = (2k-1)!!/(2k)!!, o_k = (2k)!!/(2k+1)!!. The same sums run to infinity
// give 1/sin(theta) and, from arcsin(z) = z sqrt(1 - z^2) sum o_k z^2k,
// (pi/2 - theta)/(sin cos) and theta/(sin cos). So that
//   1 - A = K sin(theta) cos^n(theta) sum_{j>=0} c_{m+j} cos^2j(theta),
// K = 1 (n even) or 2/pi (n odd), c = e or o: the tail is a sum of positive
// terms, formed directly instead of as 1 - A, which keeps the relative
// accuracy down to the smallest doubles. The tail form serves |t| >= 1.5,
// the finite sums the centre, where theta/(sin cos) is the series in
// sin^2(theta) and 1 - A > 0.13 cancels by a factor 7 at most. Every series
// has positive terms and is cut where its remainder falls below 2^-54 of
// its sum.
//
// Other nu, a = nu/2, with x = cos^2, y = sin^2 (DLMF 8.17.8 and its mirror):
//   tail:   I_x(a, 1/2) = x^a y^(1/2)/(a B) sum_j (a + 1/2)_j/(a + 1)_j x^j,
//   centre: A = I_y(1/2, a) = 2 x^a y^(1/2)/B sum_j (a + 1/2)_j/(3/2)_j y^j,
// again with positive terms. The prefactor x^a y^(1/2)/B(a, 1/2) is
// exp(a ln x - ln B) sqrt(y) in extended precision: with a <= 15 the exponent
// carries no cancellation that its 64 bits cannot hold.
//
// x and y are formed in extended precision from t^2, which cannot overflow
// there. The element loop runs in passes over blocks; the series, which take
// most of the time, are loops the compiler vectorises over the block, with
// no branch and no table lookup per element.
//
// Larger nu (the series above would grow to ~18.5 nu terms): the two-tailed
// probability I = I_x(a, 1/2), x = nu/(nu + t^2), with s = e^-u in the
// integral of the incomplete beta function, is
//   I = 1/B(a, 1/2) int_xi^inf e^(-a u) (1 - e^-u)^(-1/2) du, xi = -ln x,
// and (1 - e^-u)^(-1/2) = u^(-1/2) f(u), f(u) = sqrt(u/(1 - e^-u)) =
// sum c_k u^k (radius 2 pi). Term by term (the uniform expansion of
// DLMF 8.18, Temme 1992), with z = a xi,
//   I = rho e^-z/sqrt(pi) sum_k c_k H_k,   rho = Gamma(a + 1/2)/(Gamma(a) sqrt(a)),
//   H_k = e^z Gamma(k + 1/2, z)/a^k:  H_0 = sqrt(2) R(sqrt(2 z)),
//   H_k = (k - 1/2)/a H_(k-1) + xi^(k-1) sqrt(z)/a,
// R the normal law's Mills ratio (its table and Taylor steps, as in the
// normal kernel). For t^2 < 2 nu (xi < ln 3) and a > 15, 28 terms leave
// less than 1e-19 (checked against mpmath's betainc at 50 digits); beyond,
// the positive series in x of DLMF 8.17.8, x <= 1/3. Both share the factor
// rho e^-z = rho x^a, which with z and sqrt(2 z) is formed in extended
// precision, as is the leading term sqrt(2) R; the series beyond their first
// terms (at most a third of the sum) run in double precision in vector
// lanes. The result is I/2 or 1 - I/2: no form of the centre is needed, as
// both are close to 1/2 where I nears 1.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/kernels/KernelClones.h"

namespace orb::prob {

namespace {

constexpr std::size_t kBlock = 256;
// The boundary between the centre and the tail forms.
constexpr long double kTail = 1.5L;
// Room for the longest series, the tail one of nu = 30 in x <= 30/32.25,
// which takes 556 terms.
constexpr int kMaxTerms = 640;

// Coefficients of a series sum_j c_j z^j, c_0 = 1, c_{j+1} = c_j Ratio(j),
// cut for z <= ZMax where the remainder falls below 2^-54: the ratios
// c_{j+1} z/c_j tend to z monotonically, so that the remainder after term J
// is below term_J/(1 - max(ratio_J, ZMax)). Returns the number of terms.
template <class Ratio>
int Coefficients(long double ZMax, Ratio R, double* C) {
  long double c = 1, term = 1;
  constexpr long double kCut = 0x1p-54L;
  for (int j = 0; j < kMaxTerms; ++j) {
    C[j] = static_cast<double>(c);
    const long double ratio = R(j) * ZMax, worst = ratio > ZMax ? ratio : ZMax;
    if (worst < 1 && term / (1 - worst) < kCut) return j + 1;
    c *= R(j);
    term *= ratio;
  }
  return kMaxTerms;
}

// The nu-dependent constants, formed once per call in extended precision so
// that each coefficient is the correctly rounded double of its product.
struct StudentSums {
  explicit StudentSums(double Nu)
      : nu(Nu),
        n(static_cast<int>(Nu)),
        integer(Nu == n),
        odd(integer && n % 2 != 0),
        a(Nu / 2.0L) {
    const long double t2 = kTail * kTail;
    const long double xMax = nu / (nu + t2), yMax = t2 / (nu + t2);
    int tailTerms, centreTerms = 0;
    if (integer) {
      m = odd ? (n - 1) / 2 : n / 2;
      // c_k = e_k = (2k-1)!!/(2k)!! or o_k = (2k)!!/(2k+1)!!.
      const auto c = [&](int k) {
        return odd ? (2.0L * k + 2) / (2.0L * k + 3) : (2.0L * k + 1) / (2.0L * k + 2);
      };
      long double ck = 1;
      for (int k = 0; k < m; ++k, ck *= c(k - 1)) finite[k] = ck;
      // The tail series in c_{m+j}/c_m, its factor c_m folded into the prefactor.
      tailTerms = Coefficients(
          xMax, [&](int j) { return c(m + j); }, tail);
      if (odd) centreTerms = Coefficients(yMax, c, centre);
      tailFactor = (odd ? 1 / kPi : 0.5L) * ck;
    } else {
      m = 0;
      // -ln B(a, 1/2) from the Stirling form of the beta law's constants.
      const BetaShape shape(a, 0.5L);
      negLnBeta = shape.lnC - a * std::log(shape.x0) - 0.5L * std::log(shape.y0);
      tailTerms = Coefficients(
          xMax, [&](int j) { return (a + 0.5L + j) / (a + 1 + j); }, tail);
      centreTerms = Coefficients(
          yMax, [&](int j) { return (a + 0.5L + j) / (1.5L + j); }, centre);
      tailFactor = 1 / (2 * a);
    }
    terms = tailTerms > centreTerms ? tailTerms : centreTerms;
    for (int j = tailTerms; j < terms; ++j) tail[j] = 0;
    for (int j = centreTerms; j < terms; ++j) centre[j] = 0;
  }
  long double nu;
  int n, m = 0, terms = 0;
  bool integer, odd;
  long double a;              // nu/2
  long double negLnBeta = 0;  // -ln B(a, 1/2), for fractional nu
  double tail[kMaxTerms];     // the tail series in x
  double centre[kMaxTerms];   // the centre series in y (0 for n even)
  long double finite[16];     // c_k, k < m, for integer nu
  long double tailFactor;     // the constant of the tail's prefactor
};

ORB_KERNEL void Block(const StudentSums& S, const double* X, double* Res, std::size_t L) {
  alignas(64) double z[kBlock], acc[kBlock];
  long double pre[kBlock], fin[kBlock];
  const long double nu = S.nu;
  for (std::size_t i = 0; i < L; ++i) {
    const long double s = std::fabs(X[i]);
    const bool tail = !(s < kTail);  // NaN takes the tail and stays NaN
    const long double s2 = s * s, inv = 1 / (nu + s2);
    const long double x = nu * inv, y = std::isinf(s2) ? 1 : s2 * inv;
    z[i] = static_cast<double>(tail ? x : y);
    fin[i] = 0;
    if (!S.integer) {
      // x^a y^(1/2)/B, over a in the tail (halved: one tail) and over 1/2 in the centre.
      const long double f = std::exp(S.a * std::log(x) + S.negLnBeta) * std::sqrt(y);
      pre[i] = tail ? f * S.tailFactor : 2 * f;
    } else if (tail) {
      // x^(n/2) y^(1/2) times the constant.
      long double p = S.odd ? std::sqrt(x * y) : std::sqrt(y);
      for (int k = 0; k < S.m; ++k) p *= x;
      pre[i] = p * S.tailFactor;
    } else {
      // sin, or 2/pi sin cos; the finite sum in x, where 1 - A cancels, in
      // extended precision.
      pre[i] = S.odd ? 2 / kPi * std::sqrt(x * y) : std::sqrt(y);
      for (int k = S.m - 1; k >= 0; --k) fin[i] = fin[i] * x + S.finite[k];
    }
  }
  for (std::size_t i = 0; i < L; ++i) acc[i] = 0;
  for (int j = S.terms - 1; j >= 0; --j) {
    const double ct = S.tail[j], cc = S.centre[j];
    for (std::size_t i = 0; i < L; ++i)
      acc[i] = acc[i] * z[i] + (!(std::fabs(X[i]) < static_cast<double>(kTail)) ? ct : cc);
  }
  for (std::size_t i = 0; i < L; ++i) {
    const double t = X[i];
    if (!(std::fabs(t) < static_cast<double>(kTail))) {
      const long double p = pre[i] * acc[i];
      Res[i] = static_cast<double>(t < 0 ? p : 1 - p);
    } else {
      const long double a = pre[i] * (acc[i] + fin[i]) / 2;
      Res[i] = static_cast<double>(t < 0 ? 0.5L - a : 0.5L + a);
    }
  }
}

// ---------------------------------------------------------------- nu > 30

// c_k, the Taylor coefficients of sqrt(u/(1 - e^-u)) (mpmath, 50 digits,
// from the Bernoulli numbers: u/(1 - e^-u) = sum (-1)^n B_n u^n/n!).
constexpr int kExpansionTerms = 28;
constexpr double kC[kExpansionTerms] = {
    1.0,
    2.5e-1,
    1.04166666666666666667e-2,
    -2.60416666666666666667e-3,
    -9.765625e-5,
    5.15407986111111111111e-5,
    1.27560247189153439153e-6,
    -1.11009708788029100529e-6,
    -1.96705840041818231922e-8,
    2.48363198847156773589e-8,
    3.39666199603867450547e-10,
    -5.69007183394218764092e-10,
    -6.33723015566713023799e-12,
    1.32513151558789035801e-11,
    1.24683589609968033648e-13,
    -3.12299937806318878567e-13,
    -2.54698862635689702117e-15,
    7.4267023509181585352e-15,
    5.34888589003273662703e-17,
    -1.77857926108892199358e-16,
    -1.1473989542270475501e-18,
    4.28347665472612811462e-18,
    2.50303374351802442248e-20,
    -1.03638629107595443701e-19,
    -5.53549837917847749695e-22,
    2.51718526715996101709e-21,
    1.23815959564381244005e-23,
    -6.13366243910541190021e-23,
};

// ln rho = sum_k d_k a^(1 - 2k), d_k = -(2 - 2^(1-2k)) B_2k/(2k (2k - 1)) (from
// the Bernoulli-polynomial expansion of ln Gamma(a + h), DLMF 5.11.8; 9 terms
// leave 1.2e-22 at a = 15, checked against mpmath's loggamma).
constexpr long double kLnRho[] = {
    -1.25e-1L,
    5.20833333333333333333e-3L,
    -1.5625e-3L,
    1.18582589285714285714e-3L,
    -1.68185763888888888889e-3L,
    3.83411754261363636364e-3L,
    -1.28197303185096153846e-2L,
    5.91004053751627604167e-2L,
    -3.59287374159869025735e-1L,
};

constexpr long double kSqrt2L = 1.41421356237309504880168872420969808L;
constexpr long double kInvSqrtPiL = 0.564189583547756286948079451560772586L;
// The expansion for w = t^2/nu < 2, the series in x = 1/(1 + w) <= 1/3 beyond.
constexpr long double kFar = 2;
// |sqrt(2 z)| beyond the normal table: R(v) = (1 + delta)/v from the
// asymptotic series delta = sum_n (-1)^n (2n - 1)!!/v^2n, whose tenth term is
// below 1e-22 there.
constexpr double kMaxNode = (kNormalNodeCount - 1) / 16.0;

// e^Y in extended precision for Y <= 1 (NaN stays NaN), to
// about two units of its last place: Y = k ln 2 + n/64 + r, |r| <= 1/128,
// e^(n/64) from the normal kernel's table (two doubles), e^r by its Taylor
// polynomial to r^7 (the rest below 4e-22), times 2^k.
// Several times faster than the library's expl, which takes most of the
// time otherwise. Below -1400 (-INF included) e^-1400, far beneath every
// double.
inline long double ExpL(long double Y) {
  constexpr long double kLn2Hi = 0x1.62e42fefa39ep-1L;  // 48 bits: k ln2Hi is exact
  constexpr long double kLn2Lo = 1.688525005076197806790396e-15L;
  constexpr long double kLog2e = 1.44269504088896340735992468100189214L;
  const long double yc = Y >= -1400 ? Y : -1400.0L;
  const int k = static_cast<int>(std::nearbyint(yc * kLog2e));
  const long double y1 = (yc - k * kLn2Hi) - k * kLn2Lo;  // |y1| < 0.35
  const int n = static_cast<int>(std::nearbyint(y1 * 64));
  const long double r = y1 - n / 64.0L;  // exact
  long double p = 1.0L / 5040;
  for (const long double c : {1.0L / 720, 1.0L / 120, 1.0L / 24, 1.0L / 6, 0.5L, 1.0L})
    p = p * r + c;
  p *= r;
  const long double t = static_cast<long double>(kExpHi[n + 80]) + kExpLo[n + 80];
  // 2^k as two doubles' exponents, each within the normal range.
  const int ka = k / 2, kb = k - ka;
  const double pa = std::bit_cast<double>(static_cast<std::uint64_t>(ka + 1023) << 52);
  const double pb = std::bit_cast<double>(static_cast<std::uint64_t>(kb + 1023) << 52);
  return Y == Y ? (t + t * p) * pa * pb : Y;
}

struct LargeNuSums {
  explicit LargeNuSums(double Nu) : nu(Nu), a(Nu / 2.0L) {
    const long double ia = 1 / a, ia2 = ia * ia;
    long double s = 0;
    for (int k = static_cast<int>(std::size(kLnRho)) - 1; k >= 0; --k) s = s * ia2 + kLnRho[k];
    lnRho = s * ia;
    invA = static_cast<double>(ia);
    for (int k = 1; k < kExpansionTerms; ++k) alpha[k] = static_cast<double>((k - 0.5L) * ia);
    invSqrtPiA = kInvSqrtPiL / std::sqrt(a);
    // Beyond a ln 3 > 750 every far element's x^a is below the smallest
    // double: no series.
    seriesTerms =
        a * std::log(3.0L) > 750
            ? 1
            : Coefficients(
                  1 / (1 + kFar), [&](int j) { return (a + 0.5L + j) / (a + 1 + j); }, series);
    for (int j = seriesTerms; j < 3; ++j) series[j] = 0;
    series1 = series[1];
    series2 = series[2];
    invAL = ia;
    halfInvA = ia / 2;
  }
  long double nu, a;
  long double lnRho;             // ln rho
  long double invSqrtPiA;        // 1/sqrt(pi a)
  long double invAL, halfInvA;   // 1/a, 1/(2a)
  long double series1, series2;  // the series' first coefficients after 1
  double invA;
  double alpha[kExpansionTerms];  // (k - 1/2)/a
  int seriesTerms;
  double series[kMaxTerms];  // (a + 1/2)_j/(a + 1)_j
};

ORB_KERNEL void LargeNuBlock(const LargeNuSums& S, const double* X, double* Res, std::size_t L) {
  long double e[kBlock], wL[kBlock], sqzL[kBlock];
  alignas(64) double vHi[kBlock], vLo[kBlock], xi[kBlock], sqz[kBlock], x[kBlock];
  alignas(64) double rHi[kBlock], rTail[kBlock], delta[kBlock], h[kBlock], p[kBlock], rest[kBlock],
      acc[kBlock];
  const long double nu = S.nu, a = S.a;
  for (std::size_t i = 0; i < L; ++i) {
    const long double s = std::fabs(X[i]);
    const long double w = s * s / nu, lx = std::log1p(w), z = a * lx;
    const long double sq = std::sqrt(z), v = kSqrt2L * sq;
    wL[i] = w;
    sqzL[i] = sq;
    e[i] = ExpL(S.lnRho - z);
    vHi[i] = static_cast<double>(v);
    vLo[i] = std::isinf(v) ? 0 : static_cast<double>(v - vHi[i]);
    xi[i] = static_cast<double>(lx);
    sqz[i] = static_cast<double>(sqzL[i]);
    x[i] = static_cast<double>(1 / (1 + w));
  }
  // The Mills ratio at v from the table's node and in the asymptotic form,
  // and H_0 in double for the terms beyond the first.
  for (std::size_t i = 0; i < L; ++i) {
    const double v = vHi[i];
    const bool inRange = v <= kMaxNode;
    const double vc = inRange ? v : 0.0;
    const int j = static_cast<int>(vc * 16 + 0.5);
    const double hh = vc - j * 0.0625;  // exact
    rHi[i] = kNormalR[j];
    rTail[i] = MillsTail(j, hh) + kNormalRLo[j] + kNormalR1[j] * vLo[i];
    const double u = 1 / (v * v);
    double d = 0;
    for (int n = 10; n >= 1; --n) d = -(2 * n - 1) * u * (1 + d);
    delta[i] = d;
    h[i] = static_cast<double>(kSqrt2L) * (inRange ? rHi[i] + rTail[i] : (1 + d) / v);
    p[i] = sqz[i] * S.invA;
    rest[i] = 0;
  }
  // The terms from k = 2 (the first in extended precision below).
  for (int k = 1; k < kExpansionTerms; ++k) {
    const double al = S.alpha[k], c = k >= 2 ? kC[k] : 0.0;
    for (std::size_t i = 0; i < L; ++i) {
      h[i] = al * h[i] + p[i];
      p[i] *= xi[i];
      rest[i] += c * h[i];
    }
  }
  // The series' terms from j = 3 over x^2 (the first two in extended
  // precision below).
  for (std::size_t i = 0; i < L; ++i) acc[i] = 0;
  for (int j = S.seriesTerms - 1; j >= 3; --j) {
    const double c = S.series[j];
    for (std::size_t i = 0; i < L; ++i) acc[i] = (acc[i] + c) * x[i];
  }
  for (std::size_t i = 0; i < L; ++i) {
    const double t = X[i];
    long double in;
    if (wL[i] >= kFar) {
      // x^a y^(1/2)/(a B) times the series; y = 1/(1 + 1/w) stays 1 at w = INF.
      const long double xl = 1 / (1 + wL[i]);
      const long double sum = 1 + xl * (S.series1 + xl * (S.series2 + acc[i]));
      in = e[i] * S.invSqrtPiA * std::sqrt(1 / (1 + 1 / wL[i])) * sum;
    } else {
      const long double r = vHi[i] <= kMaxNode ? rHi[i] + static_cast<long double>(rTail[i])
                                               : (1 + static_cast<long double>(delta[i])) /
                                                     (static_cast<long double>(vHi[i]) + vLo[i]);
      // H_0 and H_1.
      const long double h0 = kSqrt2L * r, h1 = S.halfInvA * h0 + sqzL[i] * S.invAL;
      in = e[i] * kInvSqrtPiL * (h0 + (kC[1] * h1 + rest[i]));
    }
    Res[i] = t == 0 ? 0.5 : static_cast<double>(t < 0 ? in / 2 : 1 - in / 2);
  }
}

}  // namespace

bool StudentKernelServes(double Nu) { return Nu >= 1 && Nu < INF; }

void StudentCDFKernel(const double* X, double* Res, std::size_t N, double Nu) {
  if (Nu > kStudentKernelMaxNu) {
    const LargeNuSums sums(Nu);
    for (std::size_t start = 0; start < N; start += kBlock)
      LargeNuBlock(sums, X + start, Res + start, N - start < kBlock ? N - start : kBlock);
    return;
  }
  const StudentSums sums(Nu);
  for (std::size_t start = 0; start < N; start += kBlock)
    Block(sums, X + start, Res + start, N - start < kBlock ? N - start : kBlock);
}

// The scalar routine keeps the constants of the last nu it met, per thread:
// callers tend to ask for many points of one law.
double StudentCDFKernel(double X, double Nu) {
  double r;
  if (Nu > kStudentKernelMaxNu) {
    thread_local std::unique_ptr<LargeNuSums> large;
    if (!large || large->nu != Nu) large = std::make_unique<LargeNuSums>(Nu);
    LargeNuBlock(*large, &X, &r, 1);
    return r;
  }
  thread_local std::unique_ptr<StudentSums> last;
  if (!last || last->nu != Nu) last = std::make_unique<StudentSums>(Nu);
  Block(*last, &X, &r, 1);
  return r;
}

}  // namespace orb::prob

// Discrete laws: binomial, hypergeometric, negative binomial and Poisson.
#include <algorithm>
#include <cmath>

#include "numeric/MathCore.h"
#include "numeric/ProbInternal.h"
#include "numeric/Probabilities.h"

namespace orb {

using namespace prob;

namespace {

// ln C(a, b) for real a >= b >= 0.
long double LnChoose(long double A, long double B) {
  return LnGammaExt(A + 1) - LnGammaExt(B + 1) - LnGammaExt(A - B + 1);
}

// x ln(x/M) + M - x, the deviance of Loader (2000), "Fast and accurate
// computation of binomial probabilities": near x = M by the series in
// v = (x - M)/(x + M), which holds no cancellation.
long double Bd0(long double X, long double M) {
  if (std::fabs(X - M) < 0.1L * (X + M)) {
    const long double v = (X - M) / (X + M), v2 = v * v;
    long double s = (X - M) * v, ej = 2 * X * v;
    for (int j = 1; j < 100; ++j) {
      ej *= v2;
      const long double next = s + ej / (2 * j + 1);
      if (next == s) break;
      s = next;
    }
    return s;
  }
  return X * std::log(X / M) + M - X;
}

// ln of C(n, x) p^x q^(n-x) for real 0 <= x <= n, q = 1 - p (Loader 2000):
// ln Gamma* (Stirling's error) of n, x and n - x and the two deviances, so
// that the relative error stays bounded however large n grows, where the
// difference of log-factorials loses digits with ln n!.
long double LnBinomPmf(long double X, long double N, long double P, long double Q) {
  if (X == 0) {
    if (N == 0) return 0;
    return P < 0.1L ? -Bd0(N, N * Q) - N * P : N * std::log(Q);
  }
  if (X == N) return Q < 0.1L ? -Bd0(N, N * P) - N * Q : N * std::log(P);
  if (P == 0 || Q == 0) return -kInf;
  const long double lc =
      LnGammaStar(N) - LnGammaStar(X) - LnGammaStar(N - X) - Bd0(X, N * P) - Bd0(N - X, N * Q);
  const long double lf = std::log(2 * kPi) + std::log(X) + std::log1p(-X / N);
  return lc - lf / 2;
}

// ln of the hypergeometric probability C(K, x) C(M - K, N - x) / C(M, N) as
// three binomial probabilities at p = N/M, whose powers of p and q cancel
// (as R's dhyper does), for x within the support.
long double LnHypGeometricPmf(long double X, long double M, long double K, long double N) {
  if (M == 0) return 0;
  const long double p = N / M, q = (M - N) / M;
  return LnBinomPmf(X, K, p, q) + LnBinomPmf(N - X, M - K, p, q) - LnBinomPmf(N, M, p, q);
}

// The smallest count k >= 0 for which Reached(k) holds, for a predicate that
// holds from some count on and gives 1 (holds), 0 (fails) or -1 (its
// distribution function gave NaN). Doubling steps from the start bracket it,
// bisection then narrows the bracket: O(log k) evaluations even where the
// start is far off, and a bounded number of them for every input. The counts
// are exact in long double up to 2^62; a predicate that never holds below it,
// or a NaN on the way, gives NaN. Above 2^53 the count is rounded up to the
// next double, the smallest one whose distribution function reaches P.
template <class F>
double SmallestCountReaching(double Start, F Reached) {
  constexpr long double kLimit = 0x1p62L;
  long double lo = -1;  // Reached(lo) fails; -1 stands for "below the support".
  long double hi;       // Reached(hi) holds
  const long double k =
      std::fmin(std::fmax(0.0L, std::floor(static_cast<long double>(Start))), kLimit / 2);
  const int atStart = Reached(k);
  if (atStart < 0) return NaN;
  if (atStart) {
    hi = k;
    for (long double step = 1; hi > 0; step *= 2) {
      const long double below = std::fmax(0.0L, hi - step);
      const int r = Reached(below);
      if (r < 0) return NaN;
      if (!r) {
        lo = below;
        break;
      }
      hi = below;
    }
  } else {
    lo = k;
    for (long double step = 1;; step *= 2) {
      const long double above = lo + step;
      if (!(above < kLimit)) return NaN;
      const int r = Reached(above);
      if (r < 0) return NaN;
      if (r) {
        hi = above;
        break;
      }
      lo = above;
    }
  }
  while (hi - lo > 1) {
    const long double mid = std::floor(lo + (hi - lo) / 2);
    const int r = Reached(mid);
    if (r < 0) return NaN;
    if (r)
      hi = mid;
    else
      lo = mid;
  }
  const double count = static_cast<double>(hi);
  return count < hi ? std::nextafter(count, INF) : count;
}

// CDF(k) >= P, tested on the side where P keeps its digits: below 1/2 as
// CDF(k) >= P (1 - 64 EPS), above as 1 - CDF(k) <= (1 - P)(1 + 64 EPS) with
// the upper function, since 1 - CDF(k) carries the digits that CDF(k) near 1
// has lost. The factor absorbs the rounding of a P that is itself a value of
// the distribution function.
template <class Lower, class Upper>
auto ReachesP(long double P, Lower Cdf, Upper Sf) {
  return [=](long double k) {
    const long double v = P <= 0.5L ? Cdf(k) : Sf(k);
    if (std::isnan(v)) return -1;
    return P <= 0.5L ? int(v >= P * (1 - 64 * kEps)) : int(v <= (1 - P) * (1 + 64 * kEps));
  };
}

// Cornish-Fisher start: mean + sd (z + skew (z^2 - 1)/6).
double CornishFisherStart(long double P, long double Mean, long double Sd, long double Skew) {
  const long double z = StdNormalInv(P);
  return static_cast<double>(Mean + Sd * (z + Skew * (z * z - 1) / 6));
}

}  // namespace

double BinomCDF(double X, std::int32_t N, double P) {
  if (AnyNan(X, P)) return NaN;
  if (P < 0 || P > 1 || N <= 0 || X > N) return NaN;
  if (X < 0) return 0;
  // (1 - P)^N as exp(N·log1p(-P)): 1 - P is not exact even in long double
  // once P is below 2^-11 (its 53 bits then reach past the 64), and raised
  // to the N-th power its rounding grows N times (1e-13 at N = 6e6).
  if (X == 0) return static_cast<double>(std::exp(N * std::log1p(-static_cast<long double>(P))));
  const long double q = 1 - static_cast<long double>(P);
  if (X == N) return 1;
  const long double k = Trunc(X);
  // 1 - I_P(k + 1, N - k) = I_{1-P}(N - k, k + 1), so that small
  // probabilities keep their digits.
  return static_cast<double>(IncBetaXY(q, P, N - k, k + 1, false));
}

double HypGeometricPDF(double X, std::int32_t M, std::int32_t K, std::int32_t N) {
  if (std::isnan(X)) return NaN;
  if (M < 0 || K < 0 || N < 0 || N > M || K > M || X > N || X > K) return NaN;
  const long double x = X, m = M, k = K, n = N;
  if (x < 0 || x + m - k - n + 1 <= 0) return 0;
  // A fractional X less than one below the support has no binomial form.
  if (x + m - k - n < 0)
    return static_cast<double>(std::exp(LnChoose(k, x) + LnChoose(m - k, n - x) - LnChoose(m, n)));
  return static_cast<double>(std::exp(LnHypGeometricPmf(x, m, k, n)));
}

// The smallest count k with CDF(k) >= P - EPS, at most min(N, K), found from
// a Cornish-Fisher start by summing the probabilities of the smaller tail
// and stepping from there: the cost grows with the standard deviation (the
// sum's length), not with the counts, where the linear scan from 0 took
// minutes at counts of 2^31. The test against P - EPS keeps the linear
// scan's meaning, and its absolute allowance makes the summation's rounding
// irrelevant.
double HypGeometricCDFInv(double P, std::int32_t M, std::int32_t K, std::int32_t N) {
  if (std::isnan(P)) return NaN;
  if (M < 0 || K < 0 || N < 0 || N > M || K > M || P < 0 || P > 1) return NaN;
  const long double target = static_cast<long double>(P) - kEps;
  if (target <= 0) return 0;
  const long double m = M, k = K, n = N;
  const long double lo = std::max(0.0L, n + k - m), hi = std::min(n, k);
  if (lo == hi) return static_cast<double>(lo);
  // Mean, deviation and skewness of the law (Johnson, Kemp and Kotz 2005, 6.3).
  const long double mean = n * k / m;
  const long double var = n * (k / m) * ((m - k) / m) * ((m - n) / (m - 1));
  const long double skew = (m - 2 * k) * std::sqrt(m - 1) * (m - 2 * n) /
                           (std::sqrt(n * k * (m - k) * (m - n)) * (m - 2));
  const long double start =
      CornishFisherStart(target, mean, std::sqrt(var), std::isfinite(skew) ? skew : 0);
  long double j = std::clamp(std::floor(start + 0.5L), lo, hi);
  // pmf(j + 1)/pmf(j) and its inverse.
  const auto up = [&](long double i) {
    return (k - i) * (n - i) / ((i + 1) * (m - k - n + i + 1));
  };
  long double pmf = std::exp(LnHypGeometricPmf(j, m, k, n));
  // The smaller tail beside j: the lower one L = CDF(j) for a target up to
  // 1/2, else the upper one U = 1 - CDF(j), tested against 1 - target. The
  // sum stops where the terms fall off below 2^-70 of it.
  const bool lowerTail = target <= 0.5L;
  long double sum = lowerTail ? pmf : 0;
  {
    long double t = pmf;
    if (lowerTail) {
      for (long double i = j; i > lo;) {
        const long double r = 1 / up(i - 1);
        t *= r;
        sum += t;
        --i;
        if (r < 1 && t < sum * 0x1p-70L) break;
      }
    } else {
      for (long double i = j; i < hi;) {
        const long double r = up(i);
        t *= r;
        sum += t;
        ++i;
        if (r < 1 && t < sum * 0x1p-70L) break;
      }
    }
  }
  const auto reached = [&](long double s) { return lowerTail ? s >= target : s <= 1 - target; };
  if (reached(sum)) {
    // Step down while the count below still reaches the target.
    while (j > lo) {
      const long double below = lowerTail ? sum - pmf : sum + pmf;
      if (!reached(below)) break;
      sum = below;
      pmf /= up(j - 1);
      --j;
    }
    // Below the support's lower end the distribution function is 0.
    return static_cast<double>(j);
  }
  while (j < hi) {
    pmf *= up(j);
    ++j;
    sum = lowerTail ? sum + pmf : sum - pmf;
    if (reached(sum)) break;
  }
  return static_cast<double>(j);
}

// CDF(k) = I_Prob(R, k + 1).
double NegBinomCDFInv(double P, std::int32_t R, double Prob) {
  if (AnyNan(P, Prob)) return NaN;
  if (P < 0 || P > 1 || R < 0 || !(Prob > 0) || Prob > 1) return NaN;
  if (R == 0 || Prob == 1 || P == 0) return 0;
  if (P == 1) return INF;
  const long double r = R, q = 1 - static_cast<long double>(Prob);
  const long double sd = std::sqrt(r * q) / Prob;
  const double start = CornishFisherStart(P, r * q / Prob, sd, (2 - Prob) / std::sqrt(r * q));
  const long double p = Prob;
  return SmallestCountReaching(
      start, ReachesP(
                 P, [=](long double k) { return IncBetaXY(p, q, r, k + 1, false); },
                 [=](long double k) { return IncBetaXY(p, q, r, k + 1, true); }));
}

// CDF(k) = Q(k + 1, Lambda).
double PoissonCDFInv(double P, double Lambda) {
  if (AnyNan(P, Lambda)) return NaN;
  if (P < 0 || P > 1 || Lambda < 0 || std::isinf(Lambda)) return NaN;
  if (Lambda == 0 || P == 0) return 0;
  if (P == 1) return INF;
  const long double lambda = Lambda, sd = std::sqrt(lambda);
  const double start = CornishFisherStart(P, lambda, sd, 1 / sd);
  return SmallestCountReaching(start,
                               ReachesP(
                                   P, [=](long double k) { return IncGammaUpper(k + 1, lambda); },
                                   [=](long double k) { return IncGamma(k + 1, lambda); }));
}

}  // namespace orb

// Discrete laws: binomial, hypergeometric, negative binomial and Poisson.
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

// The smallest count k >= 0 for which Reached(k) holds, for a predicate that
// holds from some count on. Doubling steps from the start bracket it,
// bisection then narrows the bracket: O(log k) evaluations even where the
// start is far off, and a bounded number of them for every input. A predicate
// that never holds below 2^53 gives NaN.
template <class F>
double SmallestCountReaching(double Start, F Reached) {
  constexpr double kExactIntegers = 9007199254740992.0;
  double lo = -1;  // Reached(lo) fails; -1 stands for "below the support".
  double hi;       // Reached(hi) holds
  const double k = std::fmin(std::fmax(0.0, std::floor(Start)), kExactIntegers / 2);
  if (Reached(k)) {
    hi = k;
    for (double step = 1; hi > 0; step *= 2) {
      const double below = std::fmax(0.0, hi - step);
      if (!Reached(below)) {
        lo = below;
        break;
      }
      hi = below;
    }
  } else {
    lo = k;
    for (double step = 1;; step *= 2) {
      const double above = lo + step;
      if (!(above < kExactIntegers)) return NaN;
      if (Reached(above)) {
        hi = above;
        break;
      }
      lo = above;
    }
  }
  while (hi - lo > 1) {
    const double mid = std::floor(lo + (hi - lo) / 2);
    if (Reached(mid))
      hi = mid;
    else
      lo = mid;
  }
  return hi;
}

// CDF(k) >= P, tested on the side where P keeps its digits: below 1/2 as
// CDF(k) >= P (1 - 64 EPS), above as 1 - CDF(k) <= (1 - P)(1 + 64 EPS) with
// the upper function, since 1 - CDF(k) carries the digits that CDF(k) near 1
// has lost. The factor absorbs the rounding of a P that is itself a value of
// the distribution function.
template <class Lower, class Upper>
auto ReachesP(long double P, Lower Cdf, Upper Sf) {
  return [=](double k) {
    if (P <= 0.5L) return Cdf(k) >= P * (1 - 64 * kEps);
    return Sf(k) <= (1 - P) * (1 + 64 * kEps);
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
  const long double q = 1 - static_cast<long double>(P);  // exact
  // (1 - P)^N with 1 - P held exactly: rounded to double first, 1 - P would
  // carry its rounding error N times into the result.
  if (X == 0) return static_cast<double>(std::pow(q, N));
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
  return static_cast<double>(std::exp(LnChoose(k, x) + LnChoose(m - k, n - x) - LnChoose(m, n)));
}

double HypGeometricCDFInv(double P, std::int32_t M, std::int32_t K, std::int32_t N) {
  if (std::isnan(P)) return NaN;
  if (M < 0 || K < 0 || N < 0 || N > M || K > M || P < 0 || P > 1) return NaN;
  double cum = HypGeometricPDF(0, M, K, N);
  std::int32_t i = 0;
  double result = 0;
  while (P > cum && i < N && i < K) {
    ++i;
    if (cum + EPS < P) result += 1;
    cum += HypGeometricPDF(i, M, K, N);
  }
  return result;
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
  return SmallestCountReaching(start,
                               ReachesP(
                                   P, [=](double k) { return IncBetaXY(p, q, r, k + 1.0L, false); },
                                   [=](double k) { return IncBetaXY(p, q, r, k + 1.0L, true); }));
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
                                   P, [=](double k) { return IncGammaUpper(k + 1.0L, lambda); },
                                   [=](double k) { return IncGamma(k + 1.0L, lambda); }));
}

}  // namespace orb

// Generators of counts: binomial, geometric, hypergeometric, negative
// binomial, Poisson and discrete uniform. Counts are doubles throughout (no
// integer conversion, so no overflow).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "numeric/Probabilities.h"
#include "numeric/kernels/VectorMath.h"
#include "statistics/Random.h"
#include "statistics/RandomInternal.h"
#include "statistics/StatError.h"

namespace orb {

namespace rnd {

// P(X >= k) = P(U <= (1 - P)^k) = (1 - P)^k. ln(1 - P) as log1p(-P) keeps
// small P accurate; P = 1 makes the factor -0 and every count 0.
void GeometricFromU(double P, double* X, int K) {
  const double s = 1 / std::log1p(-P);
  kernels::Ln(X, X, K);
  for (int i = 0; i < K; ++i) X[i] = std::trunc(X[i] * s);
}

}  // namespace rnd

using namespace rnd;

// Up to BinomPassesUpTo attempts the specified N passes of uniform draws
// counted below P; beyond, exact methods of constant cost per value for
// p = min(P, 1 - P) (counts of 1 - P are N minus counts of P).
void RandomBinom(std::int32_t N, double P, TVec& Results) {
  if (!(P >= 0 && P <= 1)) ERaise("RandomBinom: (p < 0) or ( p > 1)");
  CheckReal(Results, "RandomBinom: Results.Complex=true");
  Rethrow("RandomBinom", [&] {
    if (N <= BinomPassesUpTo) {
      TDrawSource u;
      ForBlocks(Results.Values(), [&](double* r, int k) {
        std::fill_n(r, k, 0.0);
        for (std::int32_t pass = 0; pass < N; ++pass) {
          const double* x = u.Uniform(k);
          for (int i = 0; i < k; ++i) r[i] += x[i] < P ? 1.0 : 0.0;
        }
      });
      return;
    }
    const bool flip = P > 0.5;
    const double p = flip ? 1 - P : P, n = N;
    if (n * p >= BinomBtrdFrom) {
      TBinomBtrd btrd(N, P);
      ForBlocks(Results.Values(), [&](double* r, int k) { btrd.Fill(r, k); });
      return;
    }
    const TCdfTable table = TCdfTable::Binomial(N, p);
    TDrawSource u;
    ForBlocks(Results.Values(), [&](double* r, int k) {
      table.Count(u.Uniform(k), r, k);
      if (flip)
        for (int i = 0; i < k; ++i) r[i] = n - r[i];
    });
  });
}

void RandomGeometric(double P, TVec& Results) {
  if (!(P >= 0 && P <= 1)) ERaise("RandomGeometric: (p < 0 ) or (p >= 1)");
  if (P == 0) ERaise("RandomGeometric: p = 0");
  CheckReal(Results, "RandomGeometric : Results.Complex=true");
  Rethrow("RandomGeometric", [&] {
    Results.ResetRand();
    DrawU(Results);
    GeometricFromU(P, Results.Values().data(), Results.Length());
  });
}

// Up to NegBinomSumsUpTo successes the sum of R independent geometric counts
// per element; beyond, the law as a mixture: a Poisson count whose mean is
// gamma(R) distributed with scale (1 - P)/P. Means beyond the double range
// give INF, as the geometric counts of such P do.
void RandomNegBinom(std::int32_t R, double P, TVec& Results) {
  if (!(P >= 0 && P <= 1 && R >= 1)) ERaise("RandomNegBinom: (p < 0 ) or (p >= 1)");
  if (P == 0) ERaise("RandomNegBinom: p = 0");
  CheckReal(Results, "RandomNegBinom : Results.Complex=true");
  Rethrow("RandomNegBinom", [&] {
    if (R == 1) return RandomGeometric(P, Results);
    if (R <= NegBinomSumsUpTo) {
      TDrawSource u;
      ForBlocks(Results.Values(), [&](double* r, int k) {
        std::fill_n(r, k, 0.0);
        for (std::int32_t pass = 0; pass < R; ++pass) {
          double* g = u.Uniform(k);
          GeometricFromU(P, g, k);
          for (int i = 0; i < k; ++i) r[i] += g[i];
        }
      });
      return;
    }
    const double scale = (1 - P) / P;
    TGammaGen gamma(R);
    const auto poisson = std::make_unique<TPoissonGen>();
    ForBlocks(Results.Values(), [&](double* r, int k) {
      gamma.Fill(r, k, false);
      for (int i = 0; i < k; ++i) r[i] *= scale;
      poisson->OfMeans(r, k);
    });
  });
}

// Below PoissonSumsBelow the number of partial sums of unit exponential
// variables -ln U below Lambda; up to PoissonPtrsFrom the inversion of one
// table; from there PTRS, for any finite Lambda.
void RandomPoisson(double Lambda, TVec& Results) {
  if (!(Lambda > 0)) ERaise("RandomPoisson: lambda <= 0");
  if (IsInf(Lambda)) ERaise("RandomPoisson: lambda = INF");
  CheckReal(Results, "RandomPoisson : Results.Complex=true");
  Rethrow("RandomPoisson", [&] {
    if (Lambda >= PoissonSumsBelow && Lambda < PoissonPtrsFrom) {
      const TCdfTable table = TCdfTable::Poisson(Lambda);
      TDrawSource u;
      ForBlocks(Results.Values(), [&](double* r, int k) { table.Count(u.Uniform(k), r, k); });
      return;
    }
    // The generator's buffers are too large for every thread's stack.
    const auto gen = std::make_unique<TPoissonGen>();
    if (Lambda < PoissonSumsBelow) {
      ForBlocks(Results.Values(), [&](double* r, int k) { gen->Sums(Lambda, r, k); });
    } else {
      const TPtrsParams params(Lambda);
      ForBlocks(Results.Values(), [&](double* r, int k) { gen->Ptrs(params, r, k); });
    }
  });
}

void RandomUniformD(std::int32_t N, TVec& Results) {
  if (!(N >= 0)) ERaise("RandomUniformD: N < 0");
  CheckReal(Results, "RandomUniformD : Results.Complex=true");
  Rethrow("RandomUniformD", [&] {
    Results.ResetRand();
    DrawU(Results);
    const double n = N;
    for (double& x : Results.Values()) x = std::ceil(x * n);
  });
}

// ---------------------------------------------------------------------------
// Hypergeometric counts by one cumulative table per call.
//
// HypGeometricCDFInv(P) counts the j in 0 .. L-1 (L = min(N, K)) whose
// running sum C_j = pdf(0) + ... + pdf(j), accumulated left to right in
// double, satisfies C_j + EPS < P. C is non-decreasing, so those j form a
// prefix and the count is found by bisection in a table of C. The table
// leaves out the leading run of exactly zero probabilities (C_j = 0 there, so
// they count exactly when EPS < P) and stops where C_j + EPS reaches the top
// of the draws, or where the probabilities past the mode have underflowed to
// zero (C is constant from there on).

namespace {

class THypTable {
 public:
  THypTable(std::int32_t M, std::int32_t K, std::int32_t N) : m_(M), k_(K), n_(N) {
    len_ = std::min(N, K);
    if (len_ == 0) return;
    // The first j with a non-zero probability: the probabilities rise up to
    // the mode, so bisection finds it without summing the zeros before it.
    const std::int32_t mode = static_cast<std::int32_t>(
        std::floor((static_cast<double>(N) + 1) * (static_cast<double>(K) + 1) /
                   (static_cast<double>(M) + 2)));
    std::int32_t lo = 0, hi = std::min(mode, len_ - 1);
    while (lo < hi) {
      const std::int32_t mid = lo + (hi - lo) / 2;
      if (Pdf(mid) > 0)
        hi = mid;
      else
        lo = mid + 1;
    }
    first_ = lo;
    double cum = 0;
    for (std::int32_t j = first_; j < len_; ++j) {
      const double p = Pdf(j);
      cum += p;
      cum_.push_back(cum);
      if (cum + EPS >= UHigh) break;
      if (p == 0 && j > mode) {
        flatTail_ = true;
        break;
      }
    }
  }

  double Count(double P) const {
    if (len_ == 0) return 0;
    double count = EPS < P ? first_ : 0;
    const auto below =
        std::partition_point(cum_.begin(), cum_.end(), [P](double c) { return c + EPS < P; });
    count += static_cast<double>(below - cum_.begin());
    // Past a flat tail every remaining j counts with the last one.
    if (flatTail_ && below == cum_.end())
      count += static_cast<double>(len_ - first_) - static_cast<double>(cum_.size());
    return count;
  }

 private:
  double Pdf(std::int32_t j) const { return HypGeometricPDF(j, m_, k_, n_); }

  std::int32_t m_, k_, n_;
  std::int32_t len_ = 0, first_ = 0;
  bool flatTail_ = false;
  std::vector<double> cum_;
};

}  // namespace

void RandomHypGeometric(std::int32_t M, std::int32_t K, std::int32_t N, TVec& Results) {
  Results.SetZero();
  Rethrow("RandomHypGeometric", [&] {
    if (static_cast<std::int64_t>(M) + K < N) ERaise("RandomHypGeometric: N > M + K");
    if (M < 0 || K < 0 || N < 0) ERaise("RandomHypGeometric: M, K or N < 0");
    if (N > M || K > M) ERaise("RandomHypGeometric: (N > M) or (K > M)");
    CheckReal(Results, "RandomHypGeometric : Results.Complex=true");
    // The variance N (K/M) (1 - K/M) (M - N)/(M - 1) decides the method.
    const double m = M, k = K, n = N;
    const double var = M > 1 ? n * (k / m) * (1 - k / m) * ((m - n) / (m - 1)) : 0;
    if (var > HypTableSdUpTo * HypTableSdUpTo) {
      THypHrua hrua(M, K, N);
      ForBlocks(Results.Values(), [&](double* r, int len) { hrua.Fill(r, len); });
      return;
    }
    const THypTable table(M, K, N);
    Results.ResetRand();
    DrawU(Results);
    for (double& x : Results.Values()) x = table.Count(x);
  });
}

}  // namespace orb

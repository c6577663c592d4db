// The fits with closed formulas: binomial, exponential, geometric, normal,
// Poisson, Rayleigh, discrete and continuous uniform.
#include <cmath>
#include <cstdint>

#include "numeric/Probabilities.h"
#include "statistics/DistFit.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

void CheckReal(const TVec& X, const char* Msg) {
  if (X.Complex()) ERaise(Msg);
}

// A count of successes outside 0 .. N has no proportion (X > N gave P > 1).
// NaN passes, to a NaN proportion.
void CheckCounts(const TVec& X, const double* N, bool PerElement) {
  const double* x = X.Values().data();
  for (int i = 0; i < X.Length(); ++i)
    if (x[i] < 0 || x[i] > N[PerElement ? i : 0]) ERaise("BinomFit: X must lie in 0..n!");
}

}  // namespace

// =================================================================== binomial

void BinomFit(const TVec& X, double N, TVec& P) {
  if (N == 0 || IsNan(N)) ERaise("BinomFit: n cannot be zero!");
  CheckReal(X, "BinomFit: X.Complex=True");
  CheckCounts(X, &N, false);
  Rethrow("BinomFit", [&] { P.Normalize(X, 0.0, N); });
}

void BinomFit(const TVec& X, const TVec& N, TVec& P) {
  if (X.Length() != N.Length() || X.Complex() || N.Complex())
    ERaise("BinomFit: X and n must match in size!");
  CheckCounts(X, N.Values().data(), true);
  Rethrow("BinomFit", [&] { P.DivideVec(X, N); });
}

// Clopper and Pearson (1934): the limits are beta quantiles, written through
// the F law as PLow = 2x·F1/(2(N - x + 1) + 2x·F1) with F1 the Alpha/2
// quantile of F(2x, 2(N - x + 1)), and PHigh = (2x + 2)·F2/(2(N - x) +
// (2x + 2)·F2) with F2 the 1 - Alpha/2 quantile of F(2x + 2, 2(N - x)). At the
// ends the beta quantile degenerates: x = 0 has PLow = 0 and x = N has
// PHigh = 1 (where the formula gives INF/INF).
void BinomFit(const TVec& X, double N, TVec& P, TVec& PLow, TVec& PHigh, double Alpha) {
  Rethrow("BinomFit", [&] {
    // The counts are read after P, PLow and PHigh are written, and any of
    // them may be X itself.
    // Named objects, not a structured binding: the lambda below captures
    // them, which clang before 16 refuses for bindings.
    CachedVec nu1, nu2, f, xs;
    xs->Copy(X);
    BinomFit(*xs, N, P);
    const int n = xs->Length();
    nu1->Size(n, false);
    nu2->Size(n, false);
    const double* x = xs->Values().data();
    const auto limit = [&](TVec& Res, double Prob, double Add1, double Add2) {
      double* a = nu1->Values().data();
      double* b = nu2->Values().data();
      for (int i = 0; i < n; ++i) {
        a[i] = 2 * x[i] + Add1;
        b[i] = 2 * (N - x[i]) + Add2;
      }
      FCDFInv(Prob, *nu1, *nu2, *f);
      Res.Size(n, false);
      const double* q = f->Values().data();
      double* r = Res.Values().data();
      for (int i = 0; i < n; ++i) r[i] = a[i] * q[i] / (b[i] + a[i] * q[i]);
    };
    limit(PLow, Alpha / 2, 0, 2);
    limit(PHigh, 1 - Alpha / 2, 2, 0);
    double* lo = PLow.Values().data();
    double* hi = PHigh.Values().data();
    for (int i = 0; i < n; ++i) {
      if (x[i] == 0) lo[i] = 0;
      if (x[i] == N) hi[i] = 1;
    }
  });
}

// =================================================================== exponential

void ExponentFit(const TVec& X, double& Mu) {
  CheckReal(X, "ExponentFit: X.Complex=True");
  Mu = X.Mean();
}

// The sum of n exponential values of mean Mu is gamma(n, Mu), so n·Mean/Mu is
// gamma(n, 1): Mu lies in [n·Mean/g(1 - Alpha/2), n·Mean/g(Alpha/2)] with
// probability 1 - Alpha, g the quantiles of gamma(n, 1).
void ExponentFit(const TVec& X, double& Mu, TConfInt& PCI, double Alpha) {
  CheckReal(X, "ExponentFit: A.Complex=True");
  Rethrow("ExponentFit", [&] {
    ExponentFit(X, Mu);
    const double n = X.Length();
    PCI[0] = n * Mu / GammaCDFInv(1 - Alpha / 2, n, 1);
    PCI[1] = n * Mu / GammaCDFInv(Alpha / 2, n, 1);
  });
}

// =================================================================== geometric

void GeometricFit(const TVec& X, double& P) {
  CheckReal(X, "GeometricFit: X.Complex=True");
  Rethrow("GeometricFit", [&] { P = 1 / (X.Mean() + 1); });
}

// The total of n geometric counts is negative binomial (n, P).
void GeometricFit(const TVec& X, double& P, TConfInt& PCI, double Alpha) {
  CheckReal(X, "GeometricFit: X.Complex=True");
  Rethrow("GeometricFit", [&] {
    GeometricFit(X, P);
    const std::int32_t n = X.Length();
    PCI[0] = NegBinomCDFInv(Alpha / 2, n, P) / n;
    PCI[1] = NegBinomCDFInv(1 - Alpha / 2, n, P) / n;
  });
}

// =================================================================== normal

void NormalFit(const TVec& X, double& Mu, double& Sigma) {
  CheckReal(X, "NormalFit: X.Complex=True");
  Mu = X.Mean();
  Sigma = X.StdDev(Mu);
}

void NormalFit(const TVec& X, double& Mu, double& Sigma, TConfInt& PCIMu, TConfInt& PCISigma,
               double Alpha) {
  NormalFit(X, Mu, Sigma);
  Rethrow("NormalFit", [&] {
    const int n = X.Length();
    const double se = Sigma / std::sqrt(static_cast<double>(n));
    PCIMu[0] = Mu + se * StudentCDFInv(Alpha / 2, n - 1);
    PCIMu[1] = Mu + se * StudentCDFInv(1 - Alpha / 2, n - 1);
    const double df = n - 1;
    PCISigma[0] = Sigma * std::sqrt(df / ChiSquareCDFInv(1 - Alpha / 2, n - 1));
    PCISigma[1] = Sigma * std::sqrt(df / ChiSquareCDFInv(Alpha / 2, n - 1));
  });
}

// =================================================================== Poisson

void PoissonFit(const TVec& X, double& Lambda) {
  CheckReal(X, "PoissonFit: X.Complex=True");
  Lambda = X.Mean();
}

void PoissonFit(const TVec& X, double& Lambda, TConfInt& PCI, double Alpha) {
  PoissonFit(X, Lambda);
  Rethrow("PoissonFit", [&] {
    const double n = X.Length();
    const double c = n * Lambda;
    const double p[2] = {Alpha / 2, 1 - Alpha / 2};
    for (int i = 0; i < 2; ++i)
      PCI[i] = (c >= 100 ? NormalCDFInv(p[i], c, std::sqrt(c)) : PoissonCDFInv(p[i], c)) / n;
  });
}

// =================================================================== Rayleigh

void RayleighFit(const TVec& X, double& B) {
  CheckReal(X, "RayleighFit: X.Complex=True");
  CachedVec t;
  t->Sqr(X);
  B = std::sqrt(t->Mean() / 2);
}

// The sum of the squares is B²·chi-square(2n), so 2n·B̂²/B² is chi-square(2n).
void RayleighFit(const TVec& X, double& B, TConfInt& PCI, double Alpha) {
  RayleighFit(X, B);
  Rethrow("RayleighFit", [&] {
    const std::int32_t m = 2 * X.Length();
    PCI[0] = B * std::sqrt(m / ChiSquareCDFInv(1 - Alpha / 2, m));
    PCI[1] = B * std::sqrt(m / ChiSquareCDFInv(Alpha / 2, m));
  });
}

// =================================================================== uniform

void UniformDFit(const TVec& X, std::int32_t& N) {
  CheckReal(X, "UniformDFit: X.Complex=True");
  Rethrow("UniformDFit", [&] { N = Trunc(X.Max()); });
}

// The population size is at least the largest value N, and P(Max <= N) =
// (N/U)^n for a population 1 .. U, so the U with (N/U)^n <= Alpha are
// rejected: the interval [N, U] with U the largest integer where
// n·ln(N/U) > ln Alpha holds has coverage of at least 1 - Alpha. Beyond 2^52
// whole numbers are no longer apart and U is the bound itself.
void UniformDFit(const TVec& X, std::int32_t& N, TConfInt& PCI, double Alpha) {
  UniformDFit(X, N);
  Rethrow("UniformDFit", [&] {
    const double n = X.Length(), m = N;
    if (n == 0 || m < 1 || !(Alpha >= 0 && Alpha <= 1)) {
      PCI[0] = PCI[1] = NaN;
      return;
    }
    const double lnAlpha = std::log(Alpha);
    const double bound = m * std::exp(-lnAlpha / n);
    double u = bound;
    if (bound < 0x1p52) {
      const auto inside = [&](double v) { return n * std::log(m / v) > lnAlpha; };
      u = std::fmax(m, std::ceil(bound) - 1);
      while (inside(u + 1)) u += 1;
      while (u > m && !inside(u)) u -= 1;
    }
    PCI[0] = m;
    PCI[1] = u;
  });
}

void UniformFit(const TVec& X, double& A, double& B) {
  CheckReal(X, "UniformFit: X.Complex=True");
  A = X.Min();
  B = X.Max();
}

// (Min - a)/(Max - Min) is pivotal, with P(T > q) = (1 + q)^-(n-1) for n
// values of a uniform law on [a, b]; Min is a sure upper bound of a. So a lies
// in [Min - q·R, Min] with probability 1 - Alpha for q = Alpha^(-1/(n-1)) - 1,
// and b in [Max, Max + q·R] alike.
void UniformFit(const TVec& X, double& A, double& B, TConfInt& PCIA, TConfInt& PCIB, double Alpha) {
  UniformFit(X, A, B);
  Rethrow("UniformFit", [&] {
    const int n = X.Length();
    double q;
    if (!(Alpha >= 0 && Alpha <= 1))
      q = NaN;
    else if (n < 2 || Alpha == 0)
      q = INF;
    else
      q = std::expm1(-std::log(Alpha) / (n - 1));
    const double w = IsInf(q) ? INF : q * (B - A);
    PCIA = {A - w, A};
    PCIB = {B, B + w};
  });
}

}  // namespace orb

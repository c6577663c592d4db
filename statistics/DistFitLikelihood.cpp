// Maximum-likelihood fits of the beta, gamma and Weibull laws by Simplex, with
// Wald intervals from the outer product of the numerical scores.
//
// The log-likelihoods of the beta and gamma laws depend on the sample only
// through sums of ln x, ln(1 - x) and x, formed once per fit (compensated),
// so an evaluation costs O(1) however long the sample is. The Weibull
// likelihood adds 2^-52 to every density value and is evaluated element by
// element in one work vector that lives through the whole fit. Every
// objective is +INF outside A > 0, B > 0.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "numeric/Optimization.h"
#include "numeric/Probabilities.h"
#include "numeric/kernels/VectorMath.h"
#include "statistics/DistFit.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

constexpr double kWeibullFloor = 0x1p-52;

// A fitted law: the negative log-likelihood for Simplex and the log density
// of every element at (A, B) for the scores.
struct TLikelihood {
  int n = 0;
  // A value outside the law's support leaves no likelihood to maximise: the
  // objective would be NaN or INF everywhere and Simplex would hand back its
  // start as if it were the estimate.
  bool inSupport = true;
  std::function<double(double A, double B)> NegLogLik;
  std::function<void(double A, double B, double* Out)> LogDensity;
};

double Minimize(const TLikelihood& L, double& A, double& B, double A0, double B0, int MaxIter,
                double Tolerance) {
  if (!L.inSupport) {
    A = B = NaN;
    return NaN;
  }
  double pars[2] = {A0, B0};
  double fmin = 0;
  TOptStopReason reason = srFailedToConverge;
  Simplex([&](std::span<const double> p, std::span<const double>,
              std::span<void* const>) { return L.NegLogLik(p[0], p[1]); },
          pars, {}, {}, fmin, reason, MaxIter, Tolerance);
  A = pars[0];
  B = pars[1];
  return fmin;
}

// The step of the forward differences: 2^-26 relative to the parameter, so
// that the scores keep their accuracy for parameters of any size.
double ScoreStep(double Theta) {
  const double h = 0x1p-26 * std::fabs(Theta);
  return h > 0 && !IsInf(h) ? h : 0x1p-26;
}

// S (n x 2): the forward-difference scores of every element in A and B. With
// S = Q·R, (SᵀS)⁻¹ = R⁻¹·R⁻ᵀ: one QR factorization of S and the inverse of its
// 2 x 2 factor give the standard errors.
void WaldIntervals(const TLikelihood& L, double A, double B, double Alpha, TConfInt& PCIA,
                   TConfInt& PCIB) {
  const int n = L.n;
  // Fewer than two values cannot give two standard errors: S has rank < 2.
  double se[2] = {NaN, NaN};
  if (n >= 2 && L.inSupport) {
    auto [d0, d1] = TakeVecs<2>();
    d0->Size(n, false);
    d1->Size(n, false);
    // S is a plain matrix: a pooled one grown to n rows would be shrunk back
    // and its storage given up on every return to the pool.
    TQrm s;
    s.Size(n, 2, false);
    double* sv = s.Values().data();
    auto [r, c] = TakeQrms<2>();
    const double h[2] = {ScoreStep(A), ScoreStep(B)};
    double* f0 = d0->Values().data();
    double* f1 = d1->Values().data();
    L.LogDensity(A, B, f0);
    for (int j = 0; j < 2; ++j) {
      L.LogDensity(A + (j == 0 ? h[0] : 0), B + (j == 1 ? h[1] : 0), f1);
      for (int i = 0; i < n; ++i) sv[2 * i + j] = (f1[i] - f0[i]) / h[j];
    }
    s.LQR(nullptr, nullptr, r.get(), true);
    r->Inv(mtGeneral);
    if (r->LapackInfo() == 0) {
      c->Mul(*r, *r, opNone, opTrans);
      se[0] = std::sqrt((*c)(0, 0));
      se[1] = std::sqrt((*c)(1, 1));
    }
  }
  PCIA = {NormalCDFInv(Alpha / 2, A, se[0]), NormalCDFInv(1 - Alpha / 2, A, se[0])};
  PCIB = {NormalCDFInv(Alpha / 2, B, se[1]), NormalCDFInv(1 - Alpha / 2, B, se[1])};
}

bool InDomain(double A, double B) { return A > 0 && B > 0; }

// Whether every value lies in the open interval (Low, High); NaN does not.
bool AllWithin(const TVec& X, double Low, double High) {
  const std::span<const double> v = X.Values();
  return std::all_of(v.begin(), v.end(), [=](double x) { return x > Low && x < High; });
}

// ln B(A, B) = ln Gamma(A) + ln Gamma(B) - ln Gamma(A + B).
double LnBeta(double A, double B) { return LnGamma(A) + LnGamma(B) - LnGamma(A + B); }

// The sample's logarithms and their sums, kept for the length of a fit.
struct TBetaData {
  CachedVec lx, l1x;  // ln x, ln(1 - x)
  double sl = 0, sl1 = 0;
  bool inSupport;
  explicit TBetaData(const TVec& X) : inSupport(AllWithin(X, 0, 1)) {
    lx->Ln(X);
    l1x->Size(X.Length(), false);
    const double* x = X.Values().data();
    double* l = l1x->Values().data();
    for (int i = 0; i < X.Length(); ++i) l[i] = std::log1p(-x[i]);
    sl = lx->Sum();
    sl1 = l1x->Sum();
  }
};

TLikelihood BetaLikelihood(const TBetaData& D, int n) {
  TLikelihood L;
  L.n = n;
  L.inSupport = D.inSupport;
  L.NegLogLik = [&D, n](double A, double B) {
    if (!InDomain(A, B)) return INF;
    return -((A - 1) * D.sl + (B - 1) * D.sl1 - n * LnBeta(A, B));
  };
  L.LogDensity = [&D, n](double A, double B, double* Out) {
    const double c = LnBeta(A, B);
    const double* l = D.lx->Values().data();
    const double* l1 = D.l1x->Values().data();
    for (int i = 0; i < n; ++i) Out[i] = (A - 1) * l[i] + (B - 1) * l1[i] - c;
  };
  return L;
}

struct TGammaData {
  CachedVec lx;
  const double* x;
  double sl = 0, sx = 0;
  bool inSupport;
  explicit TGammaData(const TVec& X) : x(X.Values().data()), inSupport(AllWithin(X, 0, INF)) {
    lx->Ln(X);
    sl = lx->Sum();
    sx = X.Sum();
  }
};

TLikelihood GammaLikelihood(const TGammaData& D, int n) {
  TLikelihood L;
  L.n = n;
  L.inSupport = D.inSupport;
  L.NegLogLik = [&D, n](double A, double B) {
    if (!InDomain(A, B)) return INF;
    return -((A - 1) * D.sl - D.sx / B - n * (LnGamma(A) + A * std::log(B)));
  };
  L.LogDensity = [&D, n](double A, double B, double* Out) {
    const double c = LnGamma(A) + A * std::log(B);
    const double* l = D.lx->Values().data();
    for (int i = 0; i < n; ++i) Out[i] = (A - 1) * l[i] - D.x[i] / B - c;
  };
  return L;
}

struct TWeibullData {
  CachedVec lx, work;
  // Zero would be a value of the law, but its logarithm leaves the start's
  // regression line undefined.
  bool inSupport;
  explicit TWeibullData(const TVec& X) : inSupport(AllWithin(X, 0, INF)) {
    lx->Ln(X);
    work->Size(X.Length(), false);
  }
};

// ln(A·B·x^(B-1)·exp(-A·x^B) + 2^-52) from ln x, in whole-array passes.
void WeibullLogDensity(const double* Lx, int N, double A, double B, double* Out) {
  for (int i = 0; i < N; ++i) Out[i] = B * Lx[i];
  kernels::Exp(Out, Out, N);
  for (int i = 0; i < N; ++i) Out[i] = (B - 1) * Lx[i] - A * Out[i];
  kernels::Exp(Out, Out, N);
  const double ab = A * B;
  for (int i = 0; i < N; ++i) Out[i] = ab * Out[i] + kWeibullFloor;
  kernels::Ln(Out, Out, N);
}

TLikelihood WeibullLikelihood(TWeibullData& D, int n) {
  TLikelihood L;
  L.n = n;
  L.inSupport = D.inSupport;
  L.NegLogLik = [&D, n](double A, double B) {
    if (!InDomain(A, B)) return INF;
    WeibullLogDensity(D.lx->Values().data(), n, A, B, D.work->Values().data());
    return -D.work->Sum();
  };
  L.LogDensity = [&D, n](double A, double B, double* Out) {
    WeibullLogDensity(D.lx->Values().data(), n, A, B, Out);
  };
  return L;
}

// The least-squares line y = c0·u + c1 of y_i = ln(-ln(1 - p_i)), p_i =
// (i + 0.5)/n, on the sorted u = ln x: since ln(-ln(1 - F(x))) = ln A + B·ln x,
// the start is B0 = c0, A0 = exp(c1).
void WeibullStart(const TWeibullData& D, int n, double& A0, double& B0) {
  auto [u, y, c] = TakeVecs<3>();
  u->Copy(*D.lx);
  u->SortAscend();
  y->Size(n, false);
  double* yy = y->Values().data();
  for (int i = 0; i < n; ++i) yy[i] = std::log(-std::log1p(-(i + 0.5) / n));
  CachedQrm v;
  v->VanderMonde(2, *u);
  v->LQRSolve(*y, *c, nullptr);
  B0 = (*c)[0];
  A0 = std::exp((*c)[1]);
}

// The interval forms: the complex check, the short form, then the Wald
// intervals at its estimate from the same likelihood.
template <class TData, class TShortFit, class TMakeLikelihood>
void WithWaldIntervals(const char* Name, const TVec& X, double& A, double& B, TConfInt& PCIA,
                       TConfInt& PCIB, double Alpha, TShortFit ShortFit, TMakeLikelihood Make) {
  if (X.Complex()) ERaise(std::string(Name) + ": X.Complex=True");
  Rethrow(Name, [&] {
    ShortFit();
    TData d(X);
    WaldIntervals(Make(d, X.Length()), A, B, Alpha, PCIA, PCIB);
  });
}

}  // namespace

// =================================================================== beta

void BetaFit(const TVec& X, double& A, double& B, int MaxIter, double Tolerance) {
  if (X.Complex()) ERaise("BetaFit: X.Complex=True");
  Rethrow("BetaFit", [&] {
    const int n = X.Length();
    const TBetaData d(X);
    const double g1 = std::exp(d.sl / n), g2 = std::exp(d.sl1 / n);
    const double den = 2 * (1 - g1 - g2);
    Minimize(BetaLikelihood(d, n), A, B, (1 - g2) / den, (1 - g1) / den, MaxIter, Tolerance);
  });
}

void BetaFit(const TVec& X, double& A, double& B, TConfInt& PCIA, TConfInt& PCIB, int MaxIter,
             double Tolerance, double Alpha) {
  WithWaldIntervals<TBetaData>(
      "BetaFit", X, A, B, PCIA, PCIB, Alpha, [&] { BetaFit(X, A, B, MaxIter, Tolerance); },
      BetaLikelihood);
}

// =================================================================== gamma

void GammaFit(const TVec& X, double& A, double& B, int MaxIter, double Tolerance) {
  if (X.Complex()) ERaise("GammaFit: X.Complex=True");
  Rethrow("GammaFit", [&] {
    const double m = X.Mean(), s = X.StdDev(m);
    const double b0 = s * s / m;
    const TGammaData d(X);
    Minimize(GammaLikelihood(d, X.Length()), A, B, m / b0, b0, MaxIter, Tolerance);
  });
}

void GammaFit(const TVec& X, double& A, double& B, TConfInt& PCIA, TConfInt& PCIB, int MaxIter,
              double Tolerance, double Alpha) {
  WithWaldIntervals<TGammaData>(
      "GammaFit", X, A, B, PCIA, PCIB, Alpha, [&] { GammaFit(X, A, B, MaxIter, Tolerance); },
      GammaLikelihood);
}

// =================================================================== Weibull

void WeibullFit(const TVec& X, double& A, double& B, int MaxIter, double Tolerance) {
  Rethrow("WeibullFit", [&] {
    if (X.Complex()) ERaise("WeibullFit: X.Complex=True");
    const int n = X.Length();
    TWeibullData d(X);
    double a0 = NaN, b0 = NaN;
    if (n > 0 && d.inSupport) WeibullStart(d, n, a0, b0);
    Minimize(WeibullLikelihood(d, n), A, B, a0, b0, MaxIter, Tolerance);
  });
}

void WeibullFit(const TVec& X, double& A, double& B, TConfInt& PCIA, TConfInt& PCIB, int MaxIter,
                double Tolerance, double Alpha) {
  WithWaldIntervals<TWeibullData>(
      "WeibullFit", X, A, B, PCIA, PCIB, Alpha, [&] { WeibullFit(X, A, B, MaxIter, Tolerance); },
      WeibullLikelihood);
}

}  // namespace orb

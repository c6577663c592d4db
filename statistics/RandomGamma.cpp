// The gamma family of generators: gamma, beta, chi-square, F and Student's t.
#include <cmath>

#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/VectorMath.h"
#include "statistics/Random.h"
#include "statistics/RandomInternal.h"
#include "statistics/StatError.h"

namespace orb {

namespace rnd {

namespace {

// ln(1 + e^d) without overflow.
inline double SoftPlus(double d) {
  return d > 0 ? d + std::log1p(std::exp(-d)) : std::log1p(std::exp(d));
}

// ln(1 + t) - t for t > -1. Below |t| = 1/100, where the two terms cancel,
// the series -t²/2 + t³/3 - ... - t^10/10 (the next term is below 1e-16 of
// the sum); above, ln(1 + t) with 1 + t rounded: an absolute error of about
// 1e-16, which the caller multiplies by A - 1. That matters only for
// A - 1 < 1e4: for larger A a candidate with |t| >= 1/100 lies sqrt(A)/100
// deviations out, far from the boundary of the test.
inline double Log1pMinusXSeries(double t);

inline double Log1pMinusX(double t) {
  if (!(std::fabs(t) < 0.01)) return std::log(1 + t) - t;
  return Log1pMinusXSeries(t);
}

// The series of Log1pMinusX, for |t| < 1/100.
inline double Log1pMinusXSeries(double t) {
  constexpr double c3 = 1.0 / 3, c4 = -1.0 / 4, c5 = 1.0 / 5, c6 = -1.0 / 6, c7 = 1.0 / 7,
                   c8 = -1.0 / 8, c9 = 1.0 / 9, c10 = -1.0 / 10;
  return t * t *
         (-0.5 +
          t * (c3 + t * (c4 + t * (c5 + t * (c6 + t * (c7 + t * (c8 + t * (c9 + t * c10))))))));
}

// The element loops of a pass of Best's method, built for each instruction
// set: the operations are rounded alike in every build (no contraction), so
// all give the same bits. Candidates: Ys := c/w and Zs := 64 w³ v² with
// w = u(1 - u).
ORB_KERNEL void BestCandidates(double c, const double* U, const double* V, int K, double* Ys,
                               double* Zs) {
  for (int j = 0; j < K; ++j) {
    const double w = U[j] * (1 - U[j]);
    Ys[j] = c / w;
    Zs[j] = 64 * w * w * w * V[j] * V[j];
  }
}

// Ys holds sqrt(c/w) and becomes y, Xs := x = b + y, Fs := 1 where the
// squeeze accepts, -1 where x < 0 rejects, 0 for the full test. The squeeze
// is formed for every x, so that no branch depends on the draws.
ORB_KERNEL void BestSqueeze(double b, double root, const double* U, int K, double* Xs, double* Ys,
                            const double* Zs, double* Fs) {
  for (int j = 0; j < K; ++j) {
    const double y = root * Ys[j] * (U[j] - 0.5);
    const double x = b + y;
    Ys[j] = y;
    Xs[j] = x;
    const double squeeze = Zs[j] <= 1 - 2 * y * (y / x) ? 1.0 : 0.0;
    Fs[j] = x < 0 ? -1.0 : squeeze;
  }
}

// Lz holds ln z, Lt ln(1 + t), Ts t = y/b of M candidates of the full test;
// Lz := 1 where the test accepts, 0 where it rejects, 2 where the margin
// (see FullTest) leaves it to the scalar test.
ORB_KERNEL void BestDecide(double b, const double* Ts, const double* Lt, int M, double* Lz) {
  for (int i = 0; i < M; ++i) {
    const double t = Ts[i];
    const double near = Log1pMinusXSeries(t), far = Lt[i] - t;
    const double rhs = 2 * b * (std::fabs(t) < 0.01 ? near : far);
    const double margin = 1e-9 * (std::fabs(Lz[i]) + 2 * b * (std::fabs(Lt[i]) + std::fabs(t)));
    const double d = Lz[i] - rhs;
    const double decided = d < 0 ? 1.0 : 0.0;
    Lz[i] = std::fabs(d) > margin ? decided : 2.0;
  }
}

}  // namespace

TGammaGen::TGammaGen(double A) : a_(A) {}

void TGammaGen::Fill(double* R, int N, bool Log) {
  ForBlocks(std::span<double>(R, static_cast<std::size_t>(N)), [&](double* r, int k) {
    if (a_ > 1)
      Best(r, k, Log);
    else if (a_ < 1)
      Johnk(r, k, Log);
    else
      Exponential(r, k, Log);
  });
}

// A = 1: the unit exponential -ln U.
void TGammaGen::Exponential(double* R, int K, bool Log) {
  kernels::Ln(u1_.Uniform(K), R, K);
  for (int i = 0; i < K; ++i) R[i] = -R[i];
  if (Log) kernels::Ln(R, R, K);
}

// Best (1978), algorithm XG, for A > 1: with b = A - 1, c = 3A - 3/4 and u, v
// uniform, w = u(1 - u), y = sqrt(c/w)(u - 1/2) and x = b + y >= 0 is accepted
// when z = 64 w³ v² <= 1 - 2y²/x (the squeeze) or ln z <= 2(b ln(x/b) - y).
// w >= 2^-52·(1 - 2^-52) for the draws U, far above any reciprocal threshold.
// A pass first forms x, y and z for all open elements in loops the compiler
// vectorises; only the elements that fail the squeeze take logarithms.
//
// Large shapes: b ln(x/b) - y is formed as b·(log1p(t) - t) with t = y/b,
// which keeps its accuracy where the two terms, each of the size of
// sqrt(A), cancel to a number of the size of 1 (from A of about 1e14 on,
// ln(x/b) alone would lose it); above 1e290, where c/w may overflow,
// sqrt(c/w) is formed as sqrt(A)·sqrt((c/A)/w), and 2y²/x as 2y·(y/x).
void TGammaGen::Best(double* R, int K, bool Log) {
  const bool huge = a_ > 1e290;
  const double b = a_ - 1, c = huge ? 3 - 0.75 / a_ : 3 * a_ - 0.75;
  const double root = huge ? std::sqrt(a_) : 1;
  double* xs = bx_.data();
  double* ys = by_.data();
  double* zs = bz_.data();
  double* fs = bf_.data();
  open_.Reset(K);
  while (open_.Count() > 0) {
    const int k = open_.Count();
    const double* u = u1_.Uniform(k);
    const double* v = u2_.Uniform(k);
    BestCandidates(c, u, v, k, ys, zs);
    kernels::Sqrt(ys, ys, k);
    BestSqueeze(b, root, u, k, xs, ys, zs, fs);
    FullTest(b, k, ys, zs, fs);
    // Rejected candidates are written too: an element's value is final only
    // once it is accepted, and it stays open until then.
    const int* open = open_.Indices();
    for (int j = 0; j < k; ++j) R[open[j]] = xs[j];
    open_.KeepWhere(k, [fs](int j) { return fs[j] != 1.0; });
  }
  if (Log) kernels::Ln(R, R, K);
}

// The full test ln z <= 2(b ln(x/b) - y) of Best's method for the candidates
// j < K with Fs[j] = 0 (those the squeeze left open); Fs[j] becomes 1 where
// it accepts. Its logarithms are those of the vector kernels (1 ulp), which
// decide wherever the two sides differ by more than 1e-9 of their terms' size,
// far above the few ulps between them and the C library's logarithms; within
// that margin the test is made as it always was, so the decisions, and the
// draws of a seed, are those of the scalar test bit for bit.
void TGammaGen::FullTest(double b, int K, const double* Ys, const double* Zs, double* Fs) {
  int* at = full_.data();
  double* lz = bl_.data();
  double* lt = bm_.data();
  double* ts = bt_.data();
  int m = 0;
  for (int j = 0; j < K; ++j) {
    at[m] = j;
    m += Fs[j] == 0.0 ? 1 : 0;
  }
  for (int i = 0; i < m; ++i) {
    const int j = at[i];
    const double t = Ys[j] / b;
    ts[i] = t;
    lz[i] = Zs[j];
    lt[i] = 1 + t;
  }
  kernels::Ln(lz, lz, m);
  kernels::Ln(lt, lt, m);
  BestDecide(b, ts, lt, m, lz);
  for (int i = 0; i < m; ++i) {
    const int j = at[i];
    double f = lz[i];
    if (f == 2.0) f = std::log(Zs[j]) <= 2 * b * Log1pMinusX(ts[i]) ? 1.0 : 0.0;
    Fs[j] = f;
  }
}

// Johnk (1964) for 0 < A < 1: with X = u1^(1/A) and Y = u2^(1/(1 - A)), given
// X + Y <= 1 the ratio X/(X + Y) is beta(A, 1 - A), and its product with a
// unit exponential is gamma(A). Both powers are kept as logarithms, so the
// ratio 1/(1 + e^(ln Y - ln X)) stays defined where both underflow.
void TGammaGen::Johnk(double* R, int K, bool Log) {
  const double ia = 1 / a_, ib = 1 / (1 - a_);
  open_.Reset(K);
  while (open_.Count() > 0) {
    const int k = open_.Count();
    double* lx = u1_.Uniform(k);
    double* ly = u2_.Uniform(k);
    double* ex = bx_.data();
    double* ey = by_.data();
    kernels::Ln(lx, lx, k);
    kernels::Ln(ly, ly, k);
    for (int j = 0; j < k; ++j) {
      lx[j] *= ia;
      ly[j] *= ib;
    }
    kernels::Exp(lx, ex, k);
    kernels::Exp(ly, ey, k);
    // Rejected candidates are written too (see Best).
    for (int j = 0; j < k; ++j) {
      R[open_[j]] = ly[j] - lx[j];  // ln(Y/X), turned into the ratio below
      open_.KeepIf(j, !(ex[j] + ey[j] <= 1));
    }
    open_.EndPass();
  }
  // The unit exponential factor -ln w, one draw per element.
  double* e = w_.Uniform(K);
  kernels::Ln(e, e, K);
  if (Log) {
    for (int i = 0; i < K; ++i) e[i] = -e[i];
    kernels::Ln(e, e, K);
    for (int i = 0; i < K; ++i) R[i] = e[i] - SoftPlus(R[i]);
  } else {
    kernels::Exp(R, R, K);
    for (int i = 0; i < K; ++i) R[i] = -e[i] / (1 + R[i]);
  }
}

namespace {

// Per block of Results: r := unit gamma(A) samples, y := unit gamma(B)
// samples (logarithms with Log), then Combine(r, y, k) forms the values.
template <class F>
void GammaPairs(double A, double B, bool Log, TVec& Results, F Combine) {
  TGammaGen ga(A), gb(B);
  CachedVec t;
  t->Size(Block, false);
  double* y = t->Values().data();
  ForBlocks(Results.Values(), [&](double* r, int k) {
    ga.Fill(r, k, Log);
    gb.Fill(y, k, Log);
    Combine(r, y, k);
  });
}

}  // namespace

}  // namespace rnd

using namespace rnd;

void RandomGamma(double A, double B, TVec& Results) {
  if (!(A > 0 && B > 0)) ERaise("RandomGamma: A<=0 or B<=0 ");
  if (IsInf(A)) ERaise("RandomGamma: A = INF");
  if (IsInf(B)) ERaise("RandomGamma: B = INF");
  CheckReal(Results, "RandomGamma : Results.Complex=true");
  Rethrow("RandomGamma", [&] {
    if (A == 1) return RandomExponent(B, Results);
    TGammaGen gen(A);
    gen.Fill(Results.Values().data(), Results.Length(), false);
    Results.Scale(B);
  });
}

void RandomBeta(double A, double B, TVec& Results) {
  if (!(A > 0 && B > 0)) ERaise("RandomBeta: (A<=0) or (B<=)");
  if (IsInf(A) || IsInf(B)) ERaise("RandomBeta: A = INF or B = INF");
  CheckReal(Results, "RandomBeta: Results.Complex=true");
  Rethrow("RandomBeta", [&] {
    // Shapes below 1 put much of the mass of a gamma sample below the
    // smallest double; their logarithms do not underflow.
    const bool log = A < 1 || B < 1;
    GammaPairs(A, B, log, Results, [log](double* r, double* y, int k) {
      if (log) {
        for (int i = 0; i < k; ++i) y[i] -= r[i];
        kernels::Exp(y, y, k);
        for (int i = 0; i < k; ++i) r[i] = 1 / (1 + y[i]);
      } else {
        // 1/(1 + y/r) where the sum of two shapes near the largest double overflows.
        for (int i = 0; i < k; ++i) {
          const double s = r[i] + y[i];
          r[i] = s < INF ? r[i] / s : 1 / (1 + y[i] / r[i]);
        }
      }
    });
  });
}

void RandomChiSquare(std::int32_t Nu, TVec& Results) {
  CheckReal(Results, "RandomChiSquare : Results.Complex=true");
  Rethrow("RandomChiSquare", [&] {
    Results.SetZero();
    RandomGamma(Nu / 2.0, 2, Results);
  });
}

void RandomF(std::int32_t Nu1, std::int32_t Nu2, TVec& Results) {
  if (!(Nu1 > 0 && Nu2 > 0)) ERaise("RandomF:(ANu1<=0) or (ANu2<=0)");
  CheckReal(Results, "RandomF : Results.Complex=true");
  Rethrow("RandomF", [&] {
    // (2 G1/Nu1)/(2 G2/Nu2) of unit gammas with the shapes Nu1/2 and Nu2/2.
    const double n1 = Nu1, n2 = Nu2;
    GammaPairs(n1 / 2, n2 / 2, false, Results, [=](double* r, const double* y, int k) {
      for (int i = 0; i < k; ++i) r[i] = (r[i] * n2) / (y[i] * n1);
    });
  });
}

void RandomStudent(std::int32_t Nu, TVec& Results) {
  if (!(Nu >= 1)) ERaise("RandomStudent: v <= 0");
  CheckReal(Results, "RandomStudent : Results.Complex=true");
  Rethrow("RandomStudent", [&] {
    if (Nu == 1) {
      // The ratio of two standard normals of one stream is Cauchy.
      TDrawSource z;
      ForBlocks(Results.Values(), [&](double* r, int k) {
        std::copy_n(z.Gauss(k), k, r);
        kernels::Div(r, z.Gauss(k), r, k);
      });
    } else if (Nu == 2) {
      // Inversion of F(t) = 1/2 + t/(2 sqrt(2 + t²)) at U on [0, 1).
      TDrawSource u;
      ForBlocks(Results.Values(), [&](double* r, int k) {
        const double* x = u.Uniform01(k);
        for (int i = 0; i < k; ++i) r[i] = (x[i] - 0.5) * SQRT2 / std::sqrt(x[i] * (1 - x[i]));
      });
    } else {
      // With V = G1/(G1 + G2) beta(Nu/2, Nu/2): (V - 1/2)/sqrt(V(1 - V)) =
      // (G1 - G2)/(2 sqrt(G1·G2)), free of the cancellation in V - 1/2.
      const double s = std::sqrt(static_cast<double>(Nu)) / 2;
      GammaPairs(Nu / 2.0, Nu / 2.0, false, Results, [s](double* r, const double* y, int k) {
        for (int i = 0; i < k; ++i) r[i] = s * (r[i] - y[i]) / std::sqrt(r[i] * y[i]);
      });
    }
  });
}

}  // namespace orb

// The downhill simplex method of Nelder and Mead (1965), with an expansion
// of three times the reflection distance and shrinking toward the best
// vertex.
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "numeric/Optimization.h"

namespace orb {

namespace {

// The start simplex steps each coordinate in turn by 5 % of its value, the
// usual scale-aware start (MATLAB's fminsearch uses the same 5 %). A zero
// coordinate has no scale and moves by kStartStepAtZero instead, ten times
// fminsearch's 0.00025: the established value of this routine, on which its
// callers' iteration counts and results depend.
constexpr double kStartStepFactor = 1.05;
constexpr double kStartStepAtZero = 0.0025;

// Stores a point and its value in row Row of the simplex.
void ReplaceWorstVertex(TQrm& P, TVec& F, int Row, const TVec& X, double FX) {
  const std::span<double> row = P.Row(Row);
  const std::span<const double> x = X.Values();
  std::copy(x.begin(), x.end(), row.begin());
  F[Row] = FX;
}

// Every vertex lies within Tol of vertex Lo in every coordinate.
bool Shrunk(const TQrm& P, int Lo, double Tol) {
  const std::span<const double> b = P.Row(Lo);
  for (int j = 0; j < P.Rows(); ++j) {
    const std::span<const double> v = P.Row(j);
    for (std::size_t i = 0; i < b.size(); ++i)
      if (!(std::fabs(v[i] - b[i]) < Tol)) return false;
  }
  return true;
}

}  // namespace

int Simplex(const TOptFunction& Fun, std::span<double> Pars, std::span<const double> Consts,
            std::span<void* const> PConsts, double& FMin, TOptStopReason& StopReason, int MaxIter,
            double Tol, std::vector<std::string>* Verbose) {
  const int n = static_cast<int>(Pars.size());
  const int digits = OptLogDigits(Tol);
  OptLogHeader(Verbose, "Simplex", "Iteration Fun");
  StopReason = srFailedToConverge;
  int iterations = 0;
  double best = std::bit_cast<double>(std::uint64_t{0x7FEFFFFFFFFFFFFB});

  CachedQrm P;
  auto [f, c, xr, xe, xc] = TakeVecs<5>();
  auto eval = [&](std::span<const double> x) { return ObjectiveRank(Fun(x, Consts, PConsts)); };

  // The start simplex around X0; row n is X0 itself.
  auto build = [&, &f = f](std::span<const double> X0) {
    for (int j = 0; j <= n; ++j) std::copy(X0.begin(), X0.end(), P->Row(j).begin());
    for (int i = 0; i < n; ++i) {
      double& p = (*P)(i, i);
      p = p == 0 ? kStartStepAtZero : p * kStartStepFactor;
    }
    for (int j = 0; j <= n; ++j) (*f)[j] = eval(P->Row(j));
  };
  P->Size(n + 1, n, false);
  f->Size(n + 1, false);
  build(Pars);
  c->Size(n, false);
  xr->Size(n, false);
  xe->Size(n, false);
  xc->Size(n, false);
  double* fv = f->Values().data();
  double* cv = c->Values().data();
  double* r = xr->Values().data();
  double* e = xe->Values().data();
  double* k = xc->Values().data();

  int lo = 0;
  bool stop = false;
  bool restarted = false;
  std::vector<double> candidate(static_cast<std::size_t>(n));
  while (!stop) {
    lo = 0;
    int hi = 0;
    for (int i = 1; i <= n; ++i) {
      if (fv[i] < fv[lo]) {
        lo = i;
      } else if (fv[i] > fv[hi]) {
        hi = i;
      }
    }
    // Every vertex NaN or infinite: they all rank alike, hi is lo, and the
    // spread below measures a vertex against itself.
    const bool defined = !IsNanOrInf(fv[lo]);
    const double tie = hi == lo ? fv[lo] : NaN;  // the value every vertex has, if all tie
    if (fv[lo] < best) best = fv[lo];
    if (Verbose) Verbose->push_back(OptLogLine(iterations, best, digits));

    // Centroid of every vertex but the worst.
    std::fill(cv, cv + n, 0.0);
    for (int j = 0; j <= n; ++j) {
      if (j == hi) continue;
      const std::span<const double> row = P->Row(j);
      for (int i = 0; i < n; ++i) cv[i] += row[i];
    }
    for (int i = 0; i < n; ++i) cv[i] /= n;

    bool shrinking = false;  // every vertex moves halfway to the best one
    const std::span<const double> w = P->Row(hi);
    for (int i = 0; i < n; ++i) r[i] = 2.0 * cv[i] - w[i];
    const double fr = eval(xr->Values());
    if (fr < fv[lo]) {
      for (int i = 0; i < n; ++i) e[i] = 3.0 * r[i] - 2.0 * cv[i];
      const double fe = eval(xe->Values());
      if (fe < fv[lo]) {
        ReplaceWorstVertex(*P, *f, hi, *xe, fe);
      } else {
        ReplaceWorstVertex(*P, *f, hi, *xr, fr);
      }
    } else {
      bool someAbove = false;
      for (int j = 0; j <= n && !someAbove; ++j) someAbove = j != hi && fv[j] > fr;
      if (someAbove) {
        ReplaceWorstVertex(*P, *f, hi, *xr, fr);
      } else {
        if (fr <= fv[hi]) ReplaceWorstVertex(*P, *f, hi, *xr, fr);
        const std::span<const double> h = P->Row(hi);
        for (int i = 0; i < n; ++i) k[i] = 0.5 * (h[i] + cv[i]);
        const double fc = eval(xc->Values());
        if (fc > fv[hi]) {
          shrinking = true;
          const std::span<const double> b = P->Row(lo);
          for (int j = 0; j <= n; ++j) {
            if (j == lo) continue;
            const std::span<double> row = P->Row(j);
            for (int i = 0; i < n; ++i) row[i] = 0.5 * (row[i] + b[i]);
            fv[j] = eval(row);
          }
        } else {
          ReplaceWorstVertex(*P, *f, hi, *xc, fc);
        }
      }
    }

    double spread = 0;
    const std::span<const double> h = P->Row(hi);
    const std::span<const double> b = P->Row(lo);
    for (int i = 0; i < n; ++i) spread = Max(spread, std::fabs(h[i] - b[i]));
    ++iterations;
    // The spread of the new vertex against the best one says the simplex has
    // shrunk only when the other vertices agree: the new vertex can land
    // within Tol of the best in every coordinate while the others stay far
    // off (from (0.1, -1e-5, 1000, -100) the vertices differ in one
    // coordinate each, and the second one replaced matches the best in three
    // of four). All vertices ranked alike (hi = lo) give a spread of 0 that
    // says nothing: they must lie within Tol of the best one as well.
    bool shrunk = spread < Tol && Shrunk(*P, lo, Tol);
    // Vertices that all tie while they lie apart have not shrunk. When this
    // iteration only moved one of them and found nothing below them, the
    // simplex cannot descend: the objective is flat across it (a model that
    // saturates, as BoxBOD's exponential from its first start, leaves every
    // vertex the value of the one parameter that still counts), and the
    // simplex would only move that vertex about without end.
    bool stalled = false;
    if (defined && hi == lo && !shrunk && !shrinking) {
      stalled = true;
      for (int j = 0; j <= n && stalled; ++j) stalled = !(fv[j] < tie);
    }
    // A simplex can also shrink onto a point that is no minimum, flattened
    // along a valley (McKinnon 1998; MGH09, Hahn1 and ENSO from their first
    // starts): it starts afresh around its best vertex, as
    // from the start point, and has converged only when the new simplex
    // shrinks back onto the same point (within Tol in every coordinate). A
    // simplex of one parameter cannot flatten, and one whose vertices all
    // rank alike has nothing to restart from.
    if (shrunk && defined && hi != lo && n >= 2) {
      bool same = restarted;
      for (int i = 0; i < n && same; ++i) same = std::fabs(b[i] - candidate[i]) < Tol;
      if (!same) {
        std::copy(b.begin(), b.end(), candidate.begin());
        build(candidate);
        lo = n;  // the best vertex so far
        restarted = true;
        shrunk = false;
      }
    }
    if (shrunk || (!defined && hi == lo)) {
      // A simplex without a finite value has found nothing to converge to.
      StopReason = defined ? srConverged : srFailedToConverge;
      stop = true;
    } else if (iterations > MaxIter) {
      StopReason = srMaxIterations;
      stop = true;
    } else if (stalled) {
      StopReason = srSmallXStep;
      stop = true;
    }
  }
  const std::span<const double> b = P->Row(lo);
  std::copy(b.begin(), b.end(), Pars.begin());
  FMin = fv[lo];
  if (iterations > MaxIter && StopReason == srConverged) StopReason = srMaxIterations;
  return iterations;
}

}  // namespace orb

// Binomial logistic regression by iteratively reweighted least squares
// (McCullagh and Nelder 1989, 4.4) and ordinal proportional-odds regression
// (McCullagh 1980) by Marquardt on minus twice the log-likelihood.
#include "statistics/LogisticRegress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "numeric/Rethrow.h"
#include "numeric/kernels/ElementKernels.h"
#include "numeric/kernels/KernelClones.h"
#include "numeric/kernels/VectorMath.h"
#include "statistics/Descriptive.h"
#include "statistics/LinRegress.h"
#include "statistics/RegressInternal.h"

namespace orb {

namespace {

// P = e^t/(1 + e^t) and Q = 1 - P without overflow, both from E = e^-|t|:
// for t >= 0, P = 1/(1 + E) and Q = E/(1 + E), and the other way round
// below.
inline void Logistic(double t, double e, double& P, double& Q) {
  const double big = 1.0 / (1.0 + e), small = e / (1.0 + e);
  const bool positive = t >= 0;
  P = positive ? big : small;
  Q = positive ? small : big;
}

// x / y with the reciprocal of y thresholded as the vectors' Inv does.
inline double DivThresh(double x, double y) {
  return std::fabs(y) < StatInvThreshold ? x * std::copysign(1.0 / StatInvThreshold, y) : x / y;
}

// R := diag(V)·M: R[i, j] = V[i]·M[i, j], R sized like M.
void ScaleRows(const TVec& V, const TQrm& M, TQrm& R) {
  R.Size(M.Rows(), M.Cols(), false);
  const int n = M.Rows(), k = M.Cols();
  const double* v = V.Values().data();
  for (int i = 0; i < n; ++i) {
    const double* m = M.Row(i).data();
    double* r = R.Row(i).data();
    const double s = v[i];
    for (int j = 0; j < k; ++j) r[j] = s * m[j];
  }
}

// The per-point steps of a block of the binomial fit, as loops over arrays
// that the builds for wider vector registers run on several points at once
// (with the same operations in the same order, so every build gives the
// same bits).

// Ex := -|E + Offset|, the argument of E = e^-|t|.
ORB_KERNEL void NegAbsShifted(const double* __restrict E, double Offset, double* __restrict Ex,
                              int Len) {
  for (int k = 0; k < Len; ++k) Ex[k] = -std::fabs(E[k] + Offset);
}

// From t = E + Offset and Ex = e^-|t|: M := the fitted counts n·P, W := the
// weights n·P·Q, Z := the working response E + (y - M)/W, and L1, L2 := the
// ratios whose logarithms the deviance takes, y_lo/M and (n - y_hi)/(n·Q),
// or 1 where their count is 0. n - M as n·Q keeps its digits where M is
// close to n; y_lo is y with 0 replaced by 0.5, y_hi is y with n replaced by
// n - 0.5.
ORB_KERNEL void IrlsPoints(const double* __restrict E, double Offset, const double* __restrict Ex,
                           const double* __restrict Y, const double* __restrict N,
                           double* __restrict M, double* __restrict L1, double* __restrict L2,
                           double* __restrict W, double* __restrict Z, int Len) {
  for (int k = 0; k < Len; ++k) {
    const double t = E[k] + Offset;
    double p, q;
    Logistic(t, Ex[k], p, q);
    M[k] = N[k] * p;
    const double rest = N[k] * q;
    const double lo = Y[k] == 0 ? 0.5 : Y[k];
    const double hi = N[k] - (Y[k] == N[k] ? N[k] - 0.5 : Y[k]);  // n - y_hi
    L1[k] = Y[k] != 0 ? lo / M[k] : 1.0;
    L2[k] = N[k] - Y[k] != 0 ? hi / rest : 1.0;
    W[k] = N[k] * p * q;
    Z[k] = E[k] + DivThresh(Y[k] - M[k], W[k]);
  }
}

// L1 := the deviance terms y·ln L1 + (n - y)·ln L2 from the logarithms of the
// ratios, a term whose count is 0 left out.
ORB_KERNEL void DevianceTerms(const double* __restrict Y, const double* __restrict N,
                              double* __restrict L1, const double* __restrict L2, int Len) {
  for (int k = 0; k < Len; ++k) {
    const double ny = N[k] - Y[k];
    double term = 0;
    if (Y[k] != 0) term += Y[k] * L1[k];
    if (ny != 0) term += ny * L2[k];
    L1[k] = term;
  }
}

// Out := M·P; n zeros when M has no columns.
void Predictor(const TQrm& M, const TVec& P, TVec& Out) {
  if (M.Cols() == 0) {
    Out.Size(M.Rows(), false);
    Out.SetZero();
    return;
  }
  Out.TensorProd(M, P, mtGeneral);
}

}  // namespace

// =================================================================== binomial

TOptStopReason LogisticRegress(const TVec& Y, const TVec& N, TVec& B, const TQrm* A, double Offset,
                               TVec* YCalc, TVec* BStdDev, double Tolerance) {
  if (Y.Complex() || N.Complex()) ERaise("LogisticRegress: (y.Complex) or (n.Complex)");
  if (A && A->Rows() != Y.Length()) ERaise("LogisticRegress: A.Rows <> y.Length");
  if (N.Length() != Y.Length()) ERaise("LogisticRegress: n.Length <> y.Length");
  if (A && A->Complex()) ERaise("LogisticRegress: A.Complex");
  const int n = Y.Length();
  CachedQrm ones;
  const TQrm* X = A;
  if (!A) {
    ones->Size(n, 1, false);
    ones->SetVal(1.0);
    X = ones.get();
  }
  auto [eta, w, z] = TakeVecs<3>();
  CachedQrm v;
  detail::TLinFitWork fit;  // kept over the iterations
  for (TVec* t : {eta.get(), w.get(), z.get()}) t->Size(n, false);
  const double* y = Y.Values().data();
  const double* nn = N.Values().data();
  double* e = eta->Values().data();
  for (int i = 0; i < n; ++i) e[i] = (y[i] + 0.5) / (nn[i] - y[i] + 0.5);
  kernels::Ln(e, e, n);
  for (int i = 0; i < n; ++i) e[i] -= Offset;
  double dev = 1e6, devOld = 1e6 + 1;
  int it = 0;
  TOptStopReason reason = srConverged;
  while (std::fabs(devOld - dev) > Tolerance) {
    if (it == LogisticMaxIter) {
      reason = srMaxIterations;
      break;
    }
    ++it;
    if (YCalc) YCalc->Size(n, false);
    double* mu = YCalc ? YCalc->Values().data() : nullptr;
    double* wv = w->Values().data();
    double* zv = z->Values().data();
    // The exponentials and logarithms of a block of points run through the
    // vector kernels; a logarithm a zero count does not use is taken of 1.
    // The terms of a block add up compensated, the blocks in long double.
    long double sum = 0;
    constexpr int kBlock = 512;
    std::array<double, kBlock> ex, l1, l2, m;
    for (int i0 = 0; i0 < n; i0 += kBlock) {
      const int len = std::min(kBlock, n - i0);
      NegAbsShifted(e + i0, Offset, ex.data(), len);
      kernels::Exp(ex.data(), ex.data(), len);
      IrlsPoints(e + i0, Offset, ex.data(), y + i0, nn + i0, m.data(), l1.data(), l2.data(),
                 wv + i0, zv + i0, len);
      if (mu) std::copy_n(m.data(), len, mu + i0);
      kernels::Ln(l1.data(), l1.data(), len);
      kernels::Ln(l2.data(), l2.data(), len);
      DevianceTerms(y + i0, nn + i0, l1.data(), l2.data(), len);
      sum += kernels::Sum(l1.data(), len);
    }
    devOld = dev;
    dev = 2 * static_cast<double>(sum);
    Rethrow("MulLinRegress", [&, &z = z, &w = w] {
      detail::WeightedLeastSquares(*z, *X, *w, false, B, BStdDev ? v.get() : nullptr, fit);
    });
    Predictor(*X, B, *eta);
    e = eta->Values().data();
  }
  if (reason == srConverged && IsNan(devOld - dev)) reason = srFailedToConverge;
  if (BStdDev) {
    const int k = X->Cols();
    BStdDev->Size(k, false);
    if (it == 0) {
      BStdDev->SetVal(NaN);
    } else {
      for (int j = 0; j < k; ++j) (*BStdDev)[j] = std::sqrt((*v)(j, j));
    }
  }
  return reason;
}

// =================================================================== ordinal

namespace {

// The constant block handed to Marquardt as PConsts. LX = [L | Xs] and
// UX = [U | Xs] hold the lower and upper indicator columns next to the
// scaled covariates Xs = -A/sd, so that one product gives each linear
// predictor; P1, P2 and D are written by the objective and read by the
// gradient-and-Hessian callback.
enum : std::size_t {
  kY,      // codes
  kLX,     // [L | Xs]
  kUX,     // [U | Xs]
  kP1,     // P(Y <= y) at every observation
  kP2,     // P(Y <= y - 1)
  kD,      // P1 - P2
  kPar,    // the parameters as a vector
  kTop,    // 1 where y is the largest code, else 0
  kAbove,  // 1 where y is above the smallest code, else 0
  kWork,   // work vector
  kJ,      // the per-observation gradients of ln d (n x p)
  kH1,     // diag(h1)·LX
  kH2,     // diag(h2)·UX
  kBlockSize
};

// The entries of the block by their kinds.
struct OrdinalBlock {
  explicit OrdinalBlock(std::span<void* const> PConsts)
      : lx(Get<TQrm>(PConsts, kLX)),
        ux(Get<TQrm>(PConsts, kUX)),
        p1(Get<TVec>(PConsts, kP1)),
        p2(Get<TVec>(PConsts, kP2)),
        d(Get<TVec>(PConsts, kD)),
        par(Get<TVec>(PConsts, kPar)),
        top(Get<TVec>(PConsts, kTop)),
        above(Get<TVec>(PConsts, kAbove)),
        work(Get<TVec>(PConsts, kWork)),
        J(Get<TQrm>(PConsts, kJ)),
        W1(Get<TQrm>(PConsts, kH1)),
        W2(Get<TQrm>(PConsts, kH2)) {}
  template <class T>
  static T& Get(std::span<void* const> PConsts, std::size_t i) {
    return *static_cast<T*>(PConsts[i]);
  }
  const TQrm &lx, &ux;
  TVec &p1, &p2, &d, &par;
  const TVec &top, &above;
  TVec& work;
  TQrm &J, &W1, &W2;
};

// -2·Σ ln d_i; INF when some d is not positive (probability 0, or
// thresholds out of order). The logistic function runs on whole vectors as
// e^-|t| through the vector kernels: 1/(1 + e) for t >= 0, e/(1 + e) below,
// which never overflows.
double OrdinalObjective(std::span<const double> Pars, std::span<const double>,
                        std::span<void* const> PConsts) {
  const OrdinalBlock k(PConsts);
  const TQrm &lx = k.lx, &ux = k.ux;
  TVec &p1 = k.p1, &p2 = k.p2, &d = k.d, &par = k.par, &work = k.work;
  par.SetIt(false, Pars);
  Predictor(lx, par, p1);
  Predictor(ux, par, p2);
  const int n = lx.Rows();
  d.Size(n, false);
  work.Size(n, false);
  double* a = p1.Values().data();
  double* b = p2.Values().data();
  double* e1 = d.Values().data();
  double* e2 = work.Values().data();
  const double* t = k.top.Values().data();
  const double* u = k.above.Values().data();
  for (int i = 0; i < n; ++i) {
    e1[i] = -std::fabs(a[i]);
    e2[i] = -std::fabs(b[i]);
  }
  kernels::Exp(e1, e1, n);
  kernels::Exp(e2, e2, n);
  for (int i = 0; i < n; ++i) {
    const double l1 = (a[i] >= 0 ? 1.0 : e1[i]) / (1.0 + e1[i]);
    const double l2 = (b[i] >= 0 ? 1.0 : e2[i]) / (1.0 + e2[i]);
    a[i] = std::max(t[i], l1);
    b[i] = std::min(u[i], l2);
    e1[i] = a[i] - b[i];  // d
  }
  bool impossible = false;
  for (int i = 0; i < n; ++i) impossible |= e1[i] <= 0;
  if (impossible) return INF;
  kernels::Ln(e1, e2, n);
  return -2 * kernels::Sum(e2, n);
}

// The gradient and Hessian of ln L (not of the objective: -1/2 times both,
// which gives the same Marquardt step, and minus the inverse of this Hessian
// is the covariance of the parameters), from p1, p2 and d of the latest
// objective evaluation, which Marquardt makes at the point asked for.
void OrdinalGradHess(const TOptFunction&, std::span<const double>, std::span<const double>,
                     std::span<void* const> PConsts, TVec& Grad, TQrm& Hess) {
  const OrdinalBlock k(PConsts);
  const TQrm &lx = k.lx, &ux = k.ux;
  TVec& h = k.work;
  TQrm &J = k.J, &W1 = k.W1, &W2 = k.W2;
  const int n = lx.Rows(), p = lx.Cols();
  const double* a = k.p1.Values().data();
  const double* b = k.p2.Values().data();
  const double* dv = k.d.Values().data();
  // J[i] = g1·LX[i] - g2·UX[i]: the covariate columns become (g1 - g2)·Xs.
  J.Size(n, p, false);
  for (int i = 0; i < n; ++i) {
    const double g1 = DivThresh(a[i] * (1 - a[i]), dv[i]);
    const double g2 = DivThresh(b[i] * (1 - b[i]), dv[i]);
    const double* l = lx.Row(i).data();
    const double* u = ux.Row(i).data();
    double* j = J.Row(i).data();
    for (int c = 0; c < p; ++c) j[c] = g1 * l[c] - g2 * u[c];
  }
  J.SumCols(Grad);
  // Hess = LXᵀ·diag(h1)·LX - JᵀJ - UXᵀ·diag(h2)·UX, h = (1 - 2p)·g.
  h.Size(n, false);
  double* hv = h.Values().data();
  for (int i = 0; i < n; ++i) hv[i] = (1 - 2 * a[i]) * DivThresh(a[i] * (1 - a[i]), dv[i]);
  ScaleRows(h, lx, W1);
  for (int i = 0; i < n; ++i) hv[i] = (1 - 2 * b[i]) * DivThresh(b[i] * (1 - b[i]), dv[i]);
  ScaleRows(h, ux, W2);
  CachedQrm t;
  Hess.Mul(lx, W1, opTrans, opNone);
  t->Mul(ux, W2, opTrans, opNone);
  Hess.Sub(*t);
  t->Mul(J, J, opTrans, opNone);
  Hess.Sub(*t);
}

}  // namespace

int LogisticRegress(const TVec& Y, const TQrm& A, TVec& B, TVec& Theta, TVec& BStdDev, double& FMin,
                    TOptStopReason& StopReason, int MaxIter, double Tolerance, bool Init) {
  if (Y.Complex() || A.Complex()) ERaise("LogisticRegress: (y.Complex) or (A.Complex)");
  const int n = Y.Length();
  if (n == 0) ERaise("LogisticRegress: y.Length = 0");
  const bool covariates = A.ElementCount() > 0;
  const int m = covariates ? A.Cols() : 0;
  if (covariates && A.Rows() != n) ERaise("LogisticRegress: A.Rows <> y.Length");
  const double ymin = Y.Min(), ymax = Y.Max();
  if (IsNan(ymin) || IsNan(ymax)) ERaise("LogisticRegress: y contains NaN");
  // Ties to even, the rounding mode in force.
  const double lo = std::nearbyint(ymin), hi = std::nearbyint(ymax);

  // The categories that occur: the distinct integer codes. L takes those
  // below hi, U those above lo; column j of L and of U then belong to the
  // same boundary.
  std::vector<double> codes(Y.Values().begin(), Y.Values().end());
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::vector<double> lcat, ucat;
  for (double c : codes) {
    if (!std::isfinite(c) || c != std::nearbyint(c)) continue;
    if (c != hi) lcat.push_back(c);
    if (c != lo) ucat.push_back(c);
  }
  if (lcat.size() != ucat.size())
    ERaise("LogisticRegress: Round(min y) or Round(max y) is no code in y");
  const int k = static_cast<int>(lcat.size()), p = k + m;
  if (!Init && Theta.Length() != k) ERaise("LogisticRegress: Theta.Length <> number of thresholds");
  if (!Init && B.Length() != m) ERaise("LogisticRegress: B.Length <> A.Cols");

  auto [p1, p2, d, par, top, above, work, sd, P] = TakeVecs<9>();
  auto [lx, ux, J, W1, W2, invHess] = TakeQrms<6>();

  // sd of the columns; a column without spread (or one value) keeps its
  // scale rather than becoming INF or NaN.
  if (covariates) {
    StdCols(A, *sd);
    for (double& s : sd->Values())
      if (!(s > 0) || !std::isfinite(s)) s = 1.0;
  } else {
    sd->Size(0, false);
  }
  lx->Size(n, p, false);
  ux->Size(n, p, false);
  lx->SetZero();
  ux->SetZero();
  top->Size(n, false);
  above->Size(n, false);
  const double* y = Y.Values().data();
  for (int i = 0; i < n; ++i) {
    const auto il = std::lower_bound(lcat.begin(), lcat.end(), y[i]);
    if (il != lcat.end() && *il == y[i]) (*lx)(i, static_cast<int>(il - lcat.begin())) = 1;
    const auto iu = std::lower_bound(ucat.begin(), ucat.end(), y[i]);
    if (iu != ucat.end() && *iu == y[i]) (*ux)(i, static_cast<int>(iu - ucat.begin())) = 1;
    top->Values()[std::size_t(i)] = y[i] == ymax ? 1 : 0;
    above->Values()[std::size_t(i)] = y[i] > ymin ? 1 : 0;
    if (covariates) {
      const double* a = A.Row(i).data();
      double* l = lx->Row(i).data() + k;
      double* u = ux->Row(i).data() + k;
      for (int j = 0; j < m; ++j) l[j] = u[j] = -a[j] / (*sd)[j];
    }
  }

  // The start.
  if (Init) {
    Theta.Size(k, false);
    double cum = 0;
    for (int j = 0; j < k; ++j) {
      for (int i = 0; i < n; ++i) cum += (*lx)(i, j);
      const double c = cum / n;
      Theta[j] = std::log(DivThresh(c, 1 - c));
    }
    B.Size(m, false);
    B.SetZero();
  }
  P->Size(p, false);
  for (int j = 0; j < k; ++j) (*P)[j] = Theta[j];
  for (int j = 0; j < m; ++j) (*P)[k + j] = B[j] * (*sd)[j];

  // In the order of the block's entries.
  const std::array<void*, kBlockSize> block{const_cast<TVec*>(&Y),
                                            lx.get(),
                                            ux.get(),
                                            p1.get(),
                                            p2.get(),
                                            d.get(),
                                            par.get(),
                                            top.get(),
                                            above.get(),
                                            work.get(),
                                            J.get(),
                                            W1.get(),
                                            W2.get()};

  int iterations = 0;
  if (p == 0) {
    FMin = OrdinalObjective(P->Values(), {}, block);
    StopReason = srConverged;
  } else {
    iterations = Marquardt(OrdinalObjective, OrdinalGradHess, P->Values(), {}, block, FMin,
                           *invHess, StopReason, MaxIter, Tolerance, Tolerance, 0.1);
  }

  Theta.Size(k, false);
  for (int j = 0; j < k; ++j) Theta[j] = (*P)[j];
  B.Size(m, false);
  for (int j = 0; j < m; ++j) B[j] = DivThresh((*P)[k + j], (*sd)[j]);
  BStdDev.Size(p, false);
  BStdDev.SetVal(NaN);
  // The errors come from the Hessian of ln L at the result itself: the
  // inverse that Marquardt returns is that of its last augmented Hessian, at
  // the point before its last step and with the diagonal scaled by
  // 1 + lambda, which lambda = 0.1 of a fit that stops at once inflates by
  // some 10 percent. After srSingularHessian the errors stay NaN.
  if (StopReason != srSingularHessian && p > 0) {
    CachedVec grad;
    OrdinalObjective(P->Values(), {}, block);
    OrdinalGradHess(OrdinalObjective, P->Values(), {}, block, *grad, *invHess);
    invHess->Inv(mtGeneral);
    if (invHess->LapackInfo() == 0) {
      for (int j = 0; j < p; ++j) {
        const double s = std::sqrt(-(*invHess)(j, j));
        BStdDev[j] = j < k ? s : DivThresh(s, (*sd)[j - k]);
      }
    }
  }
  return iterations;
}

}  // namespace orb

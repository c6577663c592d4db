// The quasi-Newton method with the BFGS or the DFP update of the inverse
// Hessian (Nocedal and Wright 2006, eq. 6.17 and 6.15), on the shared line
// search.
#include <cmath>

#include "numeric/Optimization.h"

namespace orb {

namespace {

// The curvature constant of DFP's soft line search. At BFGS's 0.99 the search
// takes the first trial step on Rosenbrock's valley floor, short of the line
// minimum or beyond it; DFP's update then shrinks its inverse Hessian across
// the valley (eigenvalue 5e-9 against the true 1e-3 near (1, 1)), the
// direction turns nearly orthogonal to the gradient (cosine 1e-4) and f falls
// by 1e-8 a step. With steps that at least halve the slope it takes 57
// iterations from (-1.2, 1), and on the NIST non-linear problems DFP reaches
// 6 digits in 32 of 54 runs instead of 22.
constexpr double kDfpSoftC2 = 0.5;

// H := H + a·u·vᵀ by the accumulating tensor product.
void AddOuter(TQrm& H, double A, const TVec& U, const TVec& V) {
  const TCplx alpha = H.Alpha();
  H.SetAlpha({A, 0.0});
  H.TensorProd(U, V, true, false);
  H.SetAlpha(alpha);
}

}  // namespace

int BFGS(const TOptFunction& Fun, const TOptGradProcedure& Grad, std::span<double> Pars,
         std::span<const double> Consts, std::span<void* const> PConsts, double& FMin,
         TQrm& InvHess, TOptStopReason& StopReason, bool DFP, bool SoftSearch, int MaxIter,
         double Tol, double GradTol, std::vector<std::string>* Verbose) {
  const int n = static_cast<int>(Pars.size());
  const int digits = OptLogDigits(Tol);
  OptLogHeader(Verbose, "BFGS", "Iteration Fun");
  StopReason = srFailedToConverge;
  auto [x, xold, g, gold, d, s, y] = TakeVecs<7>();
  TVec& dx = *s;  // the search vector is not needed once the step is taken
  x->SetIt(false, Pars);
  InvHess.Eye(n, n, false);
  FMin = Fun(x->Values(), Consts, PConsts);
  g->Size(n, false);
  Grad(Fun, x->Values(), Consts, PConsts, *g);
  if (g->Length() != n || g->Complex()) ERaise("Grad.Length <> Length(Pars)");
  if (MaxAbs(g->Values()) <= GradTol) StopReason = srSmallGradient;

  auto norm2 = [](const TVec& v) { return v.Length() > 0 ? v.NormL2() : 0.0; };
  int iterations = 0;
  double cap = 1;
  bool proved = false;  // the last step was the approximation's own, taken as it was, and settled
  while (StopReason == srFailedToConverge) {
    const double cap0 = cap;
    xold->Copy(*x);
    gold->Copy(*g);
    ++iterations;
    if (Verbose) Verbose->push_back(OptLogLine(iterations, FMin, digits));

    d->TensorProd(InvHess, *g, mtGeneral).Sign();
    if (norm2(*d) == 0) {
      StopReason = srZeroXStep;
      continue;
    }
    const double dmax = MaxAbs(d->Values());
    if (dmax > 1) d->Scale(1.0 / dmax);
    // The trial step is the approximation's own step, neither shortened to
    // the unit max-norm nor stretched by the cap.
    const bool ownStep = !(dmax > 1) && cap0 == 1;

    s->Copy(*d).Scale(cap0);
    double alpha = 0;
    bool settled = false, unresolved = false;
    LineSearch(Fun, Grad, *xold, *s, *g, FMin, alpha, Consts, PConsts, SoftSearch,
               DFP ? kDfpSoftC2 : kSoftSearchC2, &settled, &unresolved);
    const bool provedBefore = proved;
    // The approximation proved itself: its own step was taken as it was and
    // settled.
    proved = ownStep && alpha == 1 && settled;
    if (alpha == 32) {
      cap *= 2;
    } else if (alpha < 1) {
      cap = Max(cap / 4, 1.0);
    }
    const double step = alpha * cap0;
    if (alpha == 0) {
      // No step accepted: the point did not move, which is no convergence.
      StopReason = srZeroXStep;
      continue;
    }
    // The point the line search accepted, computed as it computed it
    // (cap0 is a power of two, so this is xold + step·d exactly).
    StepPoint(*xold, alpha, *s, *x);
    dx.Sub(*x, *xold);
    const double dxnorm = norm2(dx);
    if (dxnorm == 0) {
      StopReason = srZeroXStep;
      continue;
    }
    y->Sub(*g, *gold);
    const double ys = y->DotProd(dx);
    if (ys > 1.4901161194e-8 * dxnorm * norm2(*y)) {
      TVec& v = *d;  // d is spent
      v.TensorProd(InvHess, *y, mtGeneral);
      const double yHy = y->DotProd(v);
      if (DFP) {
        AddOuter(InvHess, 1.0 / ys, dx, dx);
        AddOuter(InvHess, -1.0 / yHy, v, v);
      } else {
        const double r = (1.0 + yHy / ys) / ys;
        TVec& u = *gold;  // gold is spent: u := -v/ys + (r/2)·dx
        u.Copy(v).Scale(-1.0 / ys).Add(dx, r / 2);
        AddOuter(InvHess, 1.0, u, dx);
        AddOuter(InvHess, 1.0, dx, u);
      }
    }

    // A point that moved less than Tol has converged only after a step with
    // which the approximation proved itself. A step the search cut back or
    // cut off is as short as the search made it. One the search had to
    // stretch to settle shows an approximation that overrates the curvature:
    // the iteration then converges at best linearly, at a rate that may lie
    // close to 1, and a small step says nothing about the distance left
    // (DFP along MGH10's valley from its second start: steps of 16 and 2
    // times its own, each below Tol, while the objective still fell by 2e-5
    // of itself a step).
    // Right after a proving step the next trial step may promise less than
    // the objective can resolve (UnresolvedStep; Misra1c from its second
    // start: a decrease of 5e-16 promised, 2e-14 of rounding in 0.04). The
    // search can then only take rounding for a decrease; the point has
    // converged as far as the objective tells.
    const bool small = XConverged(xold->Values(), x->Values(), Tol);
    if (small && (proved || (provedBefore && ownStep && unresolved))) {
      StopReason = srConverged;
    } else if (iterations > MaxIter) {
      StopReason = srMaxIterations;
    } else if (MaxAbs(g->Values()) <= GradTol) {
      StopReason = srSmallGradient;
    } else if ((norm2(*x) + EPS) * EPS >= step * dxnorm || small) {
      StopReason = srSmallXStep;
    }
  }
  const std::span<const double> xv = x->Values();
  std::copy(xv.begin(), xv.end(), Pars.begin());
  return iterations;
}

}  // namespace orb

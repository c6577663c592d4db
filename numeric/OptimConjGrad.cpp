// Non-linear conjugate gradients after Fletcher and Reeves (1964) or Polak
// and Ribiere (1969), on the shared line search.
#include <cmath>

#include "numeric/Optimization.h"

namespace orb {

// Returns the number of iterations and writes the final point back into Pars; FMin holds the
// objective there.
int ConjGrad(const TOptFunction& Fun, const TOptGradProcedure& Grad, std::span<double> Pars,
             std::span<const double> Consts, std::span<void* const> PConsts, double& FMin,
             TOptStopReason& StopReason, bool FletcherReeves, bool SoftSearch, int MaxIter,
             double Tol, double GradTol, std::vector<std::string>* Verbose) {
  const int n = static_cast<int>(Pars.size());
  const int digits = OptLogDigits(Tol);
  OptLogHeader(Verbose, "ConjGrad", "Iteration Fun");
  StopReason = srFailedToConverge;
  auto [x, xold, g, gold, d, s] = TakeVecs<6>();
  x->SetIt(false, Pars);
  d->Size(n, false);
  // With beta 0 and d zero, the first direction built in the loop is -g, steepest descent.
  d->SetZero();
  FMin = Fun(x->Values(), Consts, PConsts);
  g->Size(n, false);
  Grad(Fun, x->Values(), Consts, PConsts, *g);
  if (g->Length() != n || g->Complex()) ERaise("Grad.Length <> Length(Pars)");

  auto norm2 = [](const TVec& v) { return v.Length() > 0 ? v.NormL2() : 0.0; };
  double gmax = MaxAbs(g->Values());
  double gnorm = norm2(*g);
  double gg = gnorm * gnorm;
  double beta = 0, dnorm = 0;
  if (gmax <= GradTol) StopReason = srSmallGradient;
  int iterations = 0;
  double prevstep = 1;
  while (StopReason == srFailedToConverge) {
    xold->Copy(*x);
    const double xnorm = norm2(*x);
    const double dnormOld = dnorm;
    const double ggOld = gg;
    // Only Polak-Ribiere needs the previous gradient, for the beta below.
    if (!FletcherReeves) gold->Copy(*g);

    d->Scale(beta).Sub(*g);
    dnorm = norm2(*d);
    // Restarts whenever d is not a descent direction by a margin, that is when the cosine between
    // -g and d is above -0.001 against g; Sign then turns the copy into -g.
    if (!(g->DotProd(*d) < -0.001 * gnorm * dnorm)) {  // restart along steepest descent
      d->Copy(*g).Sign();
      dnorm = gnorm;
    }
    // The first trial step gives d a length of 1/32; later ones are 0.9 of the length last taken.
    // For example, prevstep 0.5 with dnormOld 2 took length 1, so a new dnorm of 4 gives step0 =
    // 0.225 and length 0.9.
    const double step0 = iterations == 0 ? 1.0 / (32.0 * dnorm) : 0.9 * prevstep * dnormOld / dnorm;
    s->Copy(*d).Scale(step0);
    double alpha = 0;
    bool settled = false;
    LineSearch(Fun, Grad, *xold, *s, *g, FMin, alpha, Consts, PConsts, SoftSearch, kSoftSearchC2,
               &settled);
    prevstep = step0 * alpha;

    gmax = MaxAbs(g->Values());
    gnorm = norm2(*g);
    gg = gnorm * gnorm;
    // Fletcher-Reeves uses gg/ggOld; Polak-Ribiere subtracts gold·g/ggOld, giving
    // g·(g−gold)/ggOld.
    beta = gg / ggOld;
    if (!FletcherReeves) beta -= gold->DotProd(*g) / ggOld;

    // The point the line search accepted, computed as it computed it.
    if (alpha != 0) StepPoint(*xold, alpha, *s, *x);
    ++iterations;
    if (Verbose) Verbose->push_back(OptLogLine(iterations, FMin, digits));

    // As in BFGS: a small move is convergence only after a settled step.
    const bool small = alpha != 0 && XConverged(xold->Values(), x->Values(), Tol);
    if (alpha == 0) {
      StopReason = srZeroXStep;  // no step accepted: the point did not move
    } else if (settled && small) {
      StopReason = srConverged;
    } else if (iterations > MaxIter) {
      StopReason = srMaxIterations;
    } else if (gmax <= GradTol) {
      StopReason = srSmallGradient;
    } else if ((xnorm + EPS) * EPS >= prevstep * dnorm || small) {
      StopReason = srSmallXStep;
    }
  }
  const std::span<const double> xv = x->Values();
  std::copy(xv.begin(), xv.end(), Pars.begin());
  return iterations;
}

}  // namespace orb

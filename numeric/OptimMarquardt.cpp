// Levenberg-Marquardt (Levenberg 1944, Marquardt 1963): the Newton step of
// the Hessian with its diagonal scaled by 1 + lambda, followed by a Brent
// line minimization along it; lambda shrinks tenfold after every outer
// iteration and grows tenfold on every rejected trial step.
#include <cmath>
#include <exception>

#include "numeric/Optimization.h"

namespace orb {

namespace {

// The line function t -> Fun(x + t·dx) handed to MinBrent. The objective,
// x, dx and a work vector are the last four entries of the extended PConsts.
double MarquardtLineFun(std::span<const double> T, std::span<const double> Consts,
                        std::span<void* const> PConsts) {
  const std::size_t k = PConsts.size();
  const auto& fun = *static_cast<const TOptFunction*>(PConsts[k - 4]);
  const TVec& x = *static_cast<const TVec*>(PConsts[k - 3]);
  const TVec& dx = *static_cast<const TVec*>(PConsts[k - 2]);
  TVec& w = *static_cast<TVec*>(PConsts[k - 1]);
  StepPoint(x, T[0], dx, w);
  return fun(w.Values(), Consts, PConsts);
}

// The inverse of a symmetric matrix as a whole: Inv of a symmetric kind
// writes only the named triangle, which is mirrored onto the other.
void InvertSymmetric(TQrm& A) {
  A.Inv(mtSymmetric);
  if (A.LapackInfo() != 0) return;
  const int n = A.Rows();
  const bool upper = A.TriangleForm() == tfUpper;
  for (int i = 0; i < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      if (upper) {
        A(j, i) = A(i, j);
      } else {
        A(i, j) = A(j, i);
      }
    }
  }
}

// Lambda is kept at or above 2^-53, below which 1 + lambda rounds to 1: for
// a positive lambda the floor changes no trial step, but a lambda that would have shrunk to 0 over
// some 320 accepted iterations (or a Lambda0 of 0, negative or NaN) still
// grows past 1000 on rejected steps instead of trying the same step for ever.
constexpr double kLambdaFloor = 0x1p-53;

// A trial whose line minimum lies short of a quarter of the Marquardt step
// and that lowers the objective by less than a thousandth is no progress:
// the damped model overreaches, and accepting such steps while lambda keeps
// shrinking crawls along a poor Gauss-Newton direction for thousands of
// iterations (MGH09 and MGH10 from their first NIST starts). Counted as
// rejected, it raises lambda, which shortens the step and turns it toward
// the scaled gradient, as a plain Levenberg-Marquardt step would. A short
// step with a real decrease is still taken (BoxBOD from its first start
// needs one).
constexpr double kShortStep = 0.25;
constexpr double kLittleDecrease = 1e-3;
bool Stalled(double T, double FMin, double FNew) {
  return T < kShortStep && FMin - FNew < kLittleDecrease * std::fabs(FMin);
}

}  // namespace

int Marquardt(const TOptFunction& Fun, const TOptGradHessProcedure& GradHess,
              std::span<double> Pars, std::span<const double> Consts,
              std::span<void* const> PConsts, double& FMin, TQrm& InvHess,
              TOptStopReason& StopReason, int MaxIter, double Tol, double GradTol, double Lambda0,
              std::vector<std::string>* Verbose) {
  const int n = static_cast<int>(Pars.size());
  const int digits = OptLogDigits(Tol);
  auto [x, xold, g, dx, w] = TakeVecs<5>();
  auto [H, Ha] = TakeQrms<2>();
  std::vector<void*> ext(PConsts.begin(), PConsts.end());
  ext.push_back(const_cast<TOptFunction*>(&Fun));
  ext.push_back(x.get());
  ext.push_back(dx.get());
  ext.push_back(w.get());
  const std::span<void* const> pc(ext);

  x->SetIt(false, Pars);
  FMin = Fun(x->Values(), Consts, pc);
  OptLogHeader(Verbose, "Marquardt", "Iteration Fun                Lambda");
  int it = 1;
  StopReason = srFailedToConverge;
  double lambda = Lambda0;
  double fnew = FMin;
  Ha->SetRefineSolution(true);
  const TOptFunction line = MarquardtLineFun;
  auto log = [&] {
    if (Verbose)
      Verbose->push_back(OptLogLine(it, FMin, digits) + "  " + OptLogValue(lambda, digits));
  };
  auto norm2 = [](const TVec& v) { return v.Length() > 0 ? v.NormL2() : 0.0; };

  while (StopReason == srFailedToConverge) {
    log();
    xold->Copy(*x);
    g->Size(n, false);
    H->Size(n, n, false);
    GradHess(Fun, x->Values(), Consts, pc, *g, *H);
    if (g->Length() != n || g->Complex()) ERaise("Grad.Length <> Length(Pars)");
    if (H->Rows() != n || H->Cols() != n || H->Complex()) ERaise("Hess is not n x n real");
    const double gmax = MaxAbs(g->Values());
    if (gmax < GradTol) StopReason = srSmallGradient;  // the step below is tried all the same
    g->Sign();
    Ha->Copy(*H);
    bool accepted = false;
    try {
      do {
        for (int j = 0; j < n; ++j) (*Ha)(j, j) = (1 + lambda) * (*H)(j, j);
        dx->Size(n, false);
        Ha->LUSolve(*g, *dx, mtSymmetric, opNone);
        x->Copy(*xold);  // MarquardtLineFun steps from here
        double t = 0;
        MinBrent(line, Consts, 0, 1, pc, t, 100, GradStepSize);
        StepPoint(*xold, t, *dx, *w);
        fnew = Fun(w->Values(), Consts, pc);
        x->Copy(*w);
        accepted = FMin * Tol > fnew - FMin && !Stalled(t, FMin, fnew);
        if (!accepted) lambda = 10 * std::fmax(lambda, kLambdaFloor);
        const double xnorm = norm2(*x), dxnorm = norm2(*dx);
        if (XConverged(xold->Values(), x->Values(), Tol)) {
          StopReason = srConverged;
        } else if ((xnorm + EPS) * EPS >= dxnorm) {
          StopReason = srSmallXStep;
        } else if (gmax < GradTol) {
          StopReason = srSmallGradient;
        } else if (dxnorm >= xnorm / EPS) {
          StopReason = srSingularHessian;
        } else if (lambda > 1000) {
          StopReason = srBigLambda;
        }
      } while (!accepted && StopReason == srFailedToConverge);
    } catch (...) {
      StopReason = srSingularHessian;
      accepted = false;
    }
    if (!accepted) {
      // Never a rejected trial point: back to the last accepted one.
      x->Copy(*xold);
      fnew = FMin;
    }
    lambda = std::fmax(0.1 * lambda, kLambdaFloor);
    FMin = fnew;
    ++it;
    log();
    if (it > MaxIter && StopReason == srFailedToConverge) StopReason = srMaxIterations;
  }
  const std::span<const double> xv = x->Values();
  std::copy(xv.begin(), xv.end(), Pars.begin());
  if (StopReason != srSingularHessian) {
    InvHess.Copy(*Ha);
    InvertSymmetric(InvHess);
  }
  return it;
}

}  // namespace orb

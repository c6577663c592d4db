// Non-linear least squares on the minimizers, and the numerical gradient.
#include "statistics/NLinRegress.h"

#include <array>
#include <cmath>
#include <vector>

#include "numeric/ElementKernels.h"
#include "statistics/StatError.h"

namespace orb {

namespace {

// The entries of the array of pointers that NLinRegress hands the
// minimizers. Marquardt appends entries of its own after them, so they are
// read from the front.
enum : std::size_t { pcX, pcY, pcWeights, pcModel, pcDerive, pcF, pcResidual, pcGrad, pcCount };

struct TState {
  const TVec& X;
  const TVec& Y;
  const TVec* Weights;
  const TRegressFunction& Model;
  const TDeriveProcedure& Derive;
  TVec& F;
  TVec& Residual;
  TVec& G;

  explicit TState(std::span<void* const> P)
      : X(*static_cast<const TVec*>(P[pcX])),
        Y(*static_cast<const TVec*>(P[pcY])),
        Weights(static_cast<const TVec*>(P[pcWeights])),
        Model(*static_cast<const TRegressFunction*>(P[pcModel])),
        Derive(*static_cast<const TDeriveProcedure*>(P[pcDerive])),
        F(*static_cast<TVec*>(P[pcF])),
        Residual(*static_cast<TVec*>(P[pcResidual])),
        G(*static_cast<TVec*>(P[pcGrad])) {}
};

// F := the model at every X; the result is sum w·(y - F)².
double Objective(std::span<const double> Pars, std::span<const double>,
                 std::span<void* const> PConsts) {
  const TState s(PConsts);
  const int n = s.Y.Length();
  const double* x = s.X.Values().data();
  double* f = s.F.Values().data();
  for (int i = 0; i < n; ++i) f[i] = s.Model(Pars, x[i]);
  s.Residual.Sub(s.Y, s.F);
  const double* r = s.Residual.Values().data();
  if (!s.Weights) return kernels::DotProd(r, r, n);
  s.Residual.Sqr().Mul(*s.Weights);
  return kernels::Sum(r, n);
}

// Calls Step(i, r_i, G) with G the model's gradient at X_i and r_i =
// w_i·(y_i - F_i), F being the values of the latest objective evaluation at
// the same parameters.
template <class StepFn>
void ForEachPoint(std::span<const double> Pars, const TState& s, StepFn Step) {
  const int n = s.Y.Length();
  const double* x = s.X.Values().data();
  const double* y = s.Y.Values().data();
  const double* f = s.F.Values().data();
  const double* w = s.Weights ? s.Weights->Values().data() : nullptr;
  for (int i = 0; i < n; ++i) {
    s.G.Size(static_cast<int>(Pars.size()), false);
    s.Derive(s.Model, x[i], f[i], Pars, s.G);
    const double r = y[i] - f[i];
    Step(w ? w[i] : 1.0, w ? w[i] * r : r, s.G);
  }
}

// Grad := -2·sum w·r·grad f, the gradient of the objective.
void Gradient(const TOptFunction&, std::span<const double> Pars, std::span<const double>,
              std::span<void* const> PConsts, TVec& Grad) {
  const TState s(PConsts);
  Grad.SetZero();
  ForEachPoint(Pars, s, [&](double, double wr, const TVec& g) { Grad.Add(g, -wr); });
  Grad.Scale(2.0);
}

// Grad := -sum w·r·grad f and Hess := sum w·grad f·grad fᵀ: half the
// objective's gradient and its Gauss-Newton Hessian, which give Marquardt the
// same step.
void GradientHessian(const TOptFunction&, std::span<const double> Pars, std::span<const double>,
                     std::span<void* const> PConsts, TVec& Grad, TQrm& Hess) {
  const TState s(PConsts);
  Grad.SetZero();
  Hess.SetZero();
  CachedVec wg;
  ForEachPoint(Pars, s, [&](double w, double wr, const TVec& g) {
    Grad.Add(g, -wr);
    if (w == 1.0) {
      Hess.TensorProd(g, g, true, false);
    } else {
      wg->Copy(g).Scale(w);
      Hess.TensorProd(*wg, g, true, false);
    }
  });
}

}  // namespace

// =================================================================== NumericDerive

namespace {

// The step of parameter b: (|b| + 1)·GradStepSize from |b| = 1 on, and
// 2·|b|·GradStepSize below it, which joins it at 1 and stays relative for
// small parameters (Kirby2 and Hahn1 have some of order 1e-7, which a step
// of GradStepSize would swamp). GradStepSize itself where that gives 0 (b = 0,
// or an underflow), so that the step is never 0.
double DeriveStep(double B) {
  const double a = std::fabs(B);
  const double h = a < 1 ? 2 * a * GradStepSize : (a + 1) * GradStepSize;
  return h > 0 ? h : GradStepSize;
}

}  // namespace

void NumericDerive(const TRegressFunction& RegressFun, double X, double, std::span<const double> B,
                   TVec& Grad) {
  const std::size_t n = B.size();
  if (std::size_t(Grad.Length()) < n) ERaise("NumericDerive: Grad.Length < Length(B)");
  // The private copy of B on the stack for the usual few parameters.
  std::array<double, 32> small;
  std::vector<double> large;
  double* b = small.data();
  if (n > small.size()) {
    large.resize(n);
    b = large.data();
  }
  std::copy(B.begin(), B.end(), b);
  const std::span<const double> pars(b, n);
  for (std::size_t k = 0; k < n; ++k) {
    const double bk = b[k];
    const double h = DeriveStep(bk);
    auto at = [&](double t) {
      b[k] = bk + t;
      return RegressFun(pars, X);
    };
    const double fm1 = at(-h), fp1 = at(h);
    const double fm2 = at(-2 * h), fp2 = at(2 * h);
    const double fm4 = at(-4 * h), fp4 = at(4 * h);
    b[k] = bk;
    const double d1 = (fp1 - fm1) / (2 * h);
    const double d2 = (fp2 - fm2) / (4 * h);
    const double d4 = (fp4 - fm4) / (8 * h);
    Grad[int(k)] = d1 + 0.4 * (d1 - d2) + ((d1 - d2) - (d2 - d4)) / 45;
  }
}

// =================================================================== NLinRegress

int NLinRegress(const TVec& X, const TVec& Y, const TRegressFunction& RegressFun,
                const TDeriveProcedure& DeriveProc, TVec& B, TOptMethod Method,
                TOptStopReason& StopReason, const TVec* Weights, TVec* YCalc, bool SoftSearch,
                int MaxIter, double Tol, double GradTol) {
  if (X.Length() != Y.Length()) ERaise("NLinRegress: X.Length <> Y.Length");
  if (Weights && Weights->Length() != Y.Length()) ERaise("NLinRegress: Weights.Length <> Y.Length");
  // Nothing to fit is no fit: the minimizers would report a point that never
  // moved as converged, and the model would be called with an empty B.
  if (Y.Length() == 0) ERaise("NLinRegress: Y.Length = 0");
  if (B.Length() == 0) ERaise("NLinRegress: B.Length = 0");
  // The callbacks read the elements as doubles: complex storage would be
  // misread as twice as many real values.
  if (X.Complex() || Y.Complex() || B.Complex() || (Weights && Weights->Complex()))
    ERaise("NLinRegress: X.Complex or Y.Complex or Weights.Complex or B.Complex");
  if (!RegressFun) ERaise("NLinRegress: RegressFun = nil");
  return Rethrow("NLinRegress", [&] {
    const TDeriveProcedure numeric = NumericDerive;
    const TDeriveProcedure& derive = DeriveProc ? DeriveProc : numeric;
    auto [f, residual, g] = TakeVecs<3>();
    CachedQrm invHess;
    f->Size(Y.Length(), false);
    g->Size(B.Length(), false);
    std::array<void*, pcCount> pc{};
    pc[pcX] = const_cast<TVec*>(&X);
    pc[pcY] = const_cast<TVec*>(&Y);
    pc[pcWeights] = const_cast<TVec*>(Weights);
    pc[pcModel] = const_cast<TRegressFunction*>(&RegressFun);
    pc[pcDerive] = const_cast<TDeriveProcedure*>(&derive);
    pc[pcF] = f.get();
    pc[pcResidual] = residual.get();
    pc[pcGrad] = g.get();
    const std::span<void* const> pconsts(pc);
    const std::span<double> pars = B.Values();
    const TOptFunction fun = Objective;
    double fmin = 0;
    int iterations = 0;
    StopReason = srFailedToConverge;
    switch (Method) {
      case optSimplex:
        iterations = Simplex(fun, pars, {}, pconsts, fmin, StopReason, MaxIter, Tol);
        break;
      case optMarquardt:
        iterations = Marquardt(fun, GradientHessian, pars, {}, pconsts, fmin, *invHess, StopReason,
                               MaxIter, Tol, GradTol, 0.01);
        break;
      case optBFGS:
      case optDFP:
        iterations = BFGS(fun, Gradient, pars, {}, pconsts, fmin, *invHess, StopReason,
                          Method == optDFP, SoftSearch, MaxIter, Tol, GradTol);
        break;
      case optConjGradFR:
      case optConjGradPR:
        iterations = ConjGrad(fun, Gradient, pars, {}, pconsts, fmin, StopReason,
                              Method == optConjGradFR, SoftSearch, MaxIter, Tol, GradTol);
        break;
      default:
        return 0;
    }
    // The model at the returned B: the last objective evaluation may have
    // been at a point the minimizer tried and rejected.
    if (YCalc) {
      const double* x = X.Values().data();
      YCalc->Size(Y.Length(), false);
      double* yc = YCalc->Values().data();
      for (int i = 0; i < Y.Length(); ++i) yc[i] = RegressFun(pars, x[i]);
    }
    return iterations;
  });
}

}  // namespace orb

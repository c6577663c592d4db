// Non-linear least squares on the minimizers, and the numerical gradient.
#include "statistics/NLinRegress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "numeric/kernels/ElementKernels.h"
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

// F[i] := Model(Pars, X[i]) for i < n. A plain function is called as it
// is, without the indirection of the std::function around it.
void EvaluateModel(const TRegressFunction& Model, std::span<const double> Pars, const double* X,
                   double* F, int n) {
  if (const TRegressFunctionPtr* f = Model.target<TRegressFunctionPtr>()) {
    const TRegressFunctionPtr model = *f;
    for (int i = 0; i < n; ++i) F[i] = model(Pars, X[i]);
    return;
  }
  for (int i = 0; i < n; ++i) F[i] = Model(Pars, X[i]);
}

// F := the model at every X; the result is sum w·(y - F)².
double Objective(std::span<const double> Pars, std::span<const double>,
                 std::span<void* const> PConsts) {
  const TState s(PConsts);
  const int n = s.Y.Length();
  const double* x = s.X.Values().data();
  const double* y = s.Y.Values().data();
  double* f = s.F.Values().data();
  s.Residual.Size(n, false);
  double* r = s.Residual.Values().data();
  // The residuals of a block while its model values are in cache.
  constexpr int kBlock = 1024;
  for (int i0 = 0; i0 < n; i0 += kBlock) {
    const int len = std::min(kBlock, n - i0);
    EvaluateModel(s.Model, Pars, x + i0, f + i0, len);
    for (int i = i0; i < i0 + len; ++i) r[i] = y[i] - f[i];
  }
  if (!s.Weights) return kernels::DotProd(r, r, n);
  s.Residual.Sqr().Mul(*s.Weights);
  return kernels::Sum(r, n);
}

// The six offsets of parameter b at which NumericDerive evaluates the
// model, in its order (-h, h, -2h, 2h, -4h, 4h), and the extrapolated
// derivative from the model values there.
struct TDeriveSteps {
  explicit TDeriveSteps(double B);
  double h;
  double t[6];
  double Derivative(const double* F) const {
    const double d1 = (F[1] - F[0]) / (2 * h);
    const double d2 = (F[3] - F[2]) / (4 * h);
    const double d4 = (F[5] - F[4]) / (8 * h);
    return d1 + 0.4 * (d1 - d2) + ((d1 - d2) - (d2 - d4)) / 45;
  }
};

// The model's parameter gradients at the points of one block, row by row
// into a block x p matrix: from the caller's derivative one point at a
// time, or, for NumericDerive, parameter by parameter over the whole block,
// which makes the same model calls with the same arguments per point
// without a callback, a parameter copy and a vector per point.
class TBlockGradients {
 public:
  TBlockGradients(std::span<const double> Pars, const TState& S)
      : pars_(Pars), s_(S), numeric_(IsNumericDerive(S.Derive)), b_(Pars.begin(), Pars.end()) {}

  static constexpr int kRows = 256;

  // Rows [I0, I0 + Rows) of the Jacobian into J (Rows x p, row-major).
  void Fill(int I0, int Rows, double* J) {
    const int p = static_cast<int>(pars_.size());
    const double* x = s_.X.Values().data() + I0;
    const double* f = s_.F.Values().data() + I0;
    if (!numeric_) {
      for (int i = 0; i < Rows; ++i) {
        if (s_.G.Length() != p || s_.G.Complex()) s_.G.Size(p, false);
        s_.Derive(s_.Model, x[i], f[i], pars_, s_.G);
        if (s_.G.Length() < p || s_.G.Complex()) ERaise("Grad.Length < Length(B)");
        const double* g = s_.G.Values().data();
        double* row = J + std::size_t(i) * std::size_t(p);
        for (int k = 0; k < p; ++k) row[k] = g[k];
      }
      return;
    }
    // NumericDerive's steps in its order, each over the whole block.
    const std::span<const double> pars(b_);
    for (int k = 0; k < p; ++k) {
      const double bk = b_[std::size_t(k)];
      const TDeriveSteps steps(bk);
      for (int j = 0; j < 6; ++j) {
        b_[std::size_t(k)] = bk + steps.t[j];
        double* v = values_[std::size_t(j)].data();
        EvaluateModel(s_.Model, pars, x, v, Rows);
      }
      b_[std::size_t(k)] = bk;
      for (int i = 0; i < Rows; ++i) {
        double v[6];
        for (int j = 0; j < 6; ++j) v[j] = values_[std::size_t(j)][std::size_t(i)];
        J[std::size_t(i) * std::size_t(p) + std::size_t(k)] = steps.Derivative(v);
      }
    }
  }

 private:
  static bool IsNumericDerive(const TDeriveProcedure& D) {
    const TDeriveProcedurePtr* f = D.target<TDeriveProcedurePtr>();
    return f && *f == &NumericDerive;
  }

  std::span<const double> pars_;
  const TState& s_;
  bool numeric_;
  std::vector<double> b_;
  std::array<std::array<double, kRows>, 6> values_;
};

// Grad := -sum w·r·grad f over all points, r = y - F with F of the latest
// objective evaluation at the same parameters, and, when Hess is given,
// Hess := sum w·grad f·grad fᵀ, block by block: the gradients of a block
// of points form a matrix J, and JᵀJ (JᵀWJ) is one matrix product.
void Accumulate(std::span<const double> Pars, const TState& s, TVec& Grad, TQrm* Hess) {
  const int n = s.Y.Length(), p = static_cast<int>(Pars.size());
  const double* y = s.Y.Values().data();
  const double* f = s.F.Values().data();
  const double* w = s.Weights ? s.Weights->Values().data() : nullptr;
  Grad.Size(p, false);
  Grad.SetZero();
  double* grad = Grad.Values().data();
  auto [J, WJ, JtJ] = TakeQrms<3>();
  if (Hess) {
    Hess->Size(p, p, false);
    Hess->SetZero();
  }
  TBlockGradients gradients(Pars, s);
  for (int i0 = 0; i0 < n; i0 += TBlockGradients::kRows) {
    const int rows = std::min(TBlockGradients::kRows, n - i0);
    J->Size(rows, p, false);
    double* j = J->Values().data();
    gradients.Fill(i0, rows, j);
    for (int i = 0; i < rows; ++i) {
      const double r = y[i0 + i] - f[i0 + i];
      const double wr = w ? w[i0 + i] * r : r;
      const double* g = j + std::size_t(i) * std::size_t(p);
      for (int k = 0; k < p; ++k) grad[k] += -wr * g[k];
    }
    if (!Hess) continue;
    if (w) {
      WJ->Size(rows, p, false);
      double* wj = WJ->Values().data();
      for (int i = 0; i < rows; ++i)
        for (int k = 0; k < p; ++k)
          wj[std::size_t(i) * std::size_t(p) + std::size_t(k)] =
              w[i0 + i] * j[std::size_t(i) * std::size_t(p) + std::size_t(k)];
      JtJ->Mul(*WJ, *J, opTrans, opNone);
    } else {
      JtJ->Mul(*J, *J, opTrans, opNone);
    }
    Hess->Add(*JtJ);
  }
  // Symmetric to the last bit: the triangles of a product may round apart.
  if (Hess)
    for (int a = 0; a < p; ++a)
      for (int b = a + 1; b < p; ++b) (*Hess)(b, a) = (*Hess)(a, b);
}

// Grad := -2·sum w·r·grad f, the gradient of the objective.
void Gradient(const TOptFunction&, std::span<const double> Pars, std::span<const double>,
              std::span<void* const> PConsts, TVec& Grad) {
  Accumulate(Pars, TState(PConsts), Grad, nullptr);
  Grad.Scale(2.0);
}

// Grad := -sum w·r·grad f and Hess := sum w·grad f·grad fᵀ: half the
// objective's gradient and its Gauss-Newton Hessian, which give Marquardt the
// same step.
void GradientHessian(const TOptFunction&, std::span<const double> Pars, std::span<const double>,
                     std::span<void* const> PConsts, TVec& Grad, TQrm& Hess) {
  Accumulate(Pars, TState(PConsts), Grad, &Hess);
}

}  // namespace

// =================================================================== NumericDerive

namespace {

// The step of parameter b: (|b| + 1)·GradStepSize from |b| = 1 on, and
// 2·|b|·GradStepSize below it, which joins it at 1 and stays relative for
// small parameters (Kirby2 and Hahn1 have some of order 1e-7, which a step
// of GradStepSize would swamp). GradStepSize itself where that gives 0 (b = 0,
// or an underflow), so that the step is never 0.
TDeriveSteps::TDeriveSteps(double B) {
  const double a = std::fabs(B);
  h = a < 1 ? 2 * a * GradStepSize : (a + 1) * GradStepSize;
  if (!(h > 0)) h = GradStepSize;
  const double steps[6] = {-h, h, -2 * h, 2 * h, -4 * h, 4 * h};
  std::copy_n(steps, 6, t);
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
    const TDeriveSteps steps(bk);
    double f[6];
    for (int j = 0; j < 6; ++j) {
      b[k] = bk + steps.t[j];
      f[j] = RegressFun(pars, X);
    }
    b[k] = bk;
    Grad[int(k)] = steps.Derivative(f);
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

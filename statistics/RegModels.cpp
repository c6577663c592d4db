// The line, power and exponential models: values, gradients and fits.
#include "statistics/RegModels.h"

#include <cmath>
#include <string>

#include "numeric/kernels/ElementKernels.h"
#include "statistics/LinRegress.h"

namespace orb {

namespace {

// The one guard of every parameter array: nothing is read beyond it.
void NeedPars(std::span<const double> B, std::size_t Count, const char* Routine) {
  // Raises with the routine's name and the count, for example "PowerEval: Length(B) < 2"; a Count
  // of 0, which MulLinEval passes without a constant, never raises.
  if (B.size() < Count) ERaise(std::string(Routine) + ": Length(B) < " + std::to_string(Count));
}

// Resizing first means Grad always leaves with exactly two entries, whatever length it came in
// with.
void SetGrad(TVec& Grad, double G0, double G1) {
  Grad.Size(2, false);
  Grad[0] = G0;
  Grad[1] = G1;
}

// B := [e^b0, b1] of the weighted line through (u, ln y), u = ln x (LogX) or
// u = x, over the pairs that the logarithms admit.
void LogLinearFit(TVec& B, const TVec& X, const TVec& Y, const TVec* Weights, bool LogX) {
  if (X.Length() != Y.Length()) throw Exception("X.Lenght <> Y.Length");
  if (Weights && Weights->Length() != X.Length()) throw Exception("Weights.Length <> X.Length");
  const int n = X.Length();
  // Three pooled temporaries, sized to n so that every pair could be kept.
  auto [u, v, w] = TakeVecs<3>();
  u->Size(n, false);
  v->Size(n, false);
  w->Size(n, false);
  const std::span<const double> x = X.Values(), y = Y.Values();
  int kept = 0;
  // Admitted pairs are packed to the front at index kept; each is weighted by y² times its own
  // weight, which turns the squared residual of ln y, about (Δy/y)², back to about (Δy)².
  for (int i = 0; i < n; ++i) {
    // A y that is not positive, NaN included, has no logarithm, and with LogX neither does such an
    // x; the pair is skipped.
    if (!(y[i] > 0) || (LogX && !(x[i] > 0))) continue;
    (*u)[kept] = LogX ? std::log(x[i]) : x[i];
    (*v)[kept] = std::log(y[i]);
    (*w)[kept] = y[i] * y[i] * (Weights ? (*Weights)[i] : 1.0);
    ++kept;
  }
  // With no pair admitted, no fit is made and B keeps what it held.
  if (kept == 0) return;
  // Only the kept entries go to the regression.
  u->SetLength(kept);
  v->SetLength(kept);
  w->SetLength(kept);
  LinRegress(*u, *v, B, w.get());
  // The intercept of the fitted line is ln B[0]; for y = 3x² the line is ln y = ln 3 + 2 ln x, so
  // B becomes [3, 2].
  B[0] = std::exp(B[0]);
}

}  // namespace

// =================================================================== values

double LineEval(std::span<const double> B, double X) {
  NeedPars(B, 2, "LineEval");
  return B[0] + B[1] * X;
}

double PowerEval(std::span<const double> B, double X) {
  NeedPars(B, 2, "PowerEval");
  return B[0] * Power(X, B[1]);
}

double ExpEval(std::span<const double> B, double X) {
  NeedPars(B, 2, "ExpEval");
  return B[0] * std::exp(B[1] * X);
}

void LineEval(std::span<const double> B, const TVec& X, TVec& Result) {
  NeedPars(B, 2, "LineEval");
  Result.Copy(X).Scale(B[1]).Offset(B[0]);
}

void PowerEval(std::span<const double> B, const TVec& X, TVec& Result) {
  NeedPars(B, 2, "PowerEval");
  Result.Copy(X).Power(B[1]).Scale(B[0]);
}

void ExpEval(std::span<const double> B, const TVec& X, TVec& Result) {
  NeedPars(B, 2, "ExpEval");
  // Result = B[0]·e^(B[1]·X), built in place in that order.
  Result.Copy(X).Scale(B[1]).Exp().Scale(B[0]);
}

// =================================================================== gradients

void LineDeriv(const TRegressFunction&, double X, double, std::span<const double>, TVec& Grad) {
  // The line's gradient [1, X] depends neither on Y nor on B.
  SetGrad(Grad, 1.0, X);
}

void PowerDeriv(const TRegressFunction&, double X, double Y, std::span<const double> B,
                TVec& Grad) {
  NeedPars(B, 1, "PowerDeriv");
  // Y is taken as the model value B[0]·X^B[1], so ∂/∂B[0] = X^B[1] = Y/B[0] and ∂/∂B[1] = Y·ln X;
  // only B[0] is read.
  SetGrad(Grad, Y / B[0], Y * std::log(X));
}

void ExpDeriv(const TRegressFunction&, double X, double Y, std::span<const double> B, TVec& Grad) {
  NeedPars(B, 1, "ExpDeriv");
  // With Y = B[0]·e^(B[1]X): ∂/∂B[0] = Y/B[0] and ∂/∂B[1] = Y·X.
  SetGrad(Grad, Y / B[0], Y * X);
}

// =================================================================== fits

void LineFit(TVec& B, const TVec& X, const TVec& Y, const TVec* Weights) {
  LinRegress(X, Y, B, Weights);
}

void PowerFit(TVec& B, const TVec& X, const TVec& Y, const TVec* Weights) {
  LogLinearFit(B, X, Y, Weights, true);
}

void ExpFit(TVec& B, const TVec& X, const TVec& Y, const TVec* Weights) {
  LogLinearFit(B, X, Y, Weights, false);
}

// =================================================================== multiple linear

double MulLinEval(std::span<const double> B, const TVec& X, bool Constant) {
  const std::size_t c = Constant ? 1 : 0;
  NeedPars(B, c, "MulLinEval");
  const std::size_t m = B.size() - c;
  if (std::size_t(X.Length()) < m)
    ERaise(Constant ? "MulLinEval: X.Length < Length(B) - 1" : "MulLinEval: X.Length < Length(B)");
  // The slopes pair with the first m values of X; any further values are ignored. B = [1, 2, 3]
  // with a constant and X = [4, 5] gives 1 + 8 + 15 = 24.
  const double s = kernels::DotProd(B.data() + c, X.Values().data(), kernels::Index(m));
  return Constant ? B[0] + s : s;
}

void MulLinEval(std::span<const double> B, const TQrm& A, TVec& Result, bool Constant) {
  NeedPars(B, Constant ? 1 : 0, "MulLinEval");
  CachedVec b;
  b->SetIt(false, B.subspan(Constant ? 1 : 0));
  // Each row of A gives one value of Result; the intercept is added after.
  Result.TensorProd(A, *b, mtGeneral);
  if (Constant) Result.Offset(B[0]);
}

void MulLinFit(TVec& B, const TQrm& A, const TVec& Y, bool Constant, const TVec* Weights) {
  MulLinRegress(Y, A, B, Weights, Constant);
}

}  // namespace orb

// Non-linear regression: fits a model y = f(B; x) given as a callback to data
// points by weighted least squares with one of the minimizers, and the
// numerical parameter gradient that stands in when the caller gives none.
#pragma once

#include <functional>
#include <span>

#include "numeric/Optimization.h"
#include "numeric/Orbanum.h"

namespace orb {

// A model: the value at X for the parameters B.
//
// The callback types are std::function, so that a lambda can carry state; the
// extra constructor from a plain function lets an overloaded routine name
// (LineEval has a scalar and a vector form) be passed as it stands: overload
// resolution picks the form that matches the pointer type.
using TRegressFunctionPtr = double (*)(std::span<const double> B, double X);
class TRegressFunction : public std::function<double(std::span<const double> B, double X)> {
  using Base = std::function<double(std::span<const double> B, double X)>;

 public:
  using Base::Base;
  TRegressFunction(TRegressFunctionPtr F) : Base(F) {}
};

// The gradient of a model with respect to its parameters at one point: writes
// df/dB[k] at X into Grad[k] for every parameter. Y is the model's value at
// X, f(B; X), already computed by the caller, so that a derivative may use
// it; Grad is sized by the caller to the number of parameters.
using TDeriveProcedurePtr = void (*)(const TRegressFunction& RegressFun, double X, double Y,
                                     std::span<const double> B, TVec& Grad);
class TDeriveProcedure
    : public std::function<void(const TRegressFunction& RegressFun, double X, double Y,
                                std::span<const double> B, TVec& Grad)> {
  using Base = std::function<void(const TRegressFunction& RegressFun, double X, double Y,
                                  std::span<const double> B, TVec& Grad)>;

 public:
  using Base::Base;
  TDeriveProcedure(TDeriveProcedurePtr F) : Base(F) {}
};

// Minimises sum w_i·(Y_i - RegressFun(B, X_i))² over B (unweighted with null
// Weights) with the minimizer that Method names, starting from B and leaving
// the result in B; returns the minimizer's iteration count and sets
// StopReason (a Method outside the enumeration runs nothing, returns 0 and
// leaves srFailedToConverge). Settings as the minimizers take them: Simplex
// uses Tol only; Marquardt Tol and GradTol with lambda starting at 0.01;
// BFGS, DFP and the conjugate gradients Tol, GradTol and SoftSearch.
//
// The gradient methods get the gradient -2·sum w_i·r_i·grad f(X_i) and
// Marquardt half of it with the Gauss-Newton Hessian sum w_i·grad f·grad fᵀ,
// from DeriveProc, or from NumericDerive when DeriveProc is empty; the model
// values of the objective's last evaluation are reused, since every minimizer
// asks for a gradient at the point it evaluated last. YCalc, when given,
// receives the model at every X_i for the returned B.
//
// All per-call state travels in the minimizers' array of pointers, in this
// order: X, Y, Weights (or null), the model, the derivative, the model
// values F of the latest objective evaluation, the residual work vector and
// the gradient work vector.
//
// Raises "NLinRegress: X.Length <> Y.Length",
// "NLinRegress: Weights.Length <> Y.Length",
// "NLinRegress: Y.Length = 0" (no observations), "NLinRegress: B.Length = 0"
// (no parameters),
// "NLinRegress: X.Complex or Y.Complex or Weights.Complex or B.Complex" and,
// for an empty RegressFun, "NLinRegress: RegressFun = nil"; any failure after that, an exception of
// the callbacks included, is raised as "NLinRegress : " and its message.
// Non-convergence is not an error: StopReason tells why the minimizer
// stopped.
int NLinRegress(const TVec& X, const TVec& Y, const TRegressFunction& RegressFun,
                const TDeriveProcedure& DeriveProc, TVec& B, TOptMethod Method,
                TOptStopReason& StopReason, const TVec* Weights, TVec* YCalc, bool SoftSearch,
                int MaxIter, double Tol, double GradTol);

// The parameter gradient of RegressFun at X by central differences of the
// steps h, 2h and 4h, h = (|B[k]| + 1)·GradStepSize for |B[k]| >= 1 and
// 2·|B[k]|·GradStepSize below (relative for small parameters; GradStepSize
// where that is 0; GradStepSize read at every call),
// extrapolated to f' + O(h⁶): Grad[k] = (64·D(h) - 20·D(2h) + D(4h))/45, six
// model calls per parameter. B itself is not changed; Y is not used. Grad
// must hold at least as many elements as B; raises
// "NumericDerive: Grad.Length < Length(B)" otherwise.
void NumericDerive(const TRegressFunction& RegressFun, double X, double Y,
                   std::span<const double> B, TVec& Grad);

}  // namespace orb

// Non-linear regression: fits a model y = f(B; x) given as a callback to data
// points by weighted least squares with one of the minimizers, and the
// numerical parameter gradient that stands in when the caller gives none.
#pragma once

#include <functional>
#include <span>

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

}  // namespace orb

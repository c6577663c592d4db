// Ready-made regression models: the straight line, the power curve, the
// exponential curve and the multiple linear model, each with its value at one
// x (the TRegressFunction form), its values over a vector, its parameter
// gradient (the TDeriveProcedure form, which reads the model value from Y
// instead of evaluating the model again) and a direct fit by linear
// regression on transformed data. The scalar values and gradients can be
// handed to NLinRegress as they stand:
//   NLinRegress(X, Y, PowerEval, PowerDeriv, B, optMarquardt, ...);
//
// Parameters, in order: line y = B[0] + B[1]·x; power y = B[0]·x^B[1];
// exponential y = B[0]·e^(B[1]·x); multiple linear y = B[0] + sum B[i]·x[i-1]
// with the constant term, y = sum B[i]·x[i] without. A parameter array too
// short for its model raises "<Routine>: Length(B) < <n>" (nothing is read
// outside it). Outside a model's domain (x <= 0 for a non-integer power,
// B[0] = 0 in the gradients) the results are NaN or infinities, never an
// exception.
#pragma once

#include <span>

#include "numeric/Orbanum.h"
#include "statistics/NLinRegress.h"

namespace orb {

// The models, for callers that name them; rmPoly is the polynomial fit of the
// numeric core and has no routines here.
enum TRegressionModel : int { rmLine, rmPower, rmPoly, rmExp, rmMulLin };

double LineEval(std::span<const double> B, double X);
double PowerEval(std::span<const double> B, double X);
double ExpEval(std::span<const double> B, double X);
// Result := the model at every element of X (Result may be X itself).
void LineEval(std::span<const double> B, const TVec& X, TVec& Result);
void PowerEval(std::span<const double> B, const TVec& X, TVec& Result);
void ExpEval(std::span<const double> B, const TVec& X, TVec& Result);

// Grad := [dy/dB[0], dy/dB[1]] at X, Y being the model value at X: line
// [1, X]; power [Y/B[0], Y·ln X]; exponential [Y/B[0], Y·X]. RegressFun is not
// called.
void LineDeriv(const TRegressFunction& RegressFun, double X, double Y, std::span<const double> B,
               TVec& Grad);
void PowerDeriv(const TRegressFunction& RegressFun, double X, double Y, std::span<const double> B,
                TVec& Grad);
void ExpDeriv(const TRegressFunction& RegressFun, double X, double Y, std::span<const double> B,
              TVec& Grad);

// B := the line fitted by LinRegress.
void LineFit(TVec& B, const TVec& X, const TVec& Y, const TVec* Weights = nullptr);
// B := [e^b0, b1] of the line b0 + b1·u fitted to ln y, with u = ln x for the
// power and u = x for the exponential, over the pairs with y > 0 (and x > 0
// for the power), each weighted by y² (times its weight in Weights), which
// makes the fit on the logarithms approximate the least squares of y itself.
// Without such a pair B is left as it is. Raise "X.Lenght <> Y.Length" and
// "Weights.Length <> X.Length", unprefixed.
void PowerFit(TVec& B, const TVec& X, const TVec& Y, const TVec* Weights = nullptr);
void ExpFit(TVec& B, const TVec& X, const TVec& Y, const TVec* Weights = nullptr);

// The multiple linear model at one observation X (its m covariates): B[0] +
// sum B[i]·X[i-1] with the constant term, sum B[i]·X[i] without. Raises
// "MulLinEval: X.Length < Length(B) - 1" (with the constant term) or
// "MulLinEval: X.Length < Length(B)" for an X too short for B.
double MulLinEval(std::span<const double> B, const TVec& X, bool Constant);
// Result := [1 | A]·B (Constant) or A·B, the model at every row of A; B must
// hold A.Cols (+ 1) elements.
void MulLinEval(std::span<const double> B, const TQrm& A, TVec& Result, bool Constant);
// B := the fit of MulLinRegress, weighted when Weights are given.
void MulLinFit(TVec& B, const TQrm& A, const TVec& Y, bool Constant, const TVec* Weights = nullptr);

}  // namespace orb

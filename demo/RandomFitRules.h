// What the random-generator and model-fitting pages decide without a
// widget: the seventeen distributions with their parameter rows, the sample
// and the estimate of each, the models with their fits and equation texts,
// and how the polynomial degree is read.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

#include "numeric/MathCore.h"

namespace orb {

class TVec;

// ---- random generators

// A parameter row of the page: its label and the default text that choosing
// the distribution writes ("0.00" for a floating-point parameter).
struct TDistParam {
  const char* Label;
  double Default;
  bool Integer;  // read with the integer conversion, else as a floating-point number
  // The values the parameter can mean, where the generator itself would take
  // a value that cannot (a discrete uniform N of 0, a Geometric P of 0, a
  // normal sigma of 0); elsewhere the generator's own check applies.
  double Min = -INF;
  double Max = INF;
  bool MinOpen = false;
  bool MaxOpen = false;
};

struct TDistribution {
  const char* Item;  // the combo box item
  int ParamCount;    // 1 to 3 rows shown
  std::array<TDistParam, 3> Params;
  bool HasEstimate;  // a maximum-likelihood estimate exists
};

inline constexpr int kDistributionCount = 17;
// In the order of the combo box; index 5 is "Gamma".
const std::array<TDistribution, kDistributionCount>& Distributions();
inline constexpr int kGammaIndex = 5;

// The default text of a parameter row.
QString DefaultParamText(const TDistParam& Param);

// Fills Sample (which keeps its length) from distribution Index with the
// parameters typed into its rows (Texts: one per row, further texts are
// ignored). A text that is no number raises the conversion error; a
// parameter outside the row's limits "<Label> must be <range>"; a parameter
// the generator refuses raises the generator's message.
void GenerateSample(int Index, const QStringList& Texts, TVec& Sample);

// The estimate of distribution Index's parameters from Data, as the page
// shows it after "Estimate (MLE) : ": labels and values formatted "0.0000"
// (the discrete uniform N as an integer), or "Not yet supported". The
// iterative fits run at most 500 iterations to a tolerance of 1e-8.
QString EstimateParameters(int Index, const TVec& Data);
inline constexpr const char* kEstimatePrefix = "Estimate (MLE) : ";

// ---- models

enum TFitModel : int { fmExponential, fmLinear, fmPower, fmPolynomial };

// The degree reply of the polynomial input box: the integer it holds, or 5
// when it holds no integer or a negative one.
inline constexpr int kDefaultPolyDegree = 5;
int PolyDegreeReply(const QString& Reply);

// Coeffs := the model fitted to (X, Y) (Degree for the polynomial only);
// Fitted := the model at every X. A power or exponential fit that keeps no
// pair (x > 0 and y > 0; y > 0) raises "No usable data: ..." instead of
// leaving the coefficients of an earlier fit in Coeffs.
void FitModel(TFitModel Model, const TVec& X, const TVec& Y, int Degree, TVec& Coeffs,
              TVec& Fitted);

// The fitted equation, every number formatted "0.00": "Y=2.00*Exp[0.50*X]",
// "Y=2.00*X +1.00", "Y=3.00*X^[2.00]", "Y=1.00X^2+2.00X^1+3.00" (the
// polynomial's degree is Coeffs.Length() - 1). Raises when Coeffs holds too
// few coefficients for the model.
QString FitText(TFitModel Model, const TVec& Coeffs);

}  // namespace orb

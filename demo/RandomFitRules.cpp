/*
 * Holds the page decisions of random generation and model fitting that need no widget. A constant
 * table gives the seventeen distributions in combo-box order, each with its parameter rows,
 * defaults and limits. GenerateSample and EstimateParameters switch on the same table index.
 * GenerateSample reads the rows through ReadParams, which converts and range-checks each one, then
 * calls the matching generator. FitModel fits one of four regression models and evaluates it.
 * FitText writes the fitted equation, and PolyDegreeReply reads the polynomial degree.
 */
#include "demo/RandomFitRules.h"

#include <cstdint>
#include <string>

#include "components/SettingRules.h"
#include "numeric/MathCore.h"
#include "numeric/NumberText.h"
#include "numeric/Orbanum.h"
#include "numeric/Polynoms.h"
#include "statistics/DistFit.h"
#include "statistics/Random.h"
#include "statistics/RegModels.h"

namespace orb {

namespace {

// These are passed to the Beta, Gamma and Weibull fits as their iteration cap and tolerance.
constexpr int kFitIterations = 500;
constexpr double kFitTolerance = 1e-8;

// This fills the rows of a distribution with fewer than three parameters. ReadParams stops at
// ParamCount and never reads it.
constexpr TDistParam kNone{"", 0, false};
// Float and Integer keep the default limits of -INF to INF, so only the generator's own check
// applies to them.
constexpr TDistParam Float(const char* label, double value) { return {label, value, false}; }
constexpr TDistParam Integer(const char* label, int value) { return {label, double(value), true}; }
// A scale: above 0.
constexpr TDistParam Scale(const char* label, double value) {
  // The minimum is open, so a sigma or b of 0 fails CheckSetting before the generator sees it.
  return {label, value, false, 0, INF, true, false};
}
// A probability of success that must leave room for failure and success.
constexpr TDistParam Chance(const char* label, double value) {
  // Both ends are open, so only 0 < p < 1 passes.
  return {label, value, false, 0, 1, true, true};
}
// The minimum is closed: Count("N", 20, 1) refuses N = 0 but takes N = 1.
constexpr TDistParam Count(const char* label, int value, int min) {
  return {label, double(value), true, double(min), INF, false, false};
}

// The row order must match the cases of GenerateSample and EstimateParameters and the combo items,
// and row 5 must stay "Gamma" for kGammaIndex. HasEstimate is true exactly for indices 0, 3, 5, 6,
// 10, 11, 12, 14, 15 and 16, the cases EstimateParameters handles.
constexpr std::array<TDistribution, kDistributionCount> kDistributions{{
    {"Beta", 2, {Float("a", 1.5), Float("b", 0.9), kNone}, true},
    {"Binomial", 2, {Count("N", 10, 1), Float("p", 0.4), kNone}, false},
    {"Chi-Squared", 1, {Integer("Nu", 4), kNone, kNone}, false},
    {"Exponential", 1, {Float("Mu", 1.8), kNone, kNone}, true},
    {"F (Fisher)", 2, {Integer("Nu1", 3), Integer("Nu2", 8), kNone}, false},
    {"Gamma", 2, {Float("a", 2.1), Float("b", 0.3), kNone}, true},
    {"Geometric", 1, {Chance("P", 0.7), kNone, kNone}, true},
    {"Hypergeometric", 3, {Count("M", 50, 0), Count("K", 30, 0), Count("N", 20, 0)}, false},
    {"LogNormal", 2, {Float("mu", 5), Scale("sigma", 0.2), kNone}, false},
    {"Negative Binomial", 2, {Integer("R", 15), Chance("p", 0.65), kNone}, false},
    {"Normal", 2, {Float("mu", 5), Scale("sigma", 0.2), kNone}, true},
    {"Poisson", 1, {Float("Lambda", 7.2), kNone, kNone}, true},
    {"Rayleigh", 1, {Scale("b", 0.2), kNone, kNone}, true},
    {"Student", 1, {Integer("Nu", 4), kNone, kNone}, false},
    {"Uniform (continuous)", 2, {Float("a", -2.5), Float("b", 3.9), kNone}, true},
    {"Uniform (discrete)", 1, {Count("N", 20, 1), kNone, kNone}, true},
    {"Weibull", 2, {Float("a", 1.5), Float("b", 2.3), kNone}, true},
}};

QString F4(double x) { return QString::fromStdString(FormatFloat("0.0000", x)); }
QString F2(double x) { return QString::fromStdString(FormatFloat("0.00", x)); }

// For example, Pair("a", 2, "b", 0.3) gives "a = 2.0000 ; b = 0.3000".
QString Pair(const char* a, double va, const char* b, double vb) {
  return QString(a) + " = " + F4(va) + " ; " + b + " = " + F4(vb);
}

// The parameters of the rows in use, each read as its row says.
std::array<double, 3> ReadParams(const TDistribution& d, const QStringList& texts) {
  // Entries past ParamCount stay 0, and the generators below never read them.
  std::array<double, 3> p{0, 0, 0};
  for (int i = 0; i < d.ParamCount; ++i) {
    // When Texts is shorter than ParamCount, the row is read as empty text instead of indexing
    // past the list.
    const std::string text = i < texts.size() ? texts[i].toStdString() : std::string();
    const TDistParam& q = d.Params[i];
    // Integer rows are converted with StrToInt and stored as double. GenerateSample casts them
    // back with I.
    p[i] = q.Integer ? double(StrToInt(text)) : StrToFloat(text);
    CheckSetting({q.Label, q.Min, q.Max, q.MinOpen, q.MaxOpen}, p[i]);
  }
  return p;
}

// This truncates toward zero. It is applied only to rows marked Integer or Count, which hold whole
// numbers already.
std::int32_t I(double v) { return static_cast<std::int32_t>(v); }

// The logarithmic fits leave B as it was when they keep no pair, which
// would show the model fitted before: they start from no coefficients.
void FitKeepingAPair(void (*Fit)(TVec&, const TVec&, const TVec&, const TVec*), const TVec& X,
                     const TVec& Y, TVec& Coeffs, const char* Need) {
  // A usable fit yields two coefficients, so a length below 2 afterwards can only mean the fit
  // kept no pair.
  Coeffs.Size(0, false);
  Fit(Coeffs, X, Y, nullptr);
  if (Coeffs.Length() < 2) ERaise(std::string("No usable data: ") + Need);
}

}  // namespace

const std::array<TDistribution, kDistributionCount>& Distributions() { return kDistributions; }

// For example, Count("N", 10, 1) gives "10", and Float("a", 1.5) gives "1.50".
QString DefaultParamText(const TDistParam& Param) {
  return Param.Integer ? QString::number(static_cast<int>(Param.Default))
                       : QString::fromStdString(FormatFloat("0.00", Param.Default));
}

void GenerateSample(int Index, const QStringList& Texts, TVec& Sample) {
  // The combo reports -1 when nothing is chosen. This check also keeps the table lookup in range.
  if (Index < 0 || Index >= kDistributionCount) ERaise("No distribution chosen");
  const std::array<double, 3> p = ReadParams(kDistributions[Index], Texts);
  switch (Index) {
    case 0:
      return RandomBeta(p[0], p[1], Sample);
    case 1:
      return RandomBinom(I(p[0]), p[1], Sample);
    case 2:
      return RandomChiSquare(I(p[0]), Sample);
    case 3:
      return RandomExponent(p[0], Sample);
    case 4:
      return RandomF(I(p[0]), I(p[1]), Sample);
    case 5:
      return RandomGamma(p[0], p[1], Sample);
    case 6:
      return RandomGeometric(p[0], Sample);
    case 7:
      return RandomHypGeometric(I(p[0]), I(p[1]), I(p[2]), Sample);
    case 8:
      return RandomLogNormal(p[0], p[1], Sample);
    case 9:
      return RandomNegBinom(I(p[0]), p[1], Sample);
    case 10:
      return RandomNormal(p[0], p[1], Sample);
    case 11:
      return RandomPoisson(p[0], Sample);
    case 12:
      return RandomRayleigh(p[0], Sample);
    case 13:
      return RandomStudent(I(p[0]), Sample);
    case 14:
      return RandomUniform(p[0], p[1], Sample);
    case 15:
      return RandomUniformD(I(p[0]), Sample);
    case 16:
      return RandomWeibull(p[0], p[1], Sample);
  }
}

// a and b start at 0. Indices without a case, those whose row has HasEstimate false, fall through
// to "Not yet supported".
QString EstimateParameters(int Index, const TVec& Data) {
  double a = 0, b = 0;
  switch (Index) {
    case 0:
      BetaFit(Data, a, b, kFitIterations, kFitTolerance);
      return Pair("a", a, "b", b);
    case 3:
      ExponentFit(Data, a);
      return "mu = " + F4(a);
    case 5:
      GammaFit(Data, a, b, kFitIterations, kFitTolerance);
      return Pair("a", a, "b", b);
    case 6:
      GeometricFit(Data, a);
      return "P = " + F4(a);
    case 10:
      NormalFit(Data, a, b);
      return Pair("mu", a, "sigma", b);
    case 11:
      PoissonFit(Data, a);
      return "lambda = " + F4(a);
    case 12:
      RayleighFit(Data, a);
      return "b = " + F4(a);
    case 14:
      UniformFit(Data, a, b);
      return Pair("a", a, "b", b);
    // The discrete uniform N comes back as an integer and is printed without decimals.
    case 15: {
      std::int32_t n = 0;
      UniformDFit(Data, n);
      return "N = " + QString::number(n);
    }
    case 16:
      WeibullFit(Data, a, b, kFitIterations, kFitTolerance);
      return Pair("a", a, "b", b);
  }
  return "Not yet supported";
}

// For example, "3" gives 3, while "-2" and text that StrToInt refuses both give 5.
int PolyDegreeReply(const QString& Reply) {
  try {
    const int degree = StrToInt(Reply.toStdString());
    return degree >= 0 ? degree : kDefaultPolyDegree;
  } catch (const Exception&) {
    return kDefaultPolyDegree;
  }
}

void FitModel(TFitModel Model, const TVec& X, const TVec& Y, int Degree, TVec& Coeffs,
              TVec& Fitted) {
  // Exponential and power go through FitKeepingAPair; linear and polynomial write Coeffs directly.
  // Each model's Eval then fills Fitted at every X. Degree is used by the polynomial only.
  switch (Model) {
    case fmExponential:
      FitKeepingAPair(ExpFit, X, Y, Coeffs, "the exponential model needs pairs with y > 0");
      return ExpEval(Coeffs.Values(), X, Fitted);
    case fmLinear:
      LineFit(Coeffs, X, Y);
      return LineEval(Coeffs.Values(), X, Fitted);
    case fmPower:
      FitKeepingAPair(PowerFit, X, Y, Coeffs, "the power model needs pairs with x > 0 and y > 0");
      return PowerEval(Coeffs.Values(), X, Fitted);
    case fmPolynomial:
      PolyFit(X, Y, Degree, Coeffs);
      return PolyEval(X, Coeffs, Fitted);
  }
}

QString FitText(TFitModel Model, const TVec& Coeffs) {
  const int n = Coeffs.Length();
  // The polynomial needs at least one coefficient, the others two. A complex vector is refused
  // because Values is read as plain doubles.
  if (n < (Model == fmPolynomial ? 1 : 2) || Coeffs.Complex())
    ERaise("FitText: too few coefficients for the model");
  const std::span<const double> c = Coeffs.Values();
  switch (Model) {
    case fmExponential:
      // c[0] is the factor and c[1] the rate: {2, 0.5} gives "Y=2.00*Exp[0.50*X]".
      return "Y=" + F2(c[0]) + "*" + "Exp[" + F2(c[1]) + "*X]";
    case fmLinear:
      // The intercept is stored first: {1, 2} gives "Y=2.00*X +1.00".
      return "Y=" + F2(c[1]) + "*" + "X +" + F2(c[0]);
    case fmPower:
      return "Y=" + F2(c[0]) + "*" + "X^[" + F2(c[1]) + "]";
    case fmPolynomial: {
      // Coefficients run from the highest power down. {1, 2, 3} has degree 2, and the loop adds
      // "1.00X^2+" and "2.00X^1+" before the final "3.00". A single coefficient gives just "Y="
      // and that constant.
      const int degree = n - 1;
      QString text = "Y=";
      for (int i = 0; i < degree; ++i) text += F2(c[i]) + "X^" + QString::number(degree - i) + "+";
      return text + F2(c[degree]);
    }
  }
  // This is reached only for a Model value outside the enum.
  return {};
}

}  // namespace orb

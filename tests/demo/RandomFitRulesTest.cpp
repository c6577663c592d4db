// The widget-free rules of the random-generator and model-fitting pages.
// Moments of the distributions from mpmath at 30 digits (closed forms of the
// means and variances; the Weibull law F(x) = 1 - exp(-a x^b) has mean
// Gamma(1 + 1/b) a^(-1/b)). Maximum-likelihood references solve the
// likelihood equations with mpmath.findroot at 40 digits.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "demo/RandomFitRules.h"
#include "numeric/Orbanum.h"
#include "support/ErrorMessage.h"
#include "support/NumericChecks.h"

namespace orb {
namespace {

using testing::ErrorMessage;
using Values = std::vector<double>;

// A real vector holding Values; the vector type is neither copied nor moved.
struct TData {
  TData(const Values& values) { V.SetIt(false, values); }  // NOLINT: implicit on purpose
  TVec V;
  operator const TVec&() const { return V; }  // NOLINT
};

// ---------------------------------------------------------------- the table

TEST(RandomGenTable, ItemsLabelsAndDefaultTexts) {
  struct Row {
    const char* item;
    QStringList labels, defaults;
    bool estimate;
  };
  const Row rows[kDistributionCount] = {
      {"Beta", {"a", "b"}, {"1.50", "0.90"}, true},
      {"Binomial", {"N", "p"}, {"10", "0.40"}, false},
      {"Chi-Squared", {"Nu"}, {"4"}, false},
      {"Exponential", {"Mu"}, {"1.80"}, true},
      {"F (Fisher)", {"Nu1", "Nu2"}, {"3", "8"}, false},
      {"Gamma", {"a", "b"}, {"2.10", "0.30"}, true},
      {"Geometric", {"P"}, {"0.70"}, true},
      {"Hypergeometric", {"M", "K", "N"}, {"50", "30", "20"}, false},
      {"LogNormal", {"mu", "sigma"}, {"5.00", "0.20"}, false},
      {"Negative Binomial", {"R", "p"}, {"15", "0.65"}, false},
      {"Normal", {"mu", "sigma"}, {"5.00", "0.20"}, true},
      {"Poisson", {"Lambda"}, {"7.20"}, true},
      {"Rayleigh", {"b"}, {"0.20"}, true},
      {"Student", {"Nu"}, {"4"}, false},
      {"Uniform (continuous)", {"a", "b"}, {"-2.50", "3.90"}, true},
      {"Uniform (discrete)", {"N"}, {"20"}, true},
      {"Weibull", {"a", "b"}, {"1.50", "2.30"}, true},
  };
  for (int i = 0; i < kDistributionCount; ++i) {
    const TDistribution& d = Distributions()[i];
    EXPECT_STREQ(d.Item, rows[i].item);
    ASSERT_EQ(d.ParamCount, rows[i].labels.size()) << d.Item;
    for (int k = 0; k < d.ParamCount; ++k) {
      EXPECT_EQ(QString(d.Params[k].Label), rows[i].labels[k]) << d.Item;
      EXPECT_EQ(DefaultParamText(d.Params[k]), rows[i].defaults[k]) << d.Item;
    }
    EXPECT_EQ(d.HasEstimate, rows[i].estimate) << d.Item;
  }
  EXPECT_STREQ(Distributions()[kGammaIndex].Item, "Gamma");
}

// Each generator gets its parameters in row order: the sample of the
// default parameters has the law's mean (within five standard errors).
TEST(RandomGenTable, SamplesOfTheDefaultParametersHaveTheLawsMean) {
  struct Moments {
    double mean, sd;
  };
  const Moments m[kDistributionCount] = {
      {0.625, 0.262552515755251838},                  // Beta(1.5, 0.9)
      {4.0, 1.54919333848296676},                     // Binomial(10, 0.4)
      {4.0, 2.82842712474619010},                     // chi-square(4)
      {1.8, 1.8},                                     // exponential of mean 1.8
      {1.33333333333333333, 1.63299316185545207},     // F(3, 8)
      {0.63, 0.434741302385683157},                   // gamma(2.1, 0.3)
      {0.428571428571428571, 0.782460796435951591},   // geometric(0.7) failures
      {12.0, 1.71428571428571429},                    // hypergeometric(50, 30, 20)
      {151.411303794052763, 30.5876220959395074},     // log-normal(5, 0.2)
      {8.07692307692307692, 3.52505822688910770},     // negative binomial(15, 0.65)
      {5.0, 0.2},                                     // normal(5, 0.2)
      {7.2, 2.68328157299974764},                     // Poisson(7.2)
      {0.250662827463100050, 0.131027275512406711},   // Rayleigh(0.2)
      {0.0, 1.41421356237309505},                     // Student(4)
      {0.7, 1.84752086140680245},                     // uniform(-2.5, 3.9)
      {10.5, 5.76628129733539794},                    // uniform 1 .. 20
      {0.742729191174962549, 0.342460354846230228}};  // Weibull(1.5, 2.3)
  constexpr int n = 20000;
  for (int i = 0; i < kDistributionCount; ++i) {
    const TDistribution& d = Distributions()[i];
    QStringList texts;
    for (int k = 0; k < d.ParamCount; ++k) texts << DefaultParamText(d.Params[k]);
    TVec sample;
    sample.Size(n, false);
    GenerateSample(i, texts, sample);
    ASSERT_EQ(sample.Length(), n) << d.Item;
    EXPECT_NEAR(sample.Mean(), m[i].mean, 5 * m[i].sd / std::sqrt(double(n))) << d.Item;
  }
}

TEST(RandomGenTable, ParametersAreReadAsTheirRowsSay) {
  TVec sample;
  sample.Size(10, false);
  // Texts beyond the rows in use are not read.
  GenerateSample(3, {"2", "not read", "either"}, sample);
  EXPECT_EQ(ErrorMessage([&] { GenerateSample(3, {"abc"}, sample); }),
            "'abc' is not a valid floating point value");
  EXPECT_EQ(ErrorMessage([&] { GenerateSample(2, {"2.5"}, sample); }),
            "'2.5' is not a valid integer value");
  EXPECT_EQ(ErrorMessage([&] {
              GenerateSample(5, {"-1", "0.3"}, sample);
            }),
            "RandomGamma: A<=0 or B<=0 ");
  EXPECT_EQ(ErrorMessage([&] {
              GenerateSample(7, {"10", "30", "5"}, sample);
            }),
            "RandomHypGeometric : RandomHypGeometric: (N > M) or (K > M)");
}

// ---------------------------------------------------------------- estimates

TEST(RandomGenEstimate, ClosedFormsAndTheirTexts) {
  const struct {
    int index;
    Values data;
    const char* text;
  } cases[] = {
      {3, Values{1, 2, 3}, "mu = 2.0000"},
      {6, Values{0, 1, 2}, "P = 0.5000"},                           // 1/(mean + 1)
      {10, Values{1, 2, 3, 4, 5}, "mu = 3.0000 ; sigma = 1.5811"},  // sqrt(2.5)
      {11, Values{6, 7, 9}, "lambda = 7.3333"},
      {12, Values{1, 1}, "b = 0.7071"},  // sqrt(mean(x^2)/2)
      {14, Values{-1, 2, 0.5}, "a = -1.0000 ; b = 2.0000"},
      {15, Values{3, 7, 20, 1}, "N = 20"},  // an integer without decimals
  };
  for (const auto& c : cases)
    EXPECT_EQ(EstimateParameters(c.index, TData(c.data)), c.text) << c.index;
  for (int i : {1, 2, 4, 7, 8, 9, 13})
    EXPECT_EQ(EstimateParameters(i, TData({1, 2, 3})), "Not yet supported") << i;
}

// The two numbers of "a = x ; b = y".
std::optional<std::pair<double, double>> TwoValues(const QString& text) {
  static const QRegularExpression re(R"(^a = (-?\d+\.\d{4}) ; b = (-?\d+\.\d{4})$)");
  const QRegularExpressionMatch m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return std::make_pair(m.captured(1).toDouble(), m.captured(2).toDouble());
}

TEST(RandomGenEstimate, IterativeFitsReachTheLikelihoodMaximum) {
  const struct {
    int index;
    Values data;
    double a, b;
  } cases[] = {
      // digamma(a) - digamma(a + b) = mean ln x, digamma(b) - digamma(a + b) = mean ln(1 - x)
      {0, Values{0.12, 0.35, 0.51, 0.22, 0.68, 0.43, 0.29, 0.77, 0.18, 0.56}, 2.13520155995565657,
       3.04197040818485122},
      // ln a - digamma(a) = ln mean - mean ln x, b = mean / a
      {5, Values{0.42, 0.71, 0.33, 0.95, 0.58, 0.27, 0.66, 0.81, 0.49, 0.37}, 6.90287872991247439,
       0.0809807070168662641},
      // 1/b + mean ln x = sum x^b ln x / sum x^b, a = n / sum x^b
      {16, Values{1.2, 0.8, 2.1, 1.5, 0.6, 1.9, 1.1, 1.4, 0.9, 2.4}, 0.294829219132026829,
       2.71287982407776318},
  };
  for (const auto& c : cases) {
    const auto v = TwoValues(EstimateParameters(c.index, TData(c.data)));
    ASSERT_TRUE(v) << EstimateParameters(c.index, TData(c.data)).toStdString();
    // Four decimals shown; the fit's own tolerance may move the last one.
    EXPECT_NEAR(v->first, c.a, 1.5e-4) << c.index;
    EXPECT_NEAR(v->second, c.b, 1.5e-4) << c.index;
  }
}

// ---------------------------------------------------------------- models

TEST(FitModelRules, DegreeReplies) {
  const std::pair<const char*, int> cases[] = {
      {"3", 3}, {"0", 0}, {" 7", 7}, {"abc", 5}, {"", 5}, {"2.5", 5}, {"-2", 5}, {"-1", 5},
  };
  for (const auto& [reply, degree] : cases) EXPECT_EQ(PolyDegreeReply(reply), degree) << reply;
}

TEST(FitModelRules, FitTextOfEachModelOnExactData) {
  const TData x(Values{1, 2, 3, 4, 5});
  TVec y, coeffs, fitted;
  // Each fit below passes through every point, but the one of degree 0.
  const auto fit = [&](TFitModel model, int degree, auto f) {
    y.Size(x.V.Length(), false);
    for (int i = 0; i < x.V.Length(); ++i) y[i] = f(x.V[i]);
    FitModel(model, x, y, degree, coeffs, fitted);
    for (int i = 0; i < y.Length() && (degree > 0 || model != fmPolynomial); ++i)
      EXPECT_REL(fitted[i], y[i], 1e-9);
    return FitText(model, coeffs);
  };
  EXPECT_EQ(fit(fmLinear, 0, [](double t) { return 1 + 2 * t; }), "Y=2.00*X +1.00");
  EXPECT_EQ(fit(fmExponential, 0, [](double t) { return 2 * std::exp(0.5 * t); }),
            "Y=2.00*Exp[0.50*X]");
  EXPECT_EQ(fit(fmPower, 0, [](double t) { return 3 * t * t; }), "Y=3.00*X^[2.00]");
  EXPECT_EQ(fit(fmPolynomial, 2, [](double t) { return t * t + 2 * t + 3; }),
            "Y=1.00X^2+2.00X^1+3.00");
  // A negative coefficient keeps its "+" before the sign.
  EXPECT_EQ(fit(fmPolynomial, 2, [](double t) { return t * t - 2 * t + 3; }),
            "Y=1.00X^2+-2.00X^1+3.00");
  // Degree 0: "Y=" and the single coefficient, the mean.
  EXPECT_EQ(fit(fmPolynomial, 0, [](double t) { return t; }), "Y=3.00");
  EXPECT_EQ(coeffs.Length(), 1);
  EXPECT_EQ(fitted[4], coeffs[0]);
}

TEST(FitModelRules, FitTextNeverReadsBeyondTheCoefficients) {
  TVec none;
  for (TFitModel m : {fmExponential, fmLinear, fmPower, fmPolynomial})
    EXPECT_EQ(ErrorMessage([&] { FitText(m, none); }),
              "FitText: too few coefficients for the model");
  EXPECT_EQ(ErrorMessage([&] { FitText(fmLinear, TData({1})); }),
            "FitText: too few coefficients for the model");
  EXPECT_EQ(FitText(fmPolynomial, TData({4})), "Y=4.00");
}

TEST(FitModelRules, LogarithmicFitsWithoutAUsablePairSaySo) {
  const TData x({-1, -2, -3}), y({1, 2, 3}), negative({-1, 0, -3});
  TVec coeffs, fitted;
  coeffs.SetIt(false, {7, 8});
  // Before, the coefficients of the earlier fit stayed and were shown.
  EXPECT_EQ(ErrorMessage([&] { FitModel(fmPower, x, y, 0, coeffs, fitted); }),
            "No usable data: the power model needs pairs with x > 0 and y > 0");
  EXPECT_EQ(coeffs.Length(), 0);
  EXPECT_EQ(ErrorMessage([&] { FitModel(fmExponential, x, negative, 0, coeffs, fitted); }),
            "No usable data: the exponential model needs pairs with y > 0");
  // x may be negative for the exponential model.
  FitModel(fmExponential, x, y, 0, coeffs, fitted);
  EXPECT_EQ(coeffs.Length(), 2);
  // Empty data: the same for the logarithmic models, the routine's own
  // message for the others.
  TVec e;
  EXPECT_EQ(ErrorMessage([&] { FitModel(fmPower, e, e, 0, coeffs, fitted); }),
            "No usable data: the power model needs pairs with x > 0 and y > 0");
  EXPECT_EQ(ErrorMessage([&] { FitModel(fmPolynomial, e, e, 5, coeffs, fitted); }),
            "PolyFit : Rank deficient system (fewer than Degree + 1 distinct X with weight)");
  EXPECT_EQ(ErrorMessage([&] {
              FitModel(fmPower, x, TData({1, 2}), 0, coeffs, fitted);
            }),
            "X.Lenght <> Y.Length");
}

}  // namespace
}  // namespace orb

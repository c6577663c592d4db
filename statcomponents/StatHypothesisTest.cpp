/*
 * Registers the persisted properties of the hypothesis-test component and runs whichever test
 * HypothesisMethod selects. Significance, ConfLower, ConfUpper and Result are registered with
 * setters that ignore their value, so a stream can store them but never set them. Compute hands
 * the data vectors, Mean or Sigma, the hypothesis type and Alpha to one test routine. The routine
 * writes the significance, the result and a two-value interval, and Compute then copies that
 * interval into the two bounds.
 */
#include "components/persist/DataClasses.h"
#include "numeric/MathCore.h"
#include "statcomponents/StatTools.h"

namespace orb {

TQrmHypothesisTest::TQrmHypothesisTest(QObject* AOwner) : TQrmStatComponent(AOwner) {}

const TClassInfo& TQrmHypothesisTest::StaticClassInfo() {
  using C = TQrmHypothesisTest;
  static const TClassInfo info =
      TClassBuilder<C, TQrmComponent>("TQrmHypothesisTest", TQrmComponent::StaticClassInfo())
          .Boolean("Dirty", &C::Dirty, &C::SetDirty)
          .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
          .Default(C::kDefaultAutoUpdate)
          .Enumeration("HypothesisType", &C::HypothesisType, &C::SetHypothesisType,
                       THypothesisTypeNames)
          .Default(C::kDefaultHypothesisType)
          .Enumeration("HypothesisMethod", &C::HypothesisMethod, &C::SetHypothesisMethod,
                       THypothesisMethodNames)
          .Default(C::kDefaultHypothesisMethod)
          .Float("Alpha", &C::Alpha, &C::SetAlpha)
          .Float("Mean", &C::Mean, &C::SetMean)
          .Float("Sigma", &C::Sigma, &C::SetSigma)
          .Object(
              "DataVec1", [](C& c) -> TVec& { return c.DataVec1(); }, VecClassInfo())
          .Object(
              "DataVec2", [](C& c) -> TVec& { return c.DataVec2(); }, VecClassInfo())
          .Float("Significance", &C::Significance, [](C&, double) {})
          .Float("ConfLower", &C::ConfLower, [](C&, double) {})
          .Float("ConfUpper", &C::ConfUpper, [](C&, double) {})
          .Enumeration(
              "Result", &C::Result, [](C&, THypothesisResult) {}, THypothesisResultNames)
          .EditorClass("THypothesisTestEditor")
          .Build();
  return info;
}

void TQrmHypothesisTest::Compute() {
  // Both bounds start as NaN, so a method value that matches none of the cases below leaves
  // ConfLower and ConfUpper NaN, while Significance and Result keep their earlier values.
  TConfInt interval = {NaN, NaN};
  const TVec& d1 = dataVec1_;
  const TVec& d2 = dataVec2_;
  const THypothesisType type = hypothesisType_;
  // One-sample methods use d1 with mean_, and paired or two-sample methods use d1 and d2. Note
  // that SignTest takes the significance before the result, while every other routine takes the
  // result first.
  switch (hypothesisMethod_) {
    case hmSignTest:
      SignTest(d1, mean_, significance_, interval, result_, type, alpha_);
      break;
    case hmSignTestPaired:
      SignTest(d1, d2, significance_, interval, result_, type, alpha_);
      break;
    case hmWilcoxonSign:
      WilcoxonSign(d1, mean_, result_, significance_, interval, type, alpha_);
      break;
    case hmWilcoxonSignPaired:
      WilcoxonSign(d1, d2, result_, significance_, interval, type, alpha_);
      break;
    case hmZTest:
      ZTest(d1, mean_, sigma_, result_, significance_, interval, type, alpha_);
      break;
    case hmTTest1:
      tTest(d1, mean_, result_, significance_, interval, type, alpha_);
      break;
    case hmTTest2Pooled:
      // The flag is the only difference between the two two-sample t-tests: false for the pooled
      // case, true for the paired one.
      tTest(d1, d2, result_, significance_, interval, false, type, alpha_);
      break;
    case hmTTest2Paired:
      tTest(d1, d2, result_, significance_, interval, true, type, alpha_);
      break;
    case hmChiSquareTest:
      // The chi-square test is given sigma_, not mean_, as its hypothesised value.
      ChiSquareTest(d1, sigma_, result_, significance_, interval, type, alpha_);
      break;
    case hmFTest:
      FTest(d1, d2, result_, significance_, interval, type, alpha_);
      break;
  }
  // Element 0 of the interval is the lower bound and element 1 the upper.
  confLower_ = interval[0];
  confUpper_ = interval[1];
}

}  // namespace orb

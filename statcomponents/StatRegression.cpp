/*
 * Holds regression results and defines three regression components. TRegStatsClass copies a
 * TRegStats into named fields. TRegResultClass turns coefficients already stored in it into fitted
 * values, residuals, standard deviations and t-based confidence intervals. Each Compute works on
 * local or cached temporaries and copies them into members only after the numeric routine returns,
 * so a routine that raises leaves the previous results in place. The CheckLoaded methods refuse a
 * stream whose settings would make a recalculating load too costly.
 */
#include <cstdint>
#include <limits>
#include <string>

#include "components/persist/DataClasses.h"
#include "numeric/MathCore.h"
#include "numeric/Probabilities.h"
#include "statcomponents/StatTools.h"

namespace orb {

// ------------------------------------------------------------ result holders

void TRegStatsClass::SetStats(const TRegStats& Stats) {
  // Field names differ between the two structs: Significance becomes Signif, and F becomes FStat.
  ResidualVar = Stats.ResidualVar;
  Signif = Stats.Significance;
  AdjustedR2 = Stats.AdjustedR2;
  R2 = Stats.R2;
  FStat = Stats.F;
}

// Uses the RegressTest overload that yields statistics only, without residuals or standard
// deviations.
void TRegStatsClass::CalculateRegStats(const TVec& Y, const TVec& YCalc, TQrm& A, bool Constant,
                                       const TVec* Weights) {
  TRegStats s{};
  RegressTest(Y, YCalc, &A, s, Constant, Weights);
  SetStats(s);
}

TRegResultClass::TRegResultClass() = default;

double TRegResultClass::TVal(const TVec& Y, const TQrm& A, double Alpha) {
  // Two-sided critical value with n - p degrees of freedom. Example: Y of length 20, A with 3
  // columns and Alpha 0.05 give StudentCDFInv(0.975, 17).
  return StudentCDFInv(1 - Alpha / 2, Y.Length() - A.Cols());
}

TRegStats TRegResultClass::Calculate(const TVec& Y, TQrm& A, bool Constant, const TVec* Weights,
                                     double Alpha) {
  TRegStats s{};
  // b_ is not written here. The caller must have filled B() first, as TQrmMulLinReg::Compute does,
  // or the intervals are built around stale coefficients.
  RegressTest(Y, yCalc_, &A, s, residuals_, bStdDev_, Constant, Weights);
  // work_ holds each coefficient's margin, its standard deviation times the critical value.
  work_.Copy(bStdDev_).Scale(TVal(Y, A, Alpha));
  confInt_.Size(A.Cols(), 2, false);
  CachedVec bound;
  confInt_.SetCol(bound->Add(b_, work_), 1);
  // Column 1 is the upper bound and column 0 the lower. Example: b = 2, standard deviation 0.5 and
  // t = 2.1 give the row [0.95, 3.05].
  confInt_.SetCol(bound->Sub(b_, work_), 0);
  return s;
}

void TRegResultClass::CalculateRegResults(const TVec& Y, TQrm& A, bool Constant,
                                          const TVec* Weights, double Alpha) {
  // Computes the statistics as well, but discards them.
  Calculate(Y, A, Constant, Weights, Alpha);
}

void TRegResultClass::CalculateRegResults(const TVec& Y, TQrm& A, TRegStatsClass* Stats,
                                          bool Constant, const TVec* Weights, double Alpha) {
  // A null Stats returns before anything is computed, leaving every result in this holder
  // unchanged.
  if (Stats == nullptr) return;
  Stats->SetStats(Calculate(Y, A, Constant, Weights, Alpha));
}

void TRegResultClass::CopyAll(const TRegResultClass& Source) {
  // work_ is scratch and is not copied.
  b_.Copy(Source.b_);
  bStdDev_.Copy(Source.bStdDev_);
  confInt_.Copy(Source.confInt_);
  residuals_.Copy(Source.residuals_);
  yCalc_.Copy(Source.yCalc_);
}

// ------------------------------------------------------ non-linear regression

TQrmNonLinReg::TQrmNonLinReg(QObject* AOwner) : TQrmStatComponent(AOwner) {}

const TClassInfo& TQrmNonLinReg::StaticClassInfo() {
  using C = TQrmNonLinReg;
  static const TClassInfo info =
      TClassBuilder<C, TQrmComponent>("TQrmNonLinReg", TQrmComponent::StaticClassInfo())
          .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
          .Default(C::kDefaultAutoUpdate)
          .Object(
              "B", [](C& c) -> TVec& { return c.B(); }, VecClassInfo())
          .Object(
              "X", [](C& c) -> TVec& { return c.X(); }, VecClassInfo())
          .Object(
              "Y", [](C& c) -> TVec& { return c.Y(); }, VecClassInfo())
          .Object(
              "Weights", [](C& c) -> TVec& { return c.Weights(); }, VecClassInfo())
          .Boolean("Dirty", &C::Dirty, &C::SetDirty)
          .Enumeration("OptMethod", &C::OptMethod, &C::SetOptMethod, TOptMethodNames)
          .Default(C::kDefaultOptMethod)
          .Integer("MaxIteration", &C::MaxIteration, &C::SetMaxIteration)
          .Default(C::kDefaultMaxIteration)
          .Float("Tolerance", &C::Tolerance, &C::SetTolerance)
          .Float("GradTolerance", &C::GradTolerance, &C::SetGradTolerance)
          .Boolean("UseWeights", &C::UseWeights, &C::SetUseWeights)
          .Default(C::kDefaultUseWeights)
          .Boolean("SoftSearch", &C::SoftSearch, &C::SetSoftSearch)
          .Default(C::kDefaultSoftSearch)
          .Build();
  return info;
}

void TQrmNonLinReg::Compute() {
  // Without a regression function nothing is computed and every earlier result stays.
  if (!regressFunction_) return;
  CachedVec b;
  CachedVec yCalc;
  // The fit starts from the current B and works on a copy, and the stop reason is passed in and
  // out by value, so members change only after NLinRegress returns.
  b->Copy(b_);
  TOptStopReason reason = stopReason_;
  const int iterations = NLinRegress(x_, y_, regressFunction_, deriveProcedure_, *b, optMethod_,
                                     reason, useWeights_ ? &weights_ : nullptr, yCalc.get(),
                                     softSearch_, maxIteration_, tolerance_, gradTolerance_);
  b_.Copy(*b);
  yCalc_.Copy(*yCalc);
  iterations_ = iterations;
  stopReason_ = reason;
}

namespace {

[[noreturn]] void RefuseLoad(const std::string& Class, const std::string& What) {
  // Raised from CheckLoaded, so the component refuses the load and never starts the expensive
  // recalculation.
  ERaise(Class + ": the settings read ask for " + What +
         "; a load that recalculates (AutoUpdate) computes no more");
}

void CheckLoadedIterations(const std::string& Class, int MaxIteration) {
  // Only an iteration limit above kMaxLoadIterations is refused; the limit itself is allowed.
  if (MaxIteration > kMaxLoadIterations)
    RefuseLoad(Class, std::to_string(MaxIteration) + " iterations, above " +
                          std::to_string(kMaxLoadIterations));
}

}  // namespace

void TQrmNonLinReg::CheckLoaded() {
  // Applies only when the load would recalculate and a function is set; otherwise any settings
  // load.
  if (!RecalcsOnLoad() || !regressFunction_) return;
  CheckLoadedIterations(ClassName(), maxIteration_);
  // 64-bit counts keep (m + n) * n from overflowing. Example: 3 parameters and 1000 observations
  // give 1003 * 3 = 3009 values.
  const std::int64_t n = b_.Length(), m = x_.Length();
  if (n > m)
    RefuseLoad(ClassName(), "a fit of " + std::to_string(n) + " parameters to " +
                                std::to_string(m) + " observations");
  if ((m + n) * n > kMaxLoadFitValues)
    RefuseLoad(ClassName(), "a fit of " + std::to_string(n) + " parameters to " +
                                std::to_string(m) + " observations, whose work matrices pass " +
                                std::to_string(kMaxLoadFitValues) + " values");
}

// -------------------------------------------------- multiple linear regression

TQrmMulLinReg::TQrmMulLinReg(QObject* AOwner) : TQrmStatComponent(AOwner) {}

const TClassInfo& TQrmMulLinReg::StaticClassInfo() {
  using C = TQrmMulLinReg;
  static const TClassInfo info =
      TClassBuilder<C, TQrmComponent>("TQrmMulLinReg", TQrmComponent::StaticClassInfo())
          .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
          .Default(C::kDefaultAutoUpdate)
          .Boolean("Dirty", &C::Dirty, &C::SetDirty)
          .Float("Alpha", &C::Alpha, &C::SetAlpha)
          .Object(
              "A", [](C& c) -> TQrm& { return c.A(); }, QrmClassInfo())
          .Object(
              "Y", [](C& c) -> TVec& { return c.Y(); }, VecClassInfo())
          .Object(
              "Weights", [](C& c) -> TVec& { return c.Weights(); }, VecClassInfo())
          .Boolean("Constant", &C::Constant, &C::SetConstant)
          .Default(C::kDefaultConstant)
          .Boolean("UseWeights", &C::UseWeights, &C::SetUseWeights)
          .Default(C::kDefaultUseWeights)
          .EditorClass("TMulLinRegressEditor")
          .Build();
  return info;
}

void TQrmMulLinReg::SetAlpha(double Value) {
  // The comparison is negated rather than written with !=, so a NaN value, which equals nothing,
  // always counts as a change.
  NoteChange(!(alpha_ == Value));
  alpha_ = Value;
}

bool TQrmMulLinReg::ValidSystem() const {
  // Example: A of 10 x 3 with Y of length 10 is valid. With UseWeights on, the weights must also
  // have length 10.
  return a_.Rows() > 0 && a_.Cols() > 0 && a_.Rows() == y_.Length() &&
         (!useWeights_ || weights_.Length() == y_.Length());
}

void TQrmMulLinReg::Compute() {
  TRegResultClass result;
  TRegStatsClass stats;
  if (useWeights_)
    MulLinRegress(y_, a_, result.B(), &weights_, constant_, &result.YCalc(), &v_);
  else
    MulLinRegress(y_, a_, result.B(), constant_, &result.YCalc(), &v_);
  result.CalculateRegResults(y_, v_, &stats, constant_, useWeights_ ? &weights_ : nullptr, alpha_);
  // Both results are built in locals and copied only once every step has succeeded.
  regressResult_.CopyAll(result);
  regressStatistics_ = stats;
}

// -------------------------------------------------------- logistic regression

TQrmLogistReg::TQrmLogistReg(QObject* AOwner) : TQrmStatComponent(AOwner) {}

const TClassInfo& TQrmLogistReg::StaticClassInfo() {
  using C = TQrmLogistReg;
  static const TClassInfo info =
      TClassBuilder<C, TQrmComponent>("TQrmLogistReg", TQrmComponent::StaticClassInfo())
          .Float("Alpha", &C::Alpha, &C::SetAlpha)
          .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
          .Default(C::kDefaultAutoUpdate)
          .Boolean("Dirty", &C::Dirty, &C::SetDirty)
          .Boolean("AutoInitEstimates", &C::AutoInitEstimates, &C::SetAutoInitEstimates)
          .Default(C::kDefaultAutoInitEstimates)
          .Integer("MaxIteration", &C::MaxIteration, &C::SetMaxIteration)
          .Default(C::kDefaultMaxIteration)
          .Float("Tolerance", &C::Tolerance, &C::SetTolerance)
          .Object(
              "Y", [](C& c) -> TVec& { return c.Y(); }, VecClassInfo())
          .Object(
              "B", [](C& c) -> TVec& { return c.B(); }, VecClassInfo())
          .Object(
              "Theta", [](C& c) -> TVec& { return c.Theta(); }, VecClassInfo())
          .Object(
              "A", [](C& c) -> TQrm& { return c.A(); }, QrmClassInfo())
          .Build();
  return info;
}

void TQrmLogistReg::CheckLoaded() {
  // Only the iteration limit is checked, and only for a load that recalculates.
  if (RecalcsOnLoad()) CheckLoadedIterations(ClassName(), maxIteration_);
}

void TQrmLogistReg::Compute() {
  CachedVec b;
  CachedVec theta;
  CachedVec stdDev;
  // The fit starts from the current B and Theta, working on copies. The members, fMin and the stop
  // reason are updated only after LogisticRegress returns.
  b->Copy(b_);
  theta->Copy(theta_);
  double fMin = fMin_;
  TOptStopReason reason = stopReason_;
  const int iterations = LogisticRegress(y_, a_, *b, *theta, *stdDev, fMin, reason, maxIteration_,
                                         tolerance_, autoInitEstimates_);
  b_.Copy(*b);
  theta_.Copy(*theta);
  bStdDev_.Copy(*stdDev);
  fMin_ = fMin;
  iterations_ = iterations;
  stopReason_ = reason;
}

}  // namespace orb

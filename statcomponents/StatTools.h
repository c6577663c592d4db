// The statistics components: non-visual wrappers of the statistics routines
// whose inputs are properties and whose results come from Recalc, explicitly
// or as soon as an input changes (AutoUpdate). Every component shares the
// life cycle of TQrmStatComponent and streams its published properties
// through its reflection table (settings files, Assign).
//
// The components need no widget: the ANOVA table goes to any TCellGrid.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "components/QrmBaseComp.h"
#include "numeric/CellGrid.h"
#include "numeric/MathCore.h"
#include "numeric/Optimization.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"
#include "statistics/Regress.h"
#include "statistics/Statistics.h"

namespace orb {

// The test that TQrmHypothesisTest runs.
enum THypothesisMethod : int {
  hmSignTest,
  hmSignTestPaired,
  hmWilcoxonSign,
  hmWilcoxonSignPaired,
  hmZTest,
  hmTTest1,
  hmTTest2Pooled,
  hmTTest2Paired,
  hmChiSquareTest,
  hmFTest
};
inline constexpr std::array<std::string_view, 10> THypothesisMethodNames = {
    "hmSignTest", "hmSignTestPaired", "hmWilcoxonSign", "hmWilcoxonSignPaired", "hmZTest",
    "hmTTest1",   "hmTTest2Pooled",   "hmTTest2Paired", "hmChiSquareTest",      "hmFTest"};
static_assert(THypothesisMethodNames.size() == hmFTest + 1 &&
                  !THypothesisMethodNames.back().empty(),
              "THypothesisMethodNames: one entry for every THypothesisMethod");
// What an editor's method list shows for each method, in ordinal order. The
// signed-rank tests keep their established (if inexact) caption.
inline constexpr std::array<std::string_view, 10> THypothesisMethodCaptions = {
    "Sign test (one-sample)",
    "Sign test (two-sample paired)",
    "Wilcoxon rank sum test (one-sample)",
    "Wilcoxon rank sum test (two-sample paired)",
    "Z test (one-sample)",
    "t Test (one-sample)",
    "t Test (two-sample pooled)",
    "t Test (two-sample paired)",
    "Chi Squared Test",
    "F Test"};
static_assert(THypothesisMethodCaptions.size() == hmFTest + 1 &&
                  !THypothesisMethodCaptions.back().empty(),
              "THypothesisMethodCaptions: one entry for every THypothesisMethod");
// Whether the method reads DataVec2.
constexpr bool IsTwoSampleMethod(THypothesisMethod Method) {
  return Method == hmSignTestPaired || Method == hmWilcoxonSignPaired || Method == hmTTest2Pooled ||
         Method == hmTTest2Paired || Method == hmFTest;
}

// What TQrmPCA.Data holds.
enum TPCADataFormat : int {
  DataFormatRaw,     // observations, one variable per column
  DataFormatCorrCov  // a correlation or covariance matrix
};
inline constexpr std::array<std::string_view, 2> TPCADataFormatNames = {"DataFormatRaw",
                                                                        "DataFormatCorrCov"};
static_assert(TPCADataFormatNames.size() == DataFormatCorrCov + 1 &&
                  !TPCADataFormatNames.back().empty(),
              "TPCADataFormatNames: one entry for every TPCADataFormat");

// The argument of a data setter: a vector or matrix given by reference or by
// pointer. The setter refuses a null pointer before it reads anything.
template <class D>
class TDataArg {
 public:
  TDataArg(const D& Value) : value_(&Value) {}
  TDataArg(const D* Value) : value_(Value) {}
  const D* Get() const { return value_; }

 private:
  const D* value_;
};

// The life cycle that every statistics component shares.
//
// - Scalar inputs: Dirty := Dirty or (the value changed), ordered comparison
//   (NaN differs from everything); store; Recalc when it changed, AutoUpdate
//   is on and the component is not loading. Dirty only ever clears in
//   Recalc (or through SetDirty), so a change is never forgotten by setting
//   an input back to its old value before the results were recalculated.
// - Data inputs (TVec, TQrm): the component owns its objects and copies the
//   argument into them (Assign); Dirty := Dirty or (the argument is not the
//   component's own object); no Recalc, whatever AutoUpdate says.
// - AutoUpdate: store; switching it on (or on again) outside loading runs
//   Recalc.
// - Loading from a stream never recalculates in the setters; Loaded runs
//   Recalc once when AutoUpdate is on, and otherwise sets Dirty, since the
//   results (never read from a stream) do not belong to the inputs read.
// - Recalc computes and then clears Dirty. When the computation raises,
//   Dirty stays as it was and the exception reaches the caller.
//
// Results read back from a stream are discarded (their setters in the
// reflection tables do nothing).
// The most that loading a settings stream makes a regression component
// compute when the load recalculates: a stream is untrusted input, and a few
// hundred bytes could otherwise ask for hours of iterations or gigabytes of
// work matrices. Stored settings within these bounds load as they always did.
inline constexpr int kMaxLoadIterations = 100000;
// Values of the work matrices of a fit, 512 MiB of doubles.
inline constexpr std::int64_t kMaxLoadFitValues = std::int64_t(1) << 26;

class TQrmStatComponent : public TQrmComponent {
  Q_OBJECT

 public:
  // The declared defaults of the published properties start the members as
  // well, so that a new object writes none of them to a stream.
  static constexpr bool kDefaultAutoUpdate = false;

  bool AutoUpdate() const { return autoUpdate_; }
  virtual void SetAutoUpdate(bool Value);
  bool Dirty() const { return dirty_; }
  void SetDirty(bool Value) { dirty_ = Value; }
  // Whether the results held come from a computation that finished (for
  // some inputs, see Dirty); False until the first Recalc, and after one
  // that raised, whose results are partly written.
  bool Computed() const { return computed_; }

  void Recalc();

  // Assign without the recalculation that Loaded runs under AutoUpdate:
  // Source's inputs and switches are copied and Dirty is set, since the
  // results held belong to other inputs. An editor takes its backup and
  // gives it back this way, so neither can fail on a computation.
  void AssignInputs(const TQrmComponent* Source);

 protected:
  explicit TQrmStatComponent(QObject* AOwner) : TQrmComponent(AOwner) {}

  // The computation of Recalc, from the current inputs.
  virtual void Compute() = 0;
  void Loaded() override;
  // Whether Loaded is going to recalculate.
  bool RecalcsOnLoad() const { return autoUpdate_ && !quietLoad_; }

  // Dirty := Dirty or Changed.
  void NoteChange(bool Changed) { dirty_ = dirty_ || Changed; }
  // The scalar rule; returns whether the value changed.
  template <class V>
  bool StoreScalar(V& Field, V Value) {
    const bool changed = !(Field == Value);
    NoteChange(changed);
    Field = Value;
    if (changed && autoUpdate_ && !IsLoading()) Recalc();
    return changed;
  }
  // The data rule. Raises "<class>: <Property> = nil" for a null argument.
  void StoreData(TVec& Own, TDataArg<TVec> Value, const char* Property);
  void StoreData(TQrm& Own, TDataArg<TQrm> Value, const char* Property);
  // The AutoUpdate flag alone, for a setter that deviates.
  void StoreAutoUpdate(bool Value) { autoUpdate_ = Value; }

 private:
  template <class D>
  void StoreDataImpl(D& Own, const D* Value, const char* Property);

  bool autoUpdate_ = kDefaultAutoUpdate;
  bool dirty_ = false;
  bool computed_ = false;
  bool quietLoad_ = false;
};

// ---------------------------------------------------------------------------

// One- and two-sample hypothesis tests on DataVec1 (and DataVec2).
class TQrmHypothesisTest : public TQrmStatComponent {
  Q_OBJECT

 public:
  explicit TQrmHypothesisTest(QObject* AOwner = nullptr);

  static constexpr THypothesisType kDefaultHypothesisType = htTwoTailed;
  static constexpr THypothesisMethod kDefaultHypothesisMethod = hmZTest;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  THypothesisType HypothesisType() const { return hypothesisType_; }
  void SetHypothesisType(THypothesisType Value) { StoreScalar(hypothesisType_, Value); }
  THypothesisMethod HypothesisMethod() const { return hypothesisMethod_; }
  void SetHypothesisMethod(THypothesisMethod Value) { StoreScalar(hypothesisMethod_, Value); }
  double Alpha() const { return alpha_; }
  void SetAlpha(double Value) { StoreScalar(alpha_, Value); }
  // The median of the sign and signed-rank tests, the mean of the others.
  double Mean() const { return mean_; }
  void SetMean(double Value) { StoreScalar(mean_, Value); }
  // The z test's standard deviation and the chi-square test's comparison value.
  double Sigma() const { return sigma_; }
  void SetSigma(double Value) { StoreScalar(sigma_, Value); }

  TVec& DataVec1() { return dataVec1_; }
  const TVec& DataVec1() const { return dataVec1_; }
  void SetDataVec1(TDataArg<TVec> Value) { StoreData(dataVec1_, Value, "DataVec1"); }
  TVec& DataVec2() { return dataVec2_; }
  const TVec& DataVec2() const { return dataVec2_; }
  void SetDataVec2(TDataArg<TVec> Value) { StoreData(dataVec2_, Value, "DataVec2"); }

  double Significance() const { return significance_; }
  double ConfLower() const { return confLower_; }
  double ConfUpper() const { return confUpper_; }
  THypothesisResult Result() const { return result_; }

 protected:
  // The interval starts as [NaN, NaN] at every run, so a test that does not
  // write it (the sign tests, the signed-rank test given an invalid Alpha)
  // leaves NaN there, never an undefined value or the previous interval.
  void Compute() override;

 private:
  THypothesisType hypothesisType_ = kDefaultHypothesisType;
  THypothesisMethod hypothesisMethod_ = kDefaultHypothesisMethod;
  double alpha_ = 0.05;
  double mean_ = 0;
  double sigma_ = 0;
  TVec dataVec1_;
  TVec dataVec2_;
  double significance_ = 0;
  double confLower_ = NaN;
  double confUpper_ = NaN;
  THypothesisResult result_ = hrNan;
};

// ---------------------------------------------------------------------------

// The five statistics of TRegStats, in this object's own order.
class TRegStatsClass {
 public:
  double ResidualVar = 0;
  double Signif = 0;
  double AdjustedR2 = 0;
  double R2 = 0;
  double FStat = 0;

  // RegressTest (the short form) of the fit; it scales A, the unscaled
  // variance-covariance matrix, in place by the residual variance.
  void CalculateRegStats(const TVec& Y, const TVec& YCalc, TQrm& A, bool Constant,
                         const TVec* Weights);
  // The fields := the record's entries.
  void SetStats(const TRegStats& Stats);
};

// Coefficients with their standard deviations and confidence intervals,
// fitted values and residuals of a linear fit.
class TRegResultClass {
 public:
  TRegResultClass();

  TVec& B() { return b_; }
  const TVec& B() const { return b_; }
  void SetB(const TVec& Value) { b_.Assign(Value); }
  TVec& BStdDev() { return bStdDev_; }
  const TVec& BStdDev() const { return bStdDev_; }
  // B.Length x 2: column 0 the lower, column 1 the upper bounds.
  TQrm& ConfInt() { return confInt_; }
  const TQrm& ConfInt() const { return confInt_; }
  TVec& Residuals() { return residuals_; }
  const TVec& Residuals() const { return residuals_; }
  TVec& YCalc() { return yCalc_; }
  const TVec& YCalc() const { return yCalc_; }

  // Copies the coefficients only.
  void Assign(const TRegResultClass& Source) { SetB(Source.B()); }

  // The two-sided Student quantile for the coefficients' intervals:
  // StudentCDFInv(1 - Alpha/2, Y.Length - A.Cols).
  static double TVal(const TVec& Y, const TQrm& A, double Alpha);

  // From the fitted B and YCalc, and A = the unscaled variance-covariance
  // matrix of the fit (scaled in place): Residuals, BStdDev and
  // ConfInt = B -+ TVal·BStdDev. The statistics are computed and dropped.
  void CalculateRegResults(const TVec& Y, TQrm& A, bool Constant, const TVec* Weights,
                           double Alpha);
  // The same with the statistics copied into Stats; a null Stats does nothing.
  void CalculateRegResults(const TVec& Y, TQrm& A, TRegStatsClass* Stats, bool Constant,
                           const TVec* Weights, double Alpha);

 private:
  friend class TQrmMulLinReg;
  TRegStats Calculate(const TVec& Y, TQrm& A, bool Constant, const TVec* Weights, double Alpha);
  // Every object := Source's, for a result computed aside.
  void CopyAll(const TRegResultClass& Source);

  TVec b_;
  TVec work_;
  TVec bStdDev_;
  TQrm confInt_;
  TVec residuals_;
  TVec yCalc_;
};

// Non-linear least squares of y = RegressFunction(B, x).
class TQrmNonLinReg : public TQrmStatComponent {
  Q_OBJECT

 public:
  explicit TQrmNonLinReg(QObject* AOwner = nullptr);

  static constexpr TOptMethod kDefaultOptMethod = optMarquardt;
  static constexpr int kDefaultMaxIteration = 500;
  static constexpr bool kDefaultUseWeights = false;
  static constexpr bool kDefaultSoftSearch = true;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Start values in, fitted parameters out.
  TVec& B() { return b_; }
  const TVec& B() const { return b_; }
  void SetB(TDataArg<TVec> Value) { StoreData(b_, Value, "B"); }
  TVec& X() { return x_; }
  const TVec& X() const { return x_; }
  void SetX(TDataArg<TVec> Value) { StoreData(x_, Value, "X"); }
  TVec& Y() { return y_; }
  const TVec& Y() const { return y_; }
  void SetY(TDataArg<TVec> Value) { StoreData(y_, Value, "Y"); }
  TVec& Weights() { return weights_; }
  const TVec& Weights() const { return weights_; }
  void SetWeights(TDataArg<TVec> Value) { StoreData(weights_, Value, "Weights"); }

  TOptMethod OptMethod() const { return optMethod_; }
  void SetOptMethod(TOptMethod Value) { StoreScalar(optMethod_, Value); }
  int MaxIteration() const { return maxIteration_; }
  void SetMaxIteration(int Value) { StoreScalar(maxIteration_, Value); }
  double Tolerance() const { return tolerance_; }
  void SetTolerance(double Value) { StoreScalar(tolerance_, Value); }
  double GradTolerance() const { return gradTolerance_; }
  void SetGradTolerance(double Value) { StoreScalar(gradTolerance_, Value); }
  bool UseWeights() const { return useWeights_; }
  void SetUseWeights(bool Value) { StoreScalar(useWeights_, Value); }
  // Stored only: no Dirty, no Recalc.
  bool SoftSearch() const { return softSearch_; }
  void SetSoftSearch(bool Value) { softSearch_ = Value; }
  const TRegressFunction& RegressFunction() const { return regressFunction_; }
  void SetRegressFunction(TRegressFunction Value) { regressFunction_ = std::move(Value); }
  // Empty: numerical derivatives.
  const TDeriveProcedure& DeriveProcedure() const { return deriveProcedure_; }
  void SetDeriveProcedure(TDeriveProcedure Value) { deriveProcedure_ = std::move(Value); }

  TVec& YCalc() { return yCalc_; }
  const TVec& YCalc() const { return yCalc_; }
  int Iterations() const { return iterations_; }
  TOptStopReason StopReason() const { return stopReason_; }

 protected:
  // Without a RegressFunction nothing is computed. The fit runs on copies
  // and is taken over when it succeeds, so B, YCalc, Iterations and
  // StopReason always belong to the last successful fit.
  void Compute() override;
  // A load that recalculates (AutoUpdate on, a RegressFunction set) refuses
  // settings that ask more than a load computes: MaxIteration above
  // kMaxLoadIterations, more parameters (B.Length) than observations
  // (X.Length), or a fit whose Jacobian and Hessian, (observations +
  // parameters) x parameters, pass kMaxLoadFitValues. Settings set in code
  // and loads without AutoUpdate are not bounded.
  void CheckLoaded() override;

 private:
  TVec b_;
  TVec x_;
  TVec y_;
  TVec weights_;
  TOptMethod optMethod_ = kDefaultOptMethod;
  int maxIteration_ = kDefaultMaxIteration;
  double tolerance_ = 1e-8;
  double gradTolerance_ = std::numeric_limits<double>::epsilon();
  bool useWeights_ = kDefaultUseWeights;
  bool softSearch_ = kDefaultSoftSearch;
  TRegressFunction regressFunction_;
  TDeriveProcedure deriveProcedure_;
  TVec yCalc_;
  int iterations_ = 0;
  TOptStopReason stopReason_ = srFailedToConverge;
};

// Multiple linear regression Y = A·B (+ constant) with statistics.
class TQrmMulLinReg : public TQrmStatComponent {
  Q_OBJECT

 public:
  explicit TQrmMulLinReg(QObject* AOwner = nullptr);

  static constexpr bool kDefaultConstant = true;
  static constexpr bool kDefaultUseWeights = false;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // The confidence level of the intervals; marks the results stale but never
  // recalculates.
  double Alpha() const { return alpha_; }
  void SetAlpha(double Value);
  // One column per independent variable, one row per observation.
  TQrm& A() { return a_; }
  const TQrm& A() const { return a_; }
  void SetA(TDataArg<TQrm> Value) { StoreData(a_, Value, "A"); }
  TVec& Y() { return y_; }
  const TVec& Y() const { return y_; }
  void SetY(TDataArg<TVec> Value) { StoreData(y_, Value, "Y"); }
  TVec& Weights() { return weights_; }
  const TVec& Weights() const { return weights_; }
  void SetWeights(TDataArg<TVec> Value) { StoreData(weights_, Value, "Weights"); }
  bool Constant() const { return constant_; }
  void SetConstant(bool Value) { StoreScalar(constant_, Value); }
  bool UseWeights() const { return useWeights_; }
  void SetUseWeights(bool Value) { StoreScalar(useWeights_, Value); }

  TRegResultClass& RegressResult() { return regressResult_; }
  const TRegResultClass& RegressResult() const { return regressResult_; }
  TRegStatsClass& RegressStatistics() { return regressStatistics_; }
  const TRegStatsClass& RegressStatistics() const { return regressStatistics_; }

  // Whether A and Y (and Weights, when used) have matching, non-empty shapes.
  // Recalc does not ask; callers do.
  bool ValidSystem() const;

 protected:
  // MulLinRegress, then CalculateRegResults, computed aside and taken over
  // when both succeed.
  void Compute() override;

 private:
  double alpha_ = 0.05;
  TQrm a_;
  TVec y_;
  TVec weights_;
  bool constant_ = kDefaultConstant;
  bool useWeights_ = kDefaultUseWeights;
  TRegResultClass regressResult_;
  TRegStatsClass regressStatistics_;
  TQrm v_;  // the variance-covariance matrix of the last fit
};

// Ordinal logistic regression (proportional odds).
class TQrmLogistReg : public TQrmStatComponent {
  Q_OBJECT

 public:
  explicit TQrmLogistReg(QObject* AOwner = nullptr);

  static constexpr bool kDefaultAutoInitEstimates = true;
  static constexpr int kDefaultMaxIteration = 100;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Not used by the computation.
  double Alpha() const { return alpha_; }
  void SetAlpha(double Value) { StoreScalar(alpha_, Value); }
  // Stores only: switching it on does not recalculate (Loaded still does).
  void SetAutoUpdate(bool Value) override { StoreAutoUpdate(Value); }
  bool AutoInitEstimates() const { return autoInitEstimates_; }
  void SetAutoInitEstimates(bool Value) { StoreScalar(autoInitEstimates_, Value); }
  int MaxIteration() const { return maxIteration_; }
  void SetMaxIteration(int Value) { StoreScalar(maxIteration_, Value); }
  double Tolerance() const { return tolerance_; }
  void SetTolerance(double Value) { StoreScalar(tolerance_, Value); }
  // The ordinal response: category numbers.
  TVec& Y() { return y_; }
  const TVec& Y() const { return y_; }
  void SetY(TDataArg<TVec> Value) { StoreData(y_, Value, "Y"); }
  // Coefficients and thresholds: start values in (without AutoInitEstimates),
  // estimates out.
  TVec& B() { return b_; }
  const TVec& B() const { return b_; }
  void SetB(TDataArg<TVec> Value) { StoreData(b_, Value, "B"); }
  TVec& Theta() { return theta_; }
  const TVec& Theta() const { return theta_; }
  void SetTheta(TDataArg<TVec> Value) { StoreData(theta_, Value, "Theta"); }
  TQrm& A() { return a_; }
  const TQrm& A() const { return a_; }
  void SetA(TDataArg<TQrm> Value) { StoreData(a_, Value, "A"); }

  // The standard deviations of the Theta entries followed by those of B.
  TVec& BStdDev() { return bStdDev_; }
  const TVec& BStdDev() const { return bStdDev_; }
  // The objective at the minimum: -2 ln L.
  double FMin() const { return fMin_; }
  int Iterations() const { return iterations_; }
  TOptStopReason StopReason() const { return stopReason_; }

 protected:
  // The fit runs on copies and is taken over when it succeeds. Without
  // AutoInitEstimates, Theta and B of the wrong length raise before anything
  // is read past them.
  void Compute() override;
  // A load that recalculates refuses a MaxIteration above kMaxLoadIterations.
  void CheckLoaded() override;

 private:
  double alpha_ = 0;
  bool autoInitEstimates_ = kDefaultAutoInitEstimates;
  int maxIteration_ = kDefaultMaxIteration;
  double tolerance_ = 1.4901161194e-8;
  TVec y_;
  TVec b_;
  TVec theta_;
  TQrm a_;
  TVec bStdDev_;
  double fMin_ = 0;
  int iterations_ = 0;
  TOptStopReason stopReason_ = srFailedToConverge;
};

// ---------------------------------------------------------------------------

// One- or two-way analysis of variance of Data, with its table laid out in a
// grid or in lines of text.
class TQrmAnova : public TQrmStatComponent {
  Q_OBJECT

 public:
  explicit TQrmAnova(QObject* AOwner = nullptr);

  static constexpr bool kDefaultIsAnova1 = true;
  static constexpr int kDefaultReplications = 1;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // One-way: a group per column. Two-way: Replications consecutive rows per
  // row level, a column level per column.
  TQrm& Data() { return data_; }
  const TQrm& Data() const { return data_; }
  void SetData(TDataArg<TQrm> Value) { StoreData(data_, Value, "Data"); }
  // A change lays ResultDest out anew and recalculates, whatever AutoUpdate
  // says (not while loading).
  bool IsAnova1() const { return isAnova1_; }
  void SetIsAnova1(bool Value);
  // Never below 1: values below 2 are stored as 1. A change (compared before
  // that) lays ResultDest out anew and recalculates, as IsAnova1 does.
  int Replications() const { return replications_; }
  void SetReplications(int Value);
  // The significance probability of the last one-way computation.
  double P() const { return p_; }
  double Alpha() const { return alpha_; }
  void SetAlpha(double Value) { StoreScalar(alpha_, Value); }
  // The FormatFloat format of the table's values. A change rewrites
  // ResultDest under AutoUpdate, without recalculating.
  const std::string& FmtString() const { return fmtString_; }
  void SetFmtString(const std::string& Value);

  // The grid that Recalc writes to; not owned. It reads null once that grid
  // has been destroyed, so a freed grid is never written. Setting it lays it
  // out (also while loading).
  TCellGrid* ResultDest() const { return resultDest_.Get(); }
  void SetResultDest(TCellGrid* Value);

  // The tables and probabilities of the last computations (a new component:
  // zeros).
  const TAnova1Table& Anova1Result() const { return anova1_; }
  const TAnova2Table& Anova2Result() const { return anova2_; }
  double PRows() const { return pRows_; }
  double PCols() const { return pCols_; }
  double PInteraction() const { return pInteraction_; }

  // The captions and shape of the table (7 columns; 4 rows one-way, 5 or 6
  // two-way) and the grid's pixel size. Null: nothing.
  void SetupResultGrid(TCellGrid* Grid) const;
  // The values of the last computation into a laid-out grid. Null: nothing.
  void WriteResultToGrid(TCellGrid* Grid) const;
  // Appends the whole table as lines of cells joined by Delimiter.
  void WriteResultToStrings(std::vector<std::string>& Lines, const std::string& Delimiter) const;

 protected:
  // An empty Data computes nothing; the grid is rewritten in every case.
  void Compute() override;

 private:
  std::string ResultDestName() const;
  void SetResultDestName(const std::string& Name);

  TQrm data_;
  bool isAnova1_ = kDefaultIsAnova1;
  int replications_ = kDefaultReplications;
  double p_ = 0;
  double alpha_ = 0.05;
  std::string fmtString_ = "0.0000";
  TCellGridRef resultDest_;
  TAnova1Table anova1_{};
  TAnova2Table anova2_{};
  double pRows_ = 0;
  double pCols_ = 0;
  double pInteraction_ = 0;
};

// Principal component analysis of Data.
class TQrmPCA : public TQrmStatComponent {
  Q_OBJECT

 public:
  explicit TQrmPCA(QObject* AOwner = nullptr);

  static constexpr TPCAMode kDefaultPCAMode = PCACorrMat;
  static constexpr TPCADataFormat kDefaultDataFormat = DataFormatRaw;

  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TQrm& Data() { return data_; }
  const TQrm& Data() const { return data_; }
  void SetData(TDataArg<TQrm> Value) { StoreData(data_, Value, "Data"); }
  TPCAMode PCAMode() const { return pcaMode_; }
  void SetPCAMode(TPCAMode Value) { StoreScalar(pcaMode_, Value); }
  // Stored only: no Dirty, no Recalc.
  TPCADataFormat DataFormat() const { return dataFormat_; }
  void SetDataFormat(TPCADataFormat Value) { dataFormat_ = Value; }

  // The components, one per column.
  TQrm& PrinCom() { return prinCom_; }
  const TQrm& PrinCom() const { return prinCom_; }
  TQrm& ZScores() { return zScores_; }
  const TQrm& ZScores() const { return zScores_; }
  TVec& EigValues() { return eigValues_; }
  const TVec& EigValues() const { return eigValues_; }
  // Each eigenvalue as a percentage of their sum.
  TVec& VarPercent() { return varPercent_; }
  const TVec& VarPercent() const { return varPercent_; }

 protected:
  // Raw data: the components of PCAMode's matrix, with scores. A given
  // correlation or covariance matrix: its components, ZScores untouched.
  void Compute() override;

 private:
  TQrm data_;
  TPCAMode pcaMode_ = kDefaultPCAMode;
  TPCADataFormat dataFormat_ = kDefaultDataFormat;
  TQrm prinCom_;
  TQrm zScores_;
  TVec eigValues_;
  TVec varPercent_;
};

// Registers the six components by class name (settings streams, templates)
// and the editor forms of two of them; repeated calls change nothing.
void RegisterKesmarClasses();

}  // namespace orb

// The life cycle that the six statistics components share: setter rules and
// their deviations, AutoUpdate, loading from a stream, Recalc and Dirty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "StatProbe.h"
#include "components/QrmClasses.h"
#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "statcomponents/StatTools.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using orb::testing::ErrorMessage;
using orb::testing::TProbe;

// What one setter call leaves behind: the Dirty flag and how many times the probe's computation
// ran. The defaulted comparison lets EXPECT_EQ check both fields at once.
struct Outcome {
  bool Dirty;
  int Runs;
  bool operator==(const Outcome&) const = default;
};

// Lets gtest print a mismatched Outcome as "{Dirty 1, Runs 0}" rather than as raw bytes.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << "{Dirty " << o.Dirty << ", Runs " << o.Runs << "}";
}

// A fresh probe, AutoUpdate as given, Dirty False and no runs counted; then
// Change; what Dirty and the run count say afterwards.
template <class C>
Outcome Observe(bool AutoUpdate, const std::function<void(TProbe<C>&)>& Change) {
  // Each observation uses a probe of its own, so no case sees state that another case left.
  TProbe<C> c;
  c.SetAutoUpdate(AutoUpdate);
  // Turning AutoUpdate on can itself run the computation, as the PCA test below shows. Dirty and
  // Runs are therefore reset only afterwards, so the outcome reflects Change alone.
  c.SetDirty(false);
  c.Runs = 0;
  Change(c);
  return {c.Dirty(), c.Runs};
}

// One row of the setter table. Run hides the component type behind a function of AutoUpdate, so
// the cases of all six components share one vector.
struct SetterCase {
  std::string What;
  std::function<Outcome(bool AutoUpdate)> Run;
  Outcome Off;  // AutoUpdate False
  Outcome On;   // AutoUpdate True
};

// Binds Change into Run by value, so the row stays usable after Case returns. Every call of Run
// builds a fresh probe through Observe.
template <class C>
SetterCase Case(std::string What, std::function<void(TProbe<C>&)> Change, Outcome Off, Outcome On) {
  return {std::move(What), [Change](bool a) { return Observe<C>(a, Change); }, Off, On};
}

// The rules: a changed scalar marks Dirty and recalculates under AutoUpdate
// (which clears Dirty); an equal one changes nothing; foreign data marks
// Dirty and never recalculates; the component's own object changes nothing.
constexpr Outcome kChanged{true, 0};
// Dirty false after exactly one run: the recalculation that AutoUpdate triggered cleared the Dirty
// flag that the change had just set.
constexpr Outcome kRecalculated{false, 1};
// Neither the flag nor the counter moved, as for an equal value or a setter that only stores.
constexpr Outcome kNothing{false, 0};

using HT = TQrmHypothesisTest;
using NL = TQrmNonLinReg;
using ML = TQrmMulLinReg;
using LR = TQrmLogistReg;
using AN = TQrmAnova;
using PC = TQrmPCA;

std::vector<SetterCase> SetterCases() {
  // These are static because the lambdas below refer to them without capturing them, and those
  // lambdas are called after SetterCases returns. Each call refills them.
  static TVec vec;
  static TQrm qrm;
  static TMemoryGrid grid;
  // vec and qrm are handed over as foreign data, distinct from each component's own objects. grid
  // is only passed as a result destination.
  vec.SetIt(false, {1, 2, 3});
  qrm.Size(2, 2, false);
  return {
      // TQrmHypothesisTest: scalar and data rules throughout.
      Case<HT>(
          "HypothesisTest.HypothesisType", [](auto& c) { c.SetHypothesisType(htLeftTailed); },
          kChanged, kRecalculated),
      Case<HT>(
          "HypothesisTest.HypothesisType equal", [](auto& c) { c.SetHypothesisType(htTwoTailed); },
          kNothing, kNothing),
      Case<HT>(
          "HypothesisTest.HypothesisMethod", [](auto& c) { c.SetHypothesisMethod(hmFTest); },
          kChanged, kRecalculated),
      Case<HT>(
          "HypothesisTest.Alpha", [](auto& c) { c.SetAlpha(0.1); }, kChanged, kRecalculated),
      Case<HT>(
          "HypothesisTest.Alpha equal", [](auto& c) { c.SetAlpha(0.05); }, kNothing, kNothing),
      Case<HT>(
          "HypothesisTest.Alpha NaN twice (NaN differs from NaN)",
          [](auto& c) {
            // The first NaN already differs from the default 0.05, so its effect is cleared before
            // the second call. The second call still counts as a change because NaN never compares
            // equal to NaN.
            c.SetAlpha(NaN);
            c.SetDirty(false);
            c.Runs = 0;
            c.SetAlpha(NaN);
          },
          kChanged, kRecalculated),
      Case<HT>(
          "HypothesisTest.Mean", [](auto& c) { c.SetMean(1.5); }, kChanged, kRecalculated),
      Case<HT>(
          "HypothesisTest.Sigma", [](auto& c) { c.SetSigma(2); }, kChanged, kRecalculated),
      Case<HT>(
          "HypothesisTest.DataVec1 foreign", [](auto& c) { c.SetDataVec1(vec); }, kChanged,
          kChanged),
      Case<HT>(
          "HypothesisTest.DataVec1 own", [](auto& c) { c.SetDataVec1(c.DataVec1()); }, kNothing,
          kNothing),
      Case<HT>(
          "HypothesisTest.DataVec2 foreign", [](auto& c) { c.SetDataVec2(&vec); }, kChanged,
          kChanged),
      Case<HT>(
          "HypothesisTest.DataVec2 own", [](auto& c) { c.SetDataVec2(&c.DataVec2()); }, kNothing,
          kNothing),
      // TQrmNonLinReg: SoftSearch and the callbacks only store.
      Case<NL>(
          "NonLinReg.OptMethod", [](auto& c) { c.SetOptMethod(optSimplex); }, kChanged,
          kRecalculated),
      Case<NL>(
          "NonLinReg.MaxIteration", [](auto& c) { c.SetMaxIteration(50); }, kChanged,
          kRecalculated),
      Case<NL>(
          "NonLinReg.Tolerance", [](auto& c) { c.SetTolerance(1e-6); }, kChanged, kRecalculated),
      Case<NL>(
          "NonLinReg.GradTolerance", [](auto& c) { c.SetGradTolerance(1e-9); }, kChanged,
          kRecalculated),
      Case<NL>(
          "NonLinReg.UseWeights", [](auto& c) { c.SetUseWeights(true); }, kChanged, kRecalculated),
      Case<NL>(
          "NonLinReg.SoftSearch stores only", [](auto& c) { c.SetSoftSearch(false); }, kNothing,
          kNothing),
      Case<NL>(
          "NonLinReg.RegressFunction stores only",
          [](auto& c) {
            // Only the act of storing a callback is observed here. Storing it must neither mark
            // Dirty nor run the computation.
            c.SetRegressFunction([](std::span<const double>, double) { return 0.0; });
          },
          kNothing, kNothing),
      Case<NL>(
          "NonLinReg.DeriveProcedure stores only",
          [](auto& c) { c.SetDeriveProcedure(NumericDerive); }, kNothing, kNothing),
      Case<NL>(
          "NonLinReg.B", [](auto& c) { c.SetB(vec); }, kChanged, kChanged),
      Case<NL>(
          "NonLinReg.X", [](auto& c) { c.SetX(vec); }, kChanged, kChanged),
      Case<NL>(
          "NonLinReg.Y", [](auto& c) { c.SetY(vec); }, kChanged, kChanged),
      Case<NL>(
          "NonLinReg.Weights", [](auto& c) { c.SetWeights(vec); }, kChanged, kChanged),
      // TQrmMulLinReg: Alpha marks Dirty but never recalculates.
      Case<ML>(
          "MulLinReg.Alpha never recalculates", [](auto& c) { c.SetAlpha(0.1); }, kChanged,
          kChanged),
      Case<ML>(
          "MulLinReg.Alpha equal", [](auto& c) { c.SetAlpha(0.05); }, kNothing, kNothing),
      Case<ML>(
          "MulLinReg.Constant", [](auto& c) { c.SetConstant(false); }, kChanged, kRecalculated),
      Case<ML>(
          "MulLinReg.UseWeights", [](auto& c) { c.SetUseWeights(true); }, kChanged, kRecalculated),
      Case<ML>(
          "MulLinReg.A", [](auto& c) { c.SetA(qrm); }, kChanged, kChanged),
      Case<ML>(
          "MulLinReg.Y", [](auto& c) { c.SetY(vec); }, kChanged, kChanged),
      Case<ML>(
          "MulLinReg.Weights", [](auto& c) { c.SetWeights(vec); }, kChanged, kChanged),
      // TQrmLogistReg: Alpha recalculates although the fit ignores it.
      Case<LR>(
          "LogistReg.Alpha", [](auto& c) { c.SetAlpha(0.1); }, kChanged, kRecalculated),
      Case<LR>(
          "LogistReg.AutoInitEstimates", [](auto& c) { c.SetAutoInitEstimates(false); }, kChanged,
          kRecalculated),
      Case<LR>(
          "LogistReg.MaxIteration", [](auto& c) { c.SetMaxIteration(7); }, kChanged, kRecalculated),
      Case<LR>(
          "LogistReg.Tolerance", [](auto& c) { c.SetTolerance(1e-4); }, kChanged, kRecalculated),
      Case<LR>(
          "LogistReg.Y", [](auto& c) { c.SetY(vec); }, kChanged, kChanged),
      Case<LR>(
          "LogistReg.B", [](auto& c) { c.SetB(vec); }, kChanged, kChanged),
      Case<LR>(
          "LogistReg.Theta", [](auto& c) { c.SetTheta(vec); }, kChanged, kChanged),
      Case<LR>(
          "LogistReg.A", [](auto& c) { c.SetA(qrm); }, kChanged, kChanged),
      // TQrmAnova: IsAnova1 and Replications recalculate whatever AutoUpdate
      // says; FmtString only rewrites the grid; ResultDest only lays it out.
      Case<AN>(
          "Anova.Alpha", [](auto& c) { c.SetAlpha(0.01); }, kChanged, kRecalculated),
      Case<AN>(
          "Anova.Data", [](auto& c) { c.SetData(qrm); }, kChanged, kChanged),
      Case<AN>(
          "Anova.IsAnova1 recalculates always", [](auto& c) { c.SetIsAnova1(false); },
          kRecalculated, kRecalculated),
      Case<AN>(
          "Anova.IsAnova1 equal", [](auto& c) { c.SetIsAnova1(true); }, kNothing, kNothing),
      Case<AN>(
          "Anova.Replications recalculates always", [](auto& c) { c.SetReplications(3); },
          kRecalculated, kRecalculated),
      Case<AN>(
          "Anova.Replications 0 over 1 (compared before the clamp)",
          [](auto& c) { c.SetReplications(0); }, kRecalculated, kRecalculated),
      Case<AN>(
          "Anova.Replications equal", [](auto& c) { c.SetReplications(1); }, kNothing, kNothing),
      Case<AN>(
          "Anova.FmtString never recalculates", [](auto& c) { c.SetFmtString("0.00"); }, kChanged,
          kChanged),
      Case<AN>(
          "Anova.FmtString equal", [](auto& c) { c.SetFmtString("0.0000"); }, kNothing, kNothing),
      Case<AN>(
          "Anova.ResultDest", [](auto& c) { c.SetResultDest(&grid); }, kNothing, kNothing),
      // TQrmPCA: DataFormat only stores.
      Case<PC>(
          "PCA.PCAMode", [](auto& c) { c.SetPCAMode(PCACovMat); }, kChanged, kRecalculated),
      Case<PC>(
          "PCA.Data", [](auto& c) { c.SetData(qrm); }, kChanged, kChanged),
      Case<PC>(
          "PCA.DataFormat stores only", [](auto& c) { c.SetDataFormat(DataFormatCorrCov); },
          kNothing, kNothing),
  };
}

// Run is called once for each AutoUpdate setting, each time on a fresh probe, so the result with
// AutoUpdate off cannot leak into the result with it on.
TEST(StatLifeCycle, EverySetterFollowsItsRule) {
  for (const SetterCase& s : SetterCases()) {
    EXPECT_EQ(s.Off, s.Run(false)) << s.What << ", AutoUpdate off";
    EXPECT_EQ(s.On, s.Run(true)) << s.What << ", AutoUpdate on";
  }
}

// Dirty := Dirty or changed: setting a value back, or handing over the own
// object, never hides a change that Recalc has not seen.
TEST(StatLifeCycle, DirtyStaysSetUntilRecalc) {
  TProbe<TQrmHypothesisTest> c;
  // AutoUpdate is off here, so 0.1 marks Dirty. Setting 0.05 back is another change, and nothing
  // clears the flag before Recalc.
  c.SetAlpha(0.1);
  c.SetAlpha(0.05);
  EXPECT_TRUE(c.Dirty());
  // The component's own object counts as no change, yet the Dirty flag already set stays set.
  c.SetDataVec1(c.DataVec1());
  EXPECT_TRUE(c.Dirty());
  TProbe<TQrmAnova> a;
  // Replications going from 1 to 2 recalculates even with AutoUpdate off. That is the one run
  // counted below, and it leaves Dirty false until the flag is forced back on.
  a.SetReplications(2);
  a.SetDirty(true);
  a.SetReplications(2);  // equal: no layout, no Recalc, Dirty kept
  EXPECT_TRUE(a.Dirty());
  EXPECT_EQ(1, a.Runs);
  // The first computation of c: it clears Dirty, and the counter shows exactly one run.
  c.Recalc();
  EXPECT_FALSE(c.Dirty());
  EXPECT_EQ(1, c.Runs);
}

TEST(StatLifeCycle, AutoUpdateOnRecalculatesAtOnceExceptLogistReg) {
  TProbe<TQrmPCA> p;
  // For PCA, switching AutoUpdate on runs the computation every time, even when it was already on.
  // Switching it off runs nothing.
  p.SetAutoUpdate(true);
  EXPECT_EQ(1, p.Runs);
  p.SetAutoUpdate(true);  // on again: again
  EXPECT_EQ(2, p.Runs);
  p.SetAutoUpdate(false);
  EXPECT_EQ(2, p.Runs);
  TProbe<TQrmLogistReg> l;
  // LogistReg only stores the flag: AutoUpdate reads back true, with no run.
  l.SetAutoUpdate(true);
  EXPECT_TRUE(l.AutoUpdate());
  EXPECT_EQ(0, l.Runs);
}

TEST(StatLifeCycle, DataSettersRefuseNullAndKeepTheirOwnObjects) {
  TQrmHypothesisTest h;
  // A null is refused with the class and property named in the message, before anything is marked,
  // so Dirty stays false.
  EXPECT_EQ("TQrmHypothesisTest: DataVec1 = nil", ErrorMessage([&] { h.SetDataVec1(nullptr); }));
  EXPECT_FALSE(h.Dirty());
  TQrmAnova a;
  EXPECT_EQ("TQrmAnova: Data = nil",
            ErrorMessage([&] { a.SetData(static_cast<const TQrm*>(nullptr)); }));
  TVec v;
  v.SetIt(false, {4, 5});
  v.SetCaption("given");
  // Passing v stores a copy of its values and its caption. Overwriting v afterwards with a single
  // value leaves the component's length 2, with 4 and 5 intact.
  h.SetDataVec2(v);
  v.SetIt(false, {9});
  // A copy, not the caller's object.
  ASSERT_EQ(2, h.DataVec2().Length());
  EXPECT_EQ(5, h.DataVec2()[1]);
  EXPECT_EQ("given", h.DataVec2().Caption());
}

// Each component loaded with AutoUpdate on (and changed scalars, including
// the deviating setters of the ANOVA) runs its computation once, in Loaded.
template <class C>
void ExpectOneRunPerLoad(const std::function<void(TProbe<C>&)>& Configure) {
  // The class name labels each expectation, since one helper serves all six components.
  const std::string name = C::StaticClassInfo().Name();
  TProbe<C> source;
  Configure(source);
  // Set after Configure, so the saved stream carries AutoUpdate true along with the changed
  // scalars. That stored flag is what makes the target compute when it loads.
  source.SetAutoUpdate(true);
  TMemoryStream stream;
  source.SaveToStream(stream);
  TProbe<C> target;
  // Rewinds the stream so the load reads what SaveToStream wrote, from its start.
  stream.SetPosition(0);
  target.LoadFromStream(stream);
  // One run, although several stored values differ from the defaults and each would recalculate
  // through its setter under AutoUpdate.
  EXPECT_EQ(1, target.Runs) << name;
  EXPECT_FALSE(target.Dirty()) << name;
  EXPECT_FALSE(target.IsLoading()) << name;
  // Assign reads the same stream: once again.
  target.Runs = 0;
  target.Assign(&source);
  EXPECT_EQ(1, target.Runs) << name;
}

TEST(StatLifeCycle, StreamLoadUnderAutoUpdateRecalculatesOnce) {
  ExpectOneRunPerLoad<HT>([](auto& c) {
    c.SetAlpha(0.2);
    c.SetHypothesisMethod(hmTTest1);
  });
  ExpectOneRunPerLoad<NL>([](auto& c) { c.SetMaxIteration(9); });
  ExpectOneRunPerLoad<ML>([](auto& c) { c.SetConstant(false); });
  ExpectOneRunPerLoad<LR>([](auto& c) { c.SetMaxIteration(9); });
  // IsAnova1 and Replications recalculate through their setters whatever AutoUpdate says, and
  // FmtString rewrites the grid. The load must still count only one run.
  ExpectOneRunPerLoad<AN>([](auto& c) {
    c.SetIsAnova1(false);
    c.SetReplications(3);
    c.SetFmtString("0.00");
  });
  ExpectOneRunPerLoad<PC>([](auto& c) { c.SetPCAMode(PCACovMat); });
}

TEST(StatLifeCycle, StreamLoadWithoutAutoUpdateLeavesDirtySet) {
  TProbe<TQrmMulLinReg> source;
  // The MulLinReg Alpha setter marks Dirty without recalculating, so source is saved dirty with
  // AutoUpdate off.
  source.SetAlpha(0.1);  // Dirty
  TMemoryStream stream;
  source.SaveToStream(stream);
  TProbe<TQrmMulLinReg> target;
  stream.SetPosition(0);
  target.LoadFromStream(stream);
  // Without AutoUpdate the load computes nothing and keeps Dirty set, yet it still reads Alpha.
  EXPECT_EQ(0, target.Runs);
  EXPECT_TRUE(target.Dirty());
  EXPECT_EQ(0.1, target.Alpha());
  // A stored Dirty False does not make results that were never read clean.
  source.Recalc();
  // Guarantees that the saved flag is false, so the Dirty true at the end comes from loading and
  // not from the stream.
  ASSERT_FALSE(source.Dirty());
  TMemoryStream clean;
  source.SaveToStream(clean);
  TProbe<TQrmMulLinReg> other;
  clean.SetPosition(0);
  other.LoadFromStream(clean);
  EXPECT_TRUE(other.Dirty());
}

TEST(StatLifeCycle, AFailingRecalcLeavesDirtySet) {
  TProbe<TQrmHypothesisTest> c;
  c.SetAutoUpdate(true);
  // Fail makes the probe's computation throw "probe failure" instead of computing.
  c.Fail = true;
  // Under AutoUpdate the setter's recalculation throws out to the caller of SetAlpha.
  EXPECT_EQ("probe failure", ErrorMessage([&] { c.SetAlpha(0.2); }));
  EXPECT_EQ(0.2, c.Alpha());  // stored before the computation ran
  EXPECT_TRUE(c.Dirty());
  // An explicit Recalc that throws likewise keeps Dirty set, so the results stay marked as stale.
  EXPECT_EQ("probe failure", ErrorMessage([&] { c.Recalc(); }));
  EXPECT_TRUE(c.Dirty());

  // A failing Loaded reaches the caller of the load; the values are read.
  TProbe<TQrmHypothesisTest> source;
  // AutoUpdate is saved as on, so the target computes in Loaded, where its Fail throws.
  source.SetAutoUpdate(true);
  source.SetMean(3);
  TMemoryStream stream;
  source.SaveToStream(stream);
  TProbe<TQrmHypothesisTest> target;
  target.Fail = true;
  stream.SetPosition(0);
  EXPECT_EQ("probe failure", ErrorMessage([&] { target.LoadFromStream(stream); }));
  // Mean was read before the failing computation, and the loading state ended despite the
  // exception.
  EXPECT_EQ(3, target.Mean());
  EXPECT_FALSE(target.IsLoading());
}

// A real computation that raises: a regression of mismatched shapes.
TEST(StatLifeCycle, ARoutineErrorLeavesDirtyAndResults) {
  // Three targets against a 2 by 1 design matrix: the regression routine raises on the row
  // mismatch.
  TQrmMulLinReg m;
  TVec y;
  y.SetIt(false, {1, 2, 3});
  m.SetY(y);
  m.A().Size(2, 1, false);
  EXPECT_EQ("MulLinRegress: y.Length <> A.Rows", ErrorMessage([&] { m.Recalc(); }));
  EXPECT_TRUE(m.Dirty());
  // The failed run left no coefficients behind: B is still empty.
  EXPECT_EQ(0, m.RegressResult().B().Length());
}

TEST(StatLifeCycle, RegisteredByClassName) {
  // A second registration must not disturb the first: each class is still created by name below.
  RegisterKesmarClasses();
  RegisterKesmarClasses();
  for (const char* name : {"TQrmNonLinReg", "TQrmMulLinReg", "TQrmHypothesisTest", "TQrmAnova",
                           "TQrmPCA", "TQrmLogistReg"}) {
    // Each name creates an owning instance. Its class name must match the registered name, and it
    // must derive from TQrmStatComponent.
    auto c = ComponentClasses().Create(name, nullptr);
    ASSERT_NE(nullptr, c) << name;
    EXPECT_EQ(name, c->ClassName());
    EXPECT_NE(nullptr, dynamic_cast<TQrmStatComponent*>(c.get())) << name;
  }
}

}  // namespace
}  // namespace orb

// What the statistics components publish, their state after construction,
// and their settings files and Assign.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QObject>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "components/QrmClasses.h"
#include "components/persist/Filer.h"
#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "statcomponents/StatTools.h"

namespace orb {
namespace {

namespace fs = std::filesystem;

// Gathers the names that OwnProperties yields, keeping their order, so each class's published
// order can be compared as one list.
std::vector<std::string> Published(const TClassInfo& c) {
  std::vector<std::string> n;
  for (const auto& p : c.OwnProperties()) n.push_back(p.Name);
  return n;
}

// The expected lists are not one shared order: AutoUpdate and Dirty sit at different places in
// each class, and TQrmLogistReg starts with Alpha, so each class's list is fixed separately.
TEST(StatComponents, PublishInTheSpecifiedOrder) {
  using V = std::vector<std::string>;
  EXPECT_EQ(
      (V{"Dirty", "AutoUpdate", "HypothesisType", "HypothesisMethod", "Alpha", "Mean", "Sigma",
         "DataVec1", "DataVec2", "Significance", "ConfLower", "ConfUpper", "Result"}),
      Published(TQrmHypothesisTest::StaticClassInfo()));
  EXPECT_EQ((V{"AutoUpdate", "B", "X", "Y", "Weights", "Dirty", "OptMethod", "MaxIteration",
               "Tolerance", "GradTolerance", "UseWeights", "SoftSearch"}),
            Published(TQrmNonLinReg::StaticClassInfo()));
  EXPECT_EQ((V{"AutoUpdate", "Dirty", "Alpha", "A", "Y", "Weights", "Constant", "UseWeights"}),
            Published(TQrmMulLinReg::StaticClassInfo()));
  EXPECT_EQ((V{"Alpha", "AutoUpdate", "Dirty", "AutoInitEstimates", "MaxIteration", "Tolerance",
               "Y", "B", "Theta", "A"}),
            Published(TQrmLogistReg::StaticClassInfo()));
  EXPECT_EQ((V{"AutoUpdate", "Dirty", "Data", "IsAnova1", "Replications", "P", "Alpha", "FmtString",
               "ResultDest"}),
            Published(TQrmAnova::StaticClassInfo()));
  EXPECT_EQ((V{"AutoUpdate", "Dirty", "Data", "PCAMode", "DataFormat"}),
            Published(TQrmPCA::StaticClassInfo()));
}

// Only the hypothesis test and the linear regression name an editor class. The instance method
// agrees with the static class info, and the other four classes report an empty string.
TEST(StatComponents, EditorClassNames) {
  EXPECT_EQ("THypothesisTestEditor", TQrmHypothesisTest::StaticClassInfo().EditorClass());
  EXPECT_EQ("TMulLinRegressEditor", TQrmMulLinReg::StaticClassInfo().EditorClass());
  TQrmHypothesisTest h;
  EXPECT_EQ("THypothesisTestEditor", h.EditorClass());
  for (const TClassInfo* c : {&TQrmNonLinReg::StaticClassInfo(), &TQrmLogistReg::StaticClassInfo(),
                              &TQrmAnova::StaticClassInfo(), &TQrmPCA::StaticClassInfo()})
    EXPECT_EQ("", c->EditorClass()) << c->Name();
}

// The captions array is indexed by the method's ordinal. The loop walks every ordinal from
// hmSignTest to hmFTest inclusive, so the two-sample set is pinned as the enum values 1, 3, 6, 7
// and 9.
TEST(StatComponents, MethodCaptionsInOrdinalOrder) {
  EXPECT_EQ("Sign test (one-sample)", THypothesisMethodCaptions[hmSignTest]);
  EXPECT_EQ("Wilcoxon rank sum test (two-sample paired)",
            THypothesisMethodCaptions[hmWilcoxonSignPaired]);
  EXPECT_EQ("Chi Squared Test", THypothesisMethodCaptions[hmChiSquareTest]);
  EXPECT_EQ("F Test", THypothesisMethodCaptions[hmFTest]);
  std::vector<int> twoSample;
  for (int m = hmSignTest; m <= hmFTest; ++m)
    if (IsTwoSampleMethod(static_cast<THypothesisMethod>(m))) twoSample.push_back(m);
  EXPECT_EQ((std::vector<int>{1, 3, 6, 7, 9}), twoSample);
}

// Construction state of each class. Results start empty or at zero, except that the hypothesis
// test's confidence bounds start as NaN and its Result as hrNan.
TEST(StatComponents, StateAfterConstruction) {
  TQrmHypothesisTest h;
  EXPECT_FALSE(h.AutoUpdate());
  EXPECT_FALSE(h.Dirty());
  EXPECT_EQ(htTwoTailed, h.HypothesisType());
  EXPECT_EQ(hmZTest, h.HypothesisMethod());
  EXPECT_EQ(0.05, h.Alpha());
  EXPECT_EQ(0, h.Mean());
  EXPECT_EQ(0, h.Sigma());
  EXPECT_EQ(0, h.DataVec1().Length());
  EXPECT_FALSE(h.DataVec2().Complex());
  EXPECT_EQ(0, h.Significance());
  EXPECT_TRUE(std::isnan(h.ConfLower()));
  EXPECT_TRUE(std::isnan(h.ConfUpper()));
  EXPECT_EQ(hrNan, h.Result());

  TQrmNonLinReg n;
  EXPECT_EQ(optMarquardt, n.OptMethod());
  EXPECT_EQ(500, n.MaxIteration());
  EXPECT_EQ(1e-8, n.Tolerance());
  // This is the double machine epsilon, 2^-52.
  EXPECT_EQ(2.220446049250313e-16, n.GradTolerance());
  EXPECT_FALSE(n.UseWeights());
  EXPECT_TRUE(n.SoftSearch());
  EXPECT_FALSE(n.RegressFunction());
  EXPECT_FALSE(n.DeriveProcedure());
  EXPECT_EQ(0, n.Iterations());
  EXPECT_EQ(srFailedToConverge, n.StopReason());
  EXPECT_EQ(0, n.B().Length());
  EXPECT_EQ(0, n.YCalc().Length());

  TQrmMulLinReg m;
  EXPECT_EQ(0.05, m.Alpha());
  EXPECT_TRUE(m.Constant());
  EXPECT_FALSE(m.UseWeights());
  EXPECT_EQ(0, m.A().Rows());
  EXPECT_EQ(0, m.RegressResult().B().Length());
  EXPECT_EQ(0, m.RegressStatistics().FStat);
  EXPECT_FALSE(m.ValidSystem());

  TQrmLogistReg l;
  EXPECT_EQ(0, l.Alpha());
  EXPECT_TRUE(l.AutoInitEstimates());
  EXPECT_EQ(100, l.MaxIteration());
  // The logistic tolerance is the decimal literal itself. The next line checks that it is not
  // exactly 2^-26 (1.4901161193847656e-8), which differs from it in the eleventh digit.
  EXPECT_EQ(1.4901161194e-8, l.Tolerance());
  EXPECT_NE(std::ldexp(1.0, -26), l.Tolerance());
  EXPECT_EQ(0, l.FMin());
  EXPECT_EQ(0, l.Iterations());

  TQrmAnova a;
  EXPECT_TRUE(a.IsAnova1());
  EXPECT_EQ(1, a.Replications());
  EXPECT_EQ(0, a.P());
  EXPECT_EQ(0.05, a.Alpha());
  EXPECT_EQ("0.0000", a.FmtString());
  EXPECT_EQ(nullptr, a.ResultDest());
  EXPECT_EQ(0, a.Data().Rows() * a.Data().Cols());

  TQrmPCA p;
  EXPECT_EQ(PCACorrMat, p.PCAMode());
  EXPECT_EQ(DataFormatRaw, p.DataFormat());
  EXPECT_FALSE(p.AutoUpdate());
  EXPECT_FALSE(p.Dirty());
}

// One component of each class, its inputs away from their defaults.
struct Configured {
  // Class name as reported by StaticClassInfo, used to label failures and name the settings file.
  std::string Name;
  // Makes a fresh object of the class at its construction state, held through the common base.
  std::function<std::unique_ptr<TQrmComponent>()> Create;
  // Moves the given object's inputs away from their construction values.
  std::function<void(TQrmComponent&)> Configure;
};

// Type-erases one class: the stored lambda keeps a copy of the typed Configure and casts the base
// reference back to C&. A reference dynamic_cast throws std::bad_cast if it is handed an object of
// another class.
template <class C>
Configured Entry(std::function<void(C&)> Configure) {
  return {C::StaticClassInfo().Name(), [] { return std::make_unique<C>(); },
          [Configure](TQrmComponent& c) { Configure(dynamic_cast<C&>(c)); }};
}

// Each entry changes several inputs of its class, including a NaN element, a complex vector with a
// caption and a single non-zero matrix cell. A round trip that dropped any of them would change
// the compared bytes.
std::vector<Configured> Components() {
  return {
      Entry<TQrmHypothesisTest>([](TQrmHypothesisTest& c) {
        c.SetHypothesisType(htRightTailed);
        c.SetHypothesisMethod(hmTTest2Paired);
        c.SetAlpha(0.01);
        c.SetMean(1.25);
        // A negative zero, which compares equal to the default 0 under ==.
        c.SetSigma(-0.0);
        c.DataVec1().SetIt(false, {1, 2.5, NaN});
        c.DataVec2().SetIt(true, {3, 4});
        c.DataVec2().SetCaption("second");
      }),
      Entry<TQrmNonLinReg>([](TQrmNonLinReg& c) {
        c.B().SetIt(false, {1, 0.5});
        c.X().SetIt(false, {1, 2, 3});
        c.Y().SetIt(false, {2, 4, 8});
        c.Weights().SetIt(false, {1, 1, 2});
        c.SetOptMethod(optConjGradPR);
        c.SetMaxIteration(77);
        c.SetTolerance(1e-5);
        c.SetGradTolerance(1e-12);
        c.SetUseWeights(true);
        c.SetSoftSearch(false);
      }),
      Entry<TQrmMulLinReg>([](TQrmMulLinReg& c) {
        c.SetAlpha(0.1);
        c.A().Size(3, 2, false);
        // One non-zero cell makes the matrix contents differ from the all-zero matrix that Size
        // leaves.
        c.A().Values()[4] = 7;
        c.Y().SetIt(false, {1, 2, 3});
        c.SetConstant(false);
        c.SetUseWeights(true);
      }),
      Entry<TQrmLogistReg>([](TQrmLogistReg& c) {
        c.SetAlpha(0.05);
        c.SetAutoInitEstimates(false);
        c.SetMaxIteration(12);
        c.SetTolerance(1e-3);
        c.Y().SetIt(false, {1, 2, 2});
        c.B().SetIt(false, {0.5});
        c.Theta().SetIt(false, {-1});
        c.A().Size(3, 1, false);
      }),
      Entry<TQrmAnova>([](TQrmAnova& c) {
        c.Data().Size(4, 2, false);
        c.Data().Values()[3] = 1.5;
        c.SetIsAnova1(false);
        c.SetReplications(2);
        c.SetAlpha(0.025);
        c.SetFmtString("0.000E+00");
      }),
      Entry<TQrmPCA>([](TQrmPCA& c) {
        c.Data().Size(2, 3, false);
        c.SetPCAMode(PCACovMat);
        c.SetDataFormat(DataFormatCorrCov);
      }),
  };
}

// The bytes SaveToStream writes, used as a fingerprint of the whole published state.
std::vector<std::uint8_t> Settings(const TQrmComponent& c) {
  TMemoryStream s;
  c.SaveToStream(s);
  return s.Bytes();
}

class TempDir {
 public:
  // The process id in the name keeps concurrent test processes from sharing the directory.
  TempDir() : path_(fs::temp_directory_path() / ("statsettings_" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  // Recursive removal deletes the .cfg files the test writes.
  ~TempDir() { fs::remove_all(path_); }
  std::string File(const std::string& Name) const { return (path_ / Name).string(); }

 private:
  fs::path path_;
};

// Every ordinal property that declares a default, of Instance (an object of
// exactly Class) and of the objects it holds, whose value is another: a
// stream writes each of them, and a settings file that omits one loads the
// declared default in place of the value the object starts with.
void CollectOffDefault(const void* Instance, const TClassInfo& Class, const std::string& Prefix,
                       std::vector<std::string>& Found) {
  // chain[level] is paired with Upcast index chain.size()-1-level, so the two are indexed from
  // opposite ends. For a three-class chain, level 0 reads its properties through Upcast index 2.
  const auto chain = Class.Chain();
  for (std::size_t level = 0; level < chain.size(); ++level) {
    const void* part = Class.Upcast(Instance, chain.size() - 1 - level);
    for (const TPropInfo& p : chain[level]->OwnProperties()) {
      const std::string name = Prefix + p.Name;
      // An object-valued property is not compared itself. The object it holds is walked with a
      // dotted prefix, so a property B gives names beginning "B.", and a null object is skipped.
      if (p.Kind == pkClass) {
        if (const void* nested = p.GetObject(const_cast<void*>(part)))
          CollectOffDefault(nested, *p.ObjectClass, name + ".", Found);
      } else if (p.Default && p.GetOrd(part) != *p.Default) {
        Found.push_back(name + " = " + std::to_string(p.GetOrd(part)) + ", declared default " +
                        std::to_string(*p.Default));
      }
    }
  }
}

TEST(StatComponents, ANewObjectOfEveryClassStartsAtItsDeclaredDefaults) {
  // Both registrations run before the names are read, and at least seven registered classes are
  // required.
  RegisterQrmToolsClasses();
  RegisterKesmarClasses();
  const std::vector<std::string> names = ComponentClasses().Names();
  ASSERT_GE(names.size(), 7u);
  for (const std::string& name : names) {
    // Every registered name must create an object with no owner.
    const std::unique_ptr<TQrmComponent> c = ComponentClasses().Create(name, nullptr);
    ASSERT_NE(nullptr, c) << name;
    std::vector<std::string> found;
    // A dynamic_cast to const void* gives the address of the most-derived object, which is the
    // Instance of exactly ClassInfo() that CollectOffDefault expects.
    CollectOffDefault(dynamic_cast<const void*>(c.get()), c->ClassInfo(), "", found);
    EXPECT_EQ(std::vector<std::string>{}, found) << name;
  }
}

// The published state without Dirty: a load that does not recalculate
// always leaves Dirty set (its results belong to other inputs).
std::vector<std::uint8_t> Inputs(TQrmComponent& c) {
  // Dirty is forced to true for the save and then restored, so the bytes compare only inputs and
  // never the dirty state of either side.
  auto& s = dynamic_cast<TQrmStatComponent&>(c);
  const bool dirty = s.Dirty();
  s.SetDirty(true);
  auto bytes = Settings(c);
  s.SetDirty(dirty);
  return bytes;
}

// The reference cast throws std::bad_cast for a component that is not a TQrmStatComponent.
bool IsDirty(TQrmComponent& c) { return dynamic_cast<TQrmStatComponent&>(c).Dirty(); }

// The bytes of the whole published state are the same after a settings file
// round trip and after Assign, so every published input travels (the
// results are at their construction values on both sides).
TEST(StatComponents, SettingsFilesAndAssignCarryEveryInput) {
  TempDir dir;
  for (const Configured& e : Components()) {
    auto source = e.Create();
    e.Configure(*source);
    source->SetName("Source1");
    const auto bytes = Inputs(*source);
    auto fresh = e.Create();
    // The configured inputs must differ from a fresh object's, or the equalities below would prove
    // nothing.
    EXPECT_NE(Inputs(*fresh), bytes) << e.Name;

    const std::string file = dir.File(e.Name + ".cfg");
    source->SaveToFile(file);
    auto loaded = e.Create();
    loaded->SetName("Loaded1");
    // LoadFromFile replaces the inputs but not the object's own name, as the next checks show.
    loaded->LoadFromFile(file);
    EXPECT_EQ(bytes, Inputs(*loaded)) << e.Name;
    EXPECT_EQ("Loaded1", loaded->Name());
    // A load that does not recalculate leaves results that belong to other inputs, so Dirty must
    // be set.
    EXPECT_TRUE(IsDirty(*loaded)) << e.Name;

    // A target with non-default inputs of its own ends with the source's:
    // what the fresh source holds at its defaults is reset in the target.
    auto target = e.Create();
    // The target starts configured, so assigning the fresh source tests that inputs at their
    // defaults are reset rather than skipped.
    e.Configure(*target);
    target->Assign(fresh.get());
    EXPECT_EQ(Inputs(*fresh), Inputs(*target)) << e.Name;
    // Assign from the configured source must then reproduce its inputs and mark the target dirty.
    target->Assign(source.get());
    EXPECT_EQ(bytes, Inputs(*target)) << e.Name;
    EXPECT_TRUE(IsDirty(*target)) << e.Name;
  }
}

// A stream saved by another class is rejected with a message naming both classes, and the target's
// PCAMode is unchanged.
TEST(StatComponents, SettingsOfAnotherClassAreRefused) {
  TQrmAnova a;
  TMemoryStream s;
  a.SaveToStream(s);
  s.SetPosition(0);
  TQrmPCA p;
  p.SetPCAMode(PCACovMat);
  try {
    p.LoadFromStream(s);
    // Reached only if the load did not throw.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ("Data format type missmatch: TQrmAnova <> TQrmPCA", e.what());
  }
  EXPECT_EQ(PCACovMat, p.PCAMode());
}

// Published results are written, and a value read back is discarded.
TEST(StatComponents, StoredResultsAreIgnoredOnReading) {
  TQrmHypothesisTest source;
  source.DataVec1().SetIt(false, {1.2, 2.3, 1.9, 2.8, 2.1});
  source.SetHypothesisMethod(hmTTest1);
  // A one-sample t test of five positive values against the default Mean 0 rejects and gives a
  // positive significance.
  source.Recalc();
  ASSERT_EQ(hrReject, source.Result());
  ASSERT_GT(source.Significance(), 0);
  TMemoryStream s;
  source.SaveToStream(s);
  // The raw bytes are searched for each result's name, which proves that the results are written.
  for (const char* name : {"Significance", "ConfLower", "ConfUpper", "Result"})
    EXPECT_NE(std::string::npos, std::string(s.Bytes().begin(), s.Bytes().end()).find(name))
        << name;
  TQrmHypothesisTest target;
  s.SetPosition(0);
  target.LoadFromStream(s);
  EXPECT_EQ(hmTTest1, target.HypothesisMethod());
  // Each result read back is dropped, so the target keeps its construction values.
  EXPECT_EQ(hrNan, target.Result());
  EXPECT_EQ(0, target.Significance());
  EXPECT_TRUE(std::isnan(target.ConfLower()));
  EXPECT_TRUE(std::isnan(target.ConfUpper()));

  TQrmAnova anova;
  anova.Data().Size(3, 2, false);
  anova.Data().Values()[0] = 1;
  anova.Data().Values()[5] = 2;
  // Two non-zero cells in a 3 x 2 table give a positive P. After the load below, P is back at 0.
  anova.Recalc();
  ASSERT_GT(anova.P(), 0);
  TMemoryStream t;
  anova.SaveToStream(t);
  TQrmAnova other;
  t.SetPosition(0);
  other.LoadFromStream(t);
  EXPECT_EQ(0, other.P());
}

// A grid that is an object of the owner's tree travels by its name; a grid
// without a name, or one the reader cannot find, leaves ResultDest alone.
class TNamedGrid : public QObject, public TCellGrid {
 public:
  // The object name is what a saved ResultDest refers to, and the parent places the grid in the
  // owner's tree.
  TNamedGrid(QObject* Parent, const char* Name) : QObject(Parent) { setObjectName(Name); }
  // Every cell operation is forwarded to the in-memory grid.
  int ColCount() const override { return cells.ColCount(); }
  int RowCount() const override { return cells.RowCount(); }
  void SetColCount(int Value) override { cells.SetColCount(Value); }
  void SetRowCount(int Value) override { cells.SetRowCount(Value); }
  std::string Cells(int Col, int Row) const override { return cells.Cells(Col, Row); }
  void SetCells(int Col, int Row, const std::string& Text) override {
    cells.SetCells(Col, Row, Text);
  }
  // Fixed sizes. SetPixelSize is accepted and ignored.
  int DefaultColWidth() const override { return 90; }
  int DefaultRowHeight() const override { return 18; }
  void SetPixelSize(int, int) override {}
  TMemoryGrid cells;
};

TEST(StatComponents, ResultDestTravelsByNameWithinTheOwner) {
  QObject form;
  form.setObjectName("Form1");
  // The form owns the grid and both components created with new, and destroys them along with
  // itself.
  auto* grid = new TNamedGrid(&form, "StringGrid1");
  auto* source = new TQrmAnova(&form);
  source->SetResultDest(grid);
  TMemoryStream s;
  source->SaveToStream(s);
  const std::string text(s.Bytes().begin(), s.Bytes().end());
  // The grid is stored as its object name.
  EXPECT_NE(std::string::npos, text.find("StringGrid1"));

  auto* target = new TQrmAnova(&form);
  s.SetPosition(0);
  // The load looks up "StringGrid1" among the owner's children and returns the same pointer.
  target->LoadFromStream(s);
  EXPECT_EQ(grid, target->ResultDest());
  target->SetResultDest(nullptr);
  // Assign carries the grid as well, after it was cleared on the line above.
  target->Assign(source);
  EXPECT_EQ(grid, target->ResultDest());

  // Elsewhere the name resolves to nothing, and an own grid stays.
  TMemoryGrid own;
  // This component has no owner, so the stored name resolves to nothing.
  TQrmAnova outside;
  outside.SetResultDest(&own);
  s.SetPosition(0);
  outside.LoadFromStream(s);
  EXPECT_EQ(&own, outside.ResultDest());
  // A source without a grid does not clear the target's.
  TQrmAnova none;
  // Assigning from a source whose ResultDest is null leaves the target's grid in place.
  outside.Assign(&none);
  EXPECT_EQ(&own, outside.ResultDest());
}

}  // namespace
}  // namespace orb

/*
 * Tests the component persistence layer. Properties declared through a class-info builder are
 * written to and read from a binary settings stream, a file, or another component. TTestComp
 * counts setter calls made outside loading and records whether BlockAssign was on inside a setter
 * or a getter, so the tests can see the loading state and the template flag from within. A
 * byte-exact golden stream fixes the layout. Other tests cover class mismatches, resetting on
 * Assign, the Loaded hook, Name never being read, components left unchanged by failed loads and
 * saves, and the registries that create components and editor forms by class name.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <filesystem>
#include <fstream>

#include "components/QrmBaseComp.h"
#include "components/QrmClasses.h"
#include "components/persist/Filer.h"
#include "numeric/MathCore.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Stands in for a vector property: a caption and a binary "DataValues" blob
// in a format of its own (int32 count, doubles).
class TTestData {
 public:
  // Caption is an ordinary string property. DataValues is written and read through the two blob
  // methods, which the stream layer wraps with a length.
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TTestData>("TTestData")
            .String("Caption", &TTestData::Caption, &TTestData::SetCaption)
            .Binary("DataValues", &TTestData::WriteValues, &TTestData::ReadValues)
            .Build();
    return info;
  }
  const std::string& Caption() const { return caption; }
  void SetCaption(const std::string& v) { caption = v; }
  void WriteValues(TByteStream& s) const {
    s.WriteInt32(static_cast<std::int32_t>(values.size()));
    for (double v : values) s.WriteDouble(v);
  }
  void ReadValues(TByteStream& s) {
    const std::int32_t n = s.ReadInt32();
    // The count is checked against the bytes still in the stream, at 8 per double, before anything
    // is allocated, so a negative or oversized count raises instead of reading past the end.
    if (n < 0 || static_cast<std::int64_t>(n) * 8 > s.Remaining()) ERaise("Error reading stream!");
    std::vector<double> read(static_cast<std::size_t>(n));
    for (double& v : read) v = s.ReadDouble();
    // The old values are replaced only after every double has been read, so a read that raises
    // leaves them as they were.
    values = std::move(read);
  }
  std::string caption;
  std::vector<double> values;
};

// The enumerators must stay in the order of the name list given to Enumeration, because the stream
// holds the identifier text, for example tmThird.
enum TTestMethod : int { tmFirst, tmSecond, tmThird };

// The shape of the statistics components: scalar inputs with the life cycle's
// setters, an owned data object, Loaded recalculating once.
class TTestComp : public TQrmComponent {
 public:
  using TQrmComponent::TQrmComponent;
  static const TClassInfo& StaticClassInfo() {
    using C = TTestComp;
    // Default() marks the value that saving skips, so MaxIteration at 500 is left out of the
    // golden stream. Alpha and FmtString have no Default, and the Assign test shows 0 and the
    // empty string are skipped for them.
    static const TClassInfo info =
        TClassBuilder<C, TQrmComponent>("TTestComp", TQrmComponent::StaticClassInfo())
            .Boolean("Dirty", &C::Dirty, &C::SetDirty)
            .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
            .Default(false)
            .Enumeration("Method", &C::Method, &C::SetMethod, {"tmFirst", "tmSecond", "tmThird"})
            .Default(tmSecond)
            .Integer("MaxIteration", &C::MaxIteration, &C::SetMaxIteration)
            .Default(500)
            .Float("Alpha", &C::Alpha, &C::SetAlpha)
            .String("FmtString", &C::FmtString, &C::SetFmtString)
            .Object("Data", &C::Data, TTestData::StaticClassInfo())
            .EditorClass("TTestCompEditor")
            .Build();
    return info;
  }
  // Saving and assigning go through this virtual table. A subclass that does not override it, like
  // TForgetful, is refused.
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  bool Dirty() const { return dirty; }
  void SetDirty(bool v) { dirty = v; }
  bool AutoUpdate() const { return autoUpdate; }
  // Outside loading, switching AutoUpdate on recalculates at once. During a load the recalculation
  // is left to Loaded, so it happens only once.
  void SetAutoUpdate(bool v) {
    Seen();
    autoUpdate = v;
    if (v && !IsLoading()) Recalc();
  }
  TTestMethod Method() const { return method; }
  void SetMethod(TTestMethod v) {
    Seen();
    method = v;
  }
  int MaxIteration() const { return maxIteration; }
  void SetMaxIteration(int v) {
    Seen();
    maxIteration = v;
  }
  // The getter runs during saving. It can be made to raise, to test failed saves, and it records
  // whether a template save had BlockAssign on.
  double Alpha() const {
    if (failOnSave) ERaise("cannot read Alpha");
    // The flag is mutable because the getter is const.
    blockSeenInGetter = blockSeenInGetter || BlockAssign();
    return alpha;
  }
  void SetAlpha(double v) {
    Seen();
    alpha = v;
  }
  const std::string& FmtString() const { return fmtString; }
  void SetFmtString(const std::string& v) {
    Seen();
    fmtString = v;
  }
  TTestData& Data() { return data; }

  void Recalc() { ++recalcs; }

  bool dirty = false;
  bool autoUpdate = false;
  TTestMethod method = tmSecond;
  int maxIteration = 500;
  double alpha = 0.05;
  std::string fmtString = "0.0000";
  TTestData data;

  // The fields from here down are test probes and are not registered as properties.
  int recalcs = 0;
  int settersNotLoading = 0;
  bool blockSeenInSetter = false;
  mutable bool blockSeenInGetter = false;
  bool failOnSave = false;

 protected:
  // Runs after a load or Assign succeeds, and never after one that raised.
  void Loaded() override {
    TQrmComponent::Loaded();
    if (autoUpdate) Recalc();
  }

 private:
  // Every registered setter calls this, so settersNotLoading staying 0 shows that all stream
  // values arrived in the loading state.
  void Seen() {
    if (!IsLoading()) ++settersNotLoading;
    blockSeenInSetter = blockSeenInSetter || BlockAssign();
  }
};

class TOtherComp : public TQrmComponent {
 public:
  using TQrmComponent::TQrmComponent;
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TOtherComp, TQrmComponent>("TOtherComp", TQrmComponent::StaticClassInfo())
            .Float("Alpha", &TOtherComp::Alpha, &TOtherComp::SetAlpha)
            .Build();
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  double Alpha() const { return alpha; }
  void SetAlpha(double v) { alpha = v; }
  double alpha = 0.5;
};

// Derives without declaring a table of its own.
class TForgetful : public TTestComp {
 public:
  using TTestComp::TTestComp;
  int extra = 0;
};

class TTestCompEditor : public QWidget {
 public:
  using QWidget::QWidget;
};

// Saved serializes a component into fresh bytes, and Load reads bytes back through a memory
// stream.
Bytes Saved(const TQrmComponent& c) {
  TMemoryStream m;
  c.SaveToStream(m);
  return m.Bytes();
}

void Load(TQrmComponent& c, const Bytes& b) {
  TMemoryStream m(b);
  c.LoadFromStream(m);
}

using testing::ErrorMessage;

void Append(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// A settings stream of TTestComp with the given property bytes.
Bytes SettingsWith(const Bytes& Properties) {
  Bytes b = {9, 0, 0, 0};
  Append(b, "TTestComp");
  Append(b, "TPF0");
  b.push_back(9);
  Append(b, "TTestComp");
  b.push_back(0);
  b.insert(b.end(), Properties.begin(), Properties.end());
  b.push_back(0);
  b.push_back(0);
  return b;
}

TEST(QrmComponent, GoldenSettingsStreamWithABinaryProperty) {
  TTestComp c;
  c.SetName("Test1");
  c.SetTag(7);
  c.autoUpdate = true;
  c.method = tmThird;
  c.data.values = {1.0, -2.0};

  // Hand-checked: 0.05 = 1.6 * 2^-5, so the extended has exponent
  // 16383 - 5 = 0x3FFA and significand 0.8 * 2^64 = 0xCCCC...; the double's
  // rounded last digits (...999A) end it as ...CD000.
  Bytes expected = {0x09, 0x00, 0x00, 0x00};  // class name length (int32)
  Append(expected, "TTestComp");
  Append(expected, "TPF0");
  expected.push_back(0x09);
  Append(expected, "TTestComp");  // class name (short string)
  expected.push_back(0x00);       // instance name: written empty, whatever Name is
  const Bytes props = {
      0x03, 'T', 'a', 'g', vaInt8, 0x07,                               // inherited, default 0
      0x05, 'D', 'i', 'r', 't', 'y', vaFalse,                          // no default: always
      0x0A, 'A', 'u', 't', 'o', 'U', 'p', 'd', 'a', 't', 'e', vaTrue,  // differs from False
      0x06, 'M', 'e', 't', 'h', 'o', 'd', vaIdent, 0x07, 't', 'm', 'T', 'h', 'i', 'r', 'd',
      // MaxIteration holds its default 500: skipped.
      0x05, 'A', 'l', 'p', 'h', 'a', vaExtended, 0x00, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC,
      0xFA, 0x3F, 0x09, 'F', 'm', 't', 'S', 't', 'r', 'i', 'n', 'g', vaString, 0x06, '0', '.', '0',
      '0', '0', '0',
      // Data.Caption is empty: skipped; the binary property is always written.
      0x0F, 'D', 'a', 't', 'a', '.', 'D', 'a', 't', 'a', 'V', 'a', 'l', 'u', 'e', 's', vaBinary,
      0x14, 0x00, 0x00, 0x00,                          // 20 bytes follow
      0x02, 0x00, 0x00, 0x00,                          // count
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,  // 1.0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  // -2.0
      0x00,                                            // end of properties
      0x00,                                            // end of child components
  };
  expected.insert(expected.end(), props.begin(), props.end());
  EXPECT_EQ(Saved(c), expected);
  EXPECT_EQ(c.Name(), "Test1");

  // The target starts with a different name and non-default values, to show what a load keeps and
  // what it overwrites.
  TTestComp other;
  other.SetName("Other");
  other.alpha = 0.9;
  other.maxIteration = 20;
  Load(other, expected);
  EXPECT_EQ(other.Name(), "Other");
  EXPECT_EQ(other.Tag(), 7);
  EXPECT_TRUE(other.autoUpdate);
  EXPECT_EQ(other.method, tmThird);
  EXPECT_EQ(other.alpha, 0.05);
  EXPECT_EQ(other.fmtString, "0.0000");
  EXPECT_EQ(other.data.values, (std::vector<double>{1.0, -2.0}));
  EXPECT_EQ(other.maxIteration, 20);  // not in the stream: a plain load keeps it
  EXPECT_EQ(other.recalcs, 1);        // AutoUpdate: Loaded recalculates once
  EXPECT_EQ(other.settersNotLoading, 0);
  EXPECT_FALSE(other.IsLoading());
}

TEST(QrmComponent, AnotherClassIsAMismatch) {
  TTestComp source;
  TOtherComp target;
  target.alpha = 0.25;
  // The class name is compared before any property is read, so the target's alpha is untouched.
  EXPECT_EQ(ErrorMessage([&] { Load(target, Saved(source)); }),
            "Data format type missmatch: TTestComp <> TOtherComp");
  EXPECT_EQ(target.alpha, 0.25);
}

TEST(QrmComponent, AssignResetsWhatTheSourceHoldsAtItsDefaults) {
  TTestComp source;
  source.SetName("Source");
  source.alpha = 0;       // float default: not written
  source.fmtString = "";  // string default: not written
  source.dirty = true;
  TTestComp target;
  target.SetName("Target");
  target.alpha = 0.3;
  target.maxIteration = 9;
  target.method = tmFirst;
  target.fmtString = "x";
  target.autoUpdate = true;
  target.data.caption = "old";
  target.data.values = {5};

  // Assign copies everything except Name, and properties that the source leaves at their defaults
  // are reset to those defaults on the target.
  target.Assign(&source);
  EXPECT_EQ(target.Name(), "Target");
  EXPECT_EQ(source.Name(), "Source");
  EXPECT_EQ(target.alpha, 0.0);
  EXPECT_EQ(target.maxIteration, 500);
  EXPECT_EQ(target.method, tmSecond);
  EXPECT_EQ(target.fmtString, "");
  EXPECT_FALSE(target.autoUpdate);
  EXPECT_TRUE(target.dirty);
  EXPECT_EQ(target.data.caption, "");
  EXPECT_TRUE(target.data.values.empty());
  EXPECT_EQ(Saved(target), Saved(source));
  // Resetting runs in the loading state: no setter recalculates half-way.
  EXPECT_EQ(target.settersNotLoading, 0);
  EXPECT_EQ(target.recalcs, 0);
}

TEST(QrmComponent, AssignRefusesOtherClasses) {
  TTestComp target;
  TOtherComp other;
  EXPECT_EQ(ErrorMessage([&] { target.Assign(&other); }),
            "Cannot assign a TOtherComp to a TTestComp");
  // A null source is refused with its own message instead of being dereferenced.
  EXPECT_EQ(ErrorMessage([&] { target.Assign(nullptr); }), "Cannot assign a nil to a TTestComp");
}

TEST(QrmComponent, LoadedRunsOnceAfterSuccessAndNeverAfterFailure) {
  TTestComp source;
  source.autoUpdate = true;
  TTestComp target;
  // Assign ends with Loaded like a stream load does, so the source's AutoUpdate causes exactly one
  // recalculation.
  target.Assign(&source);
  EXPECT_EQ(target.recalcs, 1);
  Load(target, Saved(source));
  EXPECT_EQ(target.recalcs, 2);

  TTestComp failing;
  // AutoUpdate True is read before the unknown property, yet after the failure autoUpdate is still
  // False and Loaded has not run.
  const Bytes broken = SettingsWith({0x0A, 'A', 'u', 't', 'o', 'U', 'p', 'd', 'a', 't', 'e', vaTrue,
                                     0x03, 'B', 'a', 'd', vaInt8, 1});
  EXPECT_EQ(ErrorMessage([&] { Load(failing, broken); }),
            "Error reading TTestComp.Bad: Property Bad does not exist");
  EXPECT_EQ(failing.recalcs, 0);
  EXPECT_FALSE(failing.autoUpdate);
  EXPECT_FALSE(failing.IsLoading());
}

TEST(QrmComponent, NameIsNeverTakenFromAStream) {
  Bytes named;
  // A Name property is built by hand: length, the text "Name", a string marker, then a 5-character
  // value.
  named.push_back(4);
  Append(named, "Name");
  named.push_back(vaString);
  named.push_back(5);
  Append(named, "Stray");
  TTestComp c;
  c.SetName("Mine");
  Load(c, SettingsWith(named));
  EXPECT_EQ(c.Name(), "Mine");

  // Also when the read fails after the name was applied.
  Bytes p = named;
  // The blob claims 4 bytes, but its count of 9 needs 72, so ReadValues raises part-way through
  // the load.
  p.insert(p.end(), {0x0F, 'D', 'a', 't',      'a', '.', 'D', 'a', 't', 'a', 'V', 'a', 'l',
                     'u',  'e', 's', vaBinary, 4,   0,   0,   0,   9,   0,   0,   0});
  c.alpha = 0.125;
  EXPECT_EQ(ErrorMessage([&] { Load(c, SettingsWith(p)); }),
            "Error reading TTestComp.Data.DataValues: Error reading stream!");
  EXPECT_EQ(c.Name(), "Mine");
  EXPECT_EQ(c.alpha, 0.125);
}

// Each template operation turns BlockAssign on for its own duration, so getters and setters see it
// True, and turns it off again before returning.
TEST(QrmComponent, BlockAssignIsSetOnlyDuringTemplates) {
  TTestComp c;
  TMemoryStream m;
  c.SaveTemplateToStream(m);
  EXPECT_TRUE(c.blockSeenInGetter);
  EXPECT_FALSE(c.BlockAssign());

  m.SetPosition(0);
  EXPECT_FALSE(c.blockSeenInSetter);
  c.alpha = 0.5;  // so that the stream's Alpha goes through the setter
  c.LoadTemplateFromStream(m);
  EXPECT_TRUE(c.blockSeenInSetter);
  EXPECT_FALSE(c.BlockAssign());

  TTestComp source;
  TTestComp target;
  target.AssignTemplate(&source);
  EXPECT_TRUE(source.blockSeenInGetter);
  EXPECT_TRUE(target.blockSeenInSetter);
  EXPECT_FALSE(source.BlockAssign());
  EXPECT_FALSE(target.BlockAssign());

  // A template operation that raises still ends with the flag False.
  TMemoryStream broken(SettingsWith({0x03, 'B', 'a', 'd', vaInt8, 1}));
  EXPECT_NE(ErrorMessage([&] { target.LoadTemplateFromStream(broken); }), "(no exception)");
  EXPECT_FALSE(target.BlockAssign());
  TOtherComp other;
  EXPECT_NE(ErrorMessage([&] { target.AssignTemplate(&other); }), "(no exception)");
  EXPECT_FALSE(target.BlockAssign());
  EXPECT_FALSE(other.BlockAssign());
  // The getter raises in the middle of the template save.
  source.failOnSave = true;
  EXPECT_EQ(ErrorMessage([&] { source.SaveTemplateToStream(m); }), "cannot read Alpha");
  EXPECT_FALSE(source.BlockAssign());
}

TEST(QrmComponent, SubclassWithoutATableIsRefused) {
  TForgetful f;
  EXPECT_EQ(ErrorMessage([&] { Saved(f); }),
            "A class derived from TTestComp does not declare its own ClassInfo");
}

TEST(QrmComponent, EditorClassIsClassLevel) {
  EXPECT_EQ(TTestComp::StaticClassInfo().EditorClass(), "TTestCompEditor");
  TTestComp c;
  EXPECT_EQ(c.EditorClass(), "TTestCompEditor");
  EXPECT_EQ(TQrmComponent().EditorClass(), "");
  EXPECT_TRUE(TQrmComponent().Update());
  EXPECT_FALSE(c.EditorActive());
  c.SetEditorActive(true);
  EXPECT_TRUE(c.EditorActive());
}

// Each test gets its own empty folder, named after the test, which is removed again at the end.
class QrmComponentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("orb_qrmcomp_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& n) const { return (dir_ / n).string(); }
  Bytes Contents(const std::string& p) const {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::size_t Files() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));
  }
  fs::path dir_;
};

TEST_F(QrmComponentFiles, CfgFileHoldsTheSettingsStream) {
  TTestComp c;
  c.alpha = 0.01;
  c.data.values = {3};
  const std::string cfg = Path("test.cfg");
  // The file holds exactly the bytes of the settings stream.
  c.SaveToFile(cfg);
  EXPECT_EQ(Contents(cfg), Saved(c));

  TTestComp d;
  // BlockAssign starts False explicitly, so the True seen in the setter can only have come from
  // the template load.
  d.SetBlockAssign(false);
  d.LoadTemplateFromFile(cfg);
  EXPECT_TRUE(d.blockSeenInSetter);
  EXPECT_FALSE(d.BlockAssign());
  EXPECT_EQ(Saved(d), Saved(c));
}

TEST_F(QrmComponentFiles, MissingFileIsSilentlyIgnored) {
  TTestComp c;
  c.alpha = 0.7;
  // Neither a missing file nor a folder raises, and nothing is loaded or recalculated.
  c.LoadFromFile(Path("nothing.cfg"));
  c.LoadFromFile(dir_.string());  // a folder is no file either
  EXPECT_EQ(c.alpha, 0.7);
  EXPECT_EQ(c.recalcs, 0);
}

TEST_F(QrmComponentFiles, FailedSaveKeepsTheOldSettings) {
  TTestComp c;
  const std::string cfg = Path("keep.cfg");
  // After the failed save the old file is byte-for-byte unchanged, and the folder still holds
  // exactly one file, so no partial or temporary file is left behind.
  c.SaveToFile(cfg);
  const Bytes before = Contents(cfg);
  c.alpha = 0.2;
  c.failOnSave = true;
  EXPECT_EQ(ErrorMessage([&] { c.SaveToFile(cfg); }), "cannot read Alpha");
  EXPECT_EQ(Contents(cfg), before);
  EXPECT_EQ(Files(), 1u);

  // An unreachable folder fails with the path and the system's reason.
  const std::string nowhere = Path("no/dir/x.cfg");
  c.failOnSave = false;
  EXPECT_EQ(ErrorMessage([&] { c.SaveToFile(nowhere); }),
            "Cannot create file \"" + nowhere + "\". No such file or directory");
}

TEST_F(QrmComponentFiles, DamagedFileLeavesTheComponentAsItWas) {
  TTestComp c;
  c.alpha = 0.3;
  c.data.values = {1, 2, 3};
  const std::string cfg = Path("damaged.cfg");
  c.SaveToFile(cfg);
  // Cutting 9 bytes from the end cuts into the blob. The error names the property path, and alpha,
  // which comes earlier in the file with 0.3, is still 0.4 afterwards.
  fs::resize_file(cfg, fs::file_size(cfg) - 9);
  TTestComp d;
  d.alpha = 0.4;
  d.data.values = {7, 8};
  EXPECT_EQ(ErrorMessage([&] { d.LoadFromFile(cfg); }),
            "Error reading TTestComp.Data.DataValues: Stream read error");
  EXPECT_EQ(d.alpha, 0.4);
  EXPECT_EQ(d.data.values, (std::vector<double>{7, 8}));
}

TEST(QrmClasses, ComponentsAndEditorFormsByName) {
  // Registering the same classes twice does not raise.
  RegisterQrmToolsClasses();
  RegisterQrmToolsClasses();
  EXPECT_TRUE(ComponentClasses().Contains("TQrmComponent"));
  RegisterComponentClass<TTestComp>();
  TTestComp source;
  source.alpha = 0.125;
  TMemoryStream m;
  source.SaveToStream(m);
  m.SetPosition(0);
  // The class name at the start of the stream picks the registered class, and the rest of the
  // stream fills the new object.
  const std::unique_ptr<TQrmComponent> made = CreateComponentFromStream(m);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ClassName(), "TTestComp");
  EXPECT_EQ(static_cast<TTestComp*>(made.get())->alpha, 0.125);

  TMemoryStream unknown;
  WriteStreamString(unknown, "TNobody");
  unknown.SetPosition(0);
  EXPECT_EQ(ErrorMessage([&] { CreateComponentFromStream(unknown); }), "Class TNobody not found");

  // Editor forms are created by the name a component reports, under the given parent. An
  // unregistered name gives null instead of raising.
  EditorFormClasses().Register<TTestCompEditor>("TTestCompEditor");
  QWidget parent;
  std::unique_ptr<QWidget> form = EditorFormClasses().Create(source.EditorClass(), &parent);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->parentWidget(), &parent);
  EXPECT_EQ(EditorFormClasses().Create("TUnknownEditor", nullptr), nullptr);
}

}  // namespace
}  // namespace orb

/*
 * Checks writing and reading TSample through a component stream: a signature, the class name and
 * instance name, then name and value pairs closed by list ends. Write and Read wrap a
 * TMemoryStream around WriteComponentStream and ReadComponentStream. StreamOf builds streams by
 * hand for accepted spellings and malformed input. Failing reads must throw and leave the object's
 * Image() unchanged without calling Loaded. Further tests cover the class-name prefix of settings
 * streams, ResetToDefaults, the class info tables and the builder refusing faulty tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "components/persist/ComponentStream.h"
#include "components/persist/Filer.h"
#include "numeric/MathCore.h"
#include "persist/SampleClasses.h"
#include "support/ErrorMessage.h"

namespace orb {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::TSample;

// A stream of the sample class, property by property, for hand-made cases.
class StreamOf {
 public:
  // Writes the header that a written stream starts with, so each Prop call adds a property
  // directly.
  StreamOf() {
    w_.WriteSignature();
    w_.WriteShortString("TSample");
    w_.WriteShortString("");
  }
  // Writes the property name and returns the writer, so the caller picks any value encoding, valid
  // or not.
  TFilerWriter& Prop(const std::string& Name) {
    w_.WriteShortString(Name);
    return w_;
  }
  // Appends bytes directly to the memory stream, bypassing the writer. It is used after WriteValue
  // to supply a payload by hand.
  StreamOf& Raw(const Bytes& b) {
    m_.WriteBytes(b);
    return *this;
  }
  // The first list end closes the property list and the second closes the (empty) child list.
  Bytes End() {
    w_.WriteListEnd();
    w_.WriteListEnd();
    return m_.Bytes();
  }

 private:
  TMemoryStream m_;
  // It is declared after m_ so that m_ is constructed first; the writer holds that stream.
  TFilerWriter w_{m_};
};

Bytes Write(const TSample& s, const std::string& InstanceName = "") {
  TMemoryStream m;
  WriteComponentStream(m, &s, TSample::StaticClassInfo(), InstanceName);
  return m.Bytes();
}

// The default rmKeepOthers leaves properties absent from the stream as they were.
void Read(TSample& s, const Bytes& b, TReadMode mode = rmKeepOthers) {
  TMemoryStream m(b);
  ReadComponentStream(m, s.Root(), mode);
}

// Gives the exception's message, or "(no exception)" when the read succeeds.
std::string ReadError(TSample& s, const Bytes& b) {
  return testing::ErrorMessage([&] { Read(s, b); });
}

// A sample away from every default, nested values included.
TSample Changed() {
  // Every property is set away from its default, so each one is written.
  TSample s;
  s.name = "Sample1";
  s.tag = -300;
  s.dirty = true;
  s.autoUpdate = true;
  s.count = 70000;
  s.big = std::int64_t{1} << 40;
  s.shade = testing::shBlue;
  s.styles = 0b101;
  s.alpha = 0.05;
  s.caption = "Caption \xC2\xB5";
  s.grid = "StringGrid1";
  s.hidden = 5;
  s.series.caption = "Inner";
  s.series.points = {1.0, -2.5, NAN};
  return s;
}

TEST(ComponentStream, DefaultsAreSkippedAndPropertiesWithoutDefaultAlwaysWritten) {
  const TSample s;
  // Dirty has no declared default; everything else sits at its default, the
  // read-only Fixed is never written and the empty series writes nothing.
  const Bytes expected = {'T', 'P', 'F', '0', 7,   'T', 'S', 'a', 'm',     'p', 'l',
                          'e', 0,   5,   'D', 'i', 'r', 't', 'y', vaFalse, 0,   0};
  EXPECT_EQ(Write(s), expected);
  const Bytes named = Write(s, "Inst");
  // The instance name starts at byte 12: 4 signature bytes, then 1 length byte and the 7
  // characters of "TSample". It is stored as a length of 4 followed by the name.
  EXPECT_EQ(Bytes(named.begin() + 12, named.begin() + 17), (Bytes{4, 'I', 'n', 's', 't'}));
}

TEST(ComponentStream, WritesParentsFirstNestedAsDottedNamesAndBinaryLast) {
  const TSample s = Changed();
  // The written stream is parsed back with the low-level reader to see property order and value
  // codes.
  TMemoryStream m(Write(s));
  TFilerReader r(m);
  r.ReadSignature();
  EXPECT_EQ(r.ReadShortString(), "TSample");
  EXPECT_EQ(r.ReadShortString(), "");
  std::vector<std::string> names;
  std::vector<TFilerValue> values;
  // An empty name is the list end that closes the properties.
  for (std::string n; !(n = r.ReadShortString()).empty();) {
    names.push_back(n);
    values.push_back(r.ReadValue());
  }
  // The next byte is the second list end, after which nothing may remain.
  EXPECT_EQ(r.ReadByte(), 0);
  EXPECT_EQ(m.Remaining(), 0);
  // The parent's Tag comes first, then TSample's own properties, the nested series as dotted
  // names, and the binary Points last. Name and Hidden are not stored.
  EXPECT_EQ(names, (std::vector<std::string>{"Tag", "Dirty", "AutoUpdate", "Count", "Big", "Shade",
                                             "Styles", "Alpha", "Caption", "Grid", "Series.Caption",
                                             "Series.Points"}));
  // Each integer takes the smallest code that fits: -300 needs Int16, 70000 needs Int32 and 2^40
  // needs Int64.
  EXPECT_EQ(values[0].Type, vaInt16);
  EXPECT_EQ(values[1].Type, vaTrue);
  EXPECT_EQ(values[3].Type, vaInt32);
  EXPECT_EQ(values[4].Type, vaInt64);
  EXPECT_EQ(values[5].Type, vaIdent);
  EXPECT_EQ(values[5].Text, "shBlue");
  // Styles 0b101 has bits 0 and 2 set, which are written as the names of those set elements.
  EXPECT_EQ(values[6].Names, (std::vector<std::string>{"fsBold", "fsUnderline"}));
  EXPECT_EQ(values[7].Type, vaExtended);
  EXPECT_EQ(values[7].Float, 0.05);
  EXPECT_EQ(values[9].Type, vaIdent);
  EXPECT_EQ(values[11].Type, vaBinary);
  // 28 bytes: a 4-byte part followed by 8 bytes for each of the 3 points.
  EXPECT_EQ(values[11].Bytes.size(), 4u + 3 * 8);
}

TEST(ComponentStream, ReadBackGivesTheSameObject) {
  const TSample source = Changed();
  TSample target;
  Read(target, Write(source));
  // Comparing written streams compares every stored property at once.
  EXPECT_EQ(Write(target), Write(source));
  EXPECT_EQ(target.series.points.size(), 3u);
  EXPECT_TRUE(std::isnan(target.series.points[2]));
  // Not stored, so not copied.
  EXPECT_EQ(target.name, "");
  EXPECT_EQ(target.hidden, 0);
}

TEST(ComponentStream, NegativeZeroAndNaNSurvive) {
  TSample s;
  s.alpha = -0.0;
  TSample t;
  t.alpha = 7;
  // t starts at 7 and reset mode is used, so only a -0.0 actually read from the stream can leave
  // the sign bit set.
  Read(t, Write(s), rmResetToDefaults);
  EXPECT_TRUE(t.alpha == 0 && std::signbit(t.alpha));
  s.alpha = NAN;
  Read(t, Write(s));
  EXPECT_TRUE(std::isnan(t.alpha));
}

TEST(ComponentStream, SettersRunInLoadingStateAndLoadedOnce) {
  TSample t;
  Read(t, Write(Changed()));
  EXPECT_GT(t.setterCalls, 5);
  EXPECT_EQ(t.setterCallsNotLoading, 0);
  EXPECT_EQ(t.loadedCalls, 1);
  EXPECT_TRUE(t.loadingInLoaded);  // Loaded ends the loading state itself
  EXPECT_FALSE(t.loading);
}

TEST(ComponentStream, ReadsTheHostsOtherSpellings) {
  StreamOf s;
  // Property names are matched regardless of case, and an integer is accepted for a float
  // property.
  s.Prop("ALPHA").WriteInteger(2);  // integer into a float
  s.Prop("count").WriteInteger(-5);
  s.Prop("Shade").WriteIdent("SHRED");       // identifiers ignore case
  s.Prop("AutoUpdate").WriteValue(vaIdent);  // a Boolean as identifier
  s.Raw({4, 't', 'r', 'u', 'e'});
  s.Prop("Caption").WriteValue(vaWString);
  // The payload is a count of 1 followed by one 2-byte unit, which the read stores as the two
  // UTF-8 bytes checked below.
  s.Raw({1, 0, 0, 0, 0xB5, 0x00});
  s.Prop("series.CAPTION").WriteValue(vaUTF8String);
  s.Raw({1, 0, 0, 0, 'x'});
  s.Prop("Grid").WriteValue(vaNil);
  s.Prop("Name").WriteString("FromStream");  // published though not stored
  s.Prop("Tag").WriteValue(vaInt64);
  // The payload is the Int64 value 1, least significant byte first, so Tag becomes 1.
  s.Raw({1, 0, 0, 0, 0, 0, 0, 0});
  TSample t;
  t.grid = "Old";
  Read(t, s.End());
  EXPECT_EQ(t.alpha, 2.0);
  EXPECT_EQ(t.count, -5);
  EXPECT_EQ(t.shade, testing::shRed);
  EXPECT_TRUE(t.autoUpdate);
  EXPECT_EQ(t.caption, "\xC2\xB5");
  EXPECT_EQ(t.series.caption, "x");
  EXPECT_EQ(t.grid, "");
  EXPECT_EQ(t.name, "FromStream");

  // An identifier "nil" in any case names no component, as the writer codes it.
  StreamOf n;
  n.Prop("Grid").WriteValue(vaIdent);
  n.Raw({3, 'N', 'I', 'L'});
  t.grid = "Old";
  // The read keeps other properties, so Tag stays at 1 from the previous read.
  Read(t, n.End());
  EXPECT_EQ(t.grid, "");
  EXPECT_EQ(t.tag, 1);
}

TEST(ComponentStream, ResetModeSetsWhatTheStreamOmitsToDefaults) {
  TSample t = Changed();
  StreamOf s;
  s.Prop("Dirty").WriteValue(vaFalse);
  // Only Dirty is in the stream; everything else is reset according to the class table.
  Read(t, s.End(), rmResetToDefaults);
  EXPECT_EQ(t.count, 3);  // declared default
  EXPECT_EQ(t.shade, testing::shGreen);
  EXPECT_EQ(t.styles, 0u);
  EXPECT_EQ(t.alpha, 0.0);          // floats: 0
  EXPECT_EQ(t.big, 0);              // 64-bit: 0
  EXPECT_EQ(t.caption, "");         // strings: empty
  EXPECT_EQ(t.series.caption, "");  // nested, recursively
  EXPECT_FALSE(t.autoUpdate);
  EXPECT_FALSE(t.dirty);             // from the stream
  EXPECT_EQ(t.grid, "StringGrid1");  // references are left
  EXPECT_EQ(t.hidden, 5);            // not stored: left
  EXPECT_EQ(t.name, "Sample1");
  EXPECT_EQ(t.series.points.size(), 3u);  // binary data are no published property
  EXPECT_EQ(t.setterCallsNotLoading, 0);
}

TEST(ComponentStream, MalformedStreamsRaiseAndChangeNothing) {
  // The valid Alpha written first checks that a failing read leaves no part of the stream applied.
  const auto withProp = [](const std::string& name, const Bytes& value) {
    StreamOf s;
    s.Prop("Alpha").WriteFloat(0.75);  // a good value first: it must not stick
    s.Prop(name);
    s.Raw(value);
    return s.End();
  };
  struct Case {
    const char* what;
    Bytes stream;
    std::string message;
  };
  const std::string in = "Error reading TSample";
  const Case cases[] = {
      {"signature", {'T', 'P', 'F', '1', 0, 0, 0, 0}, in + ": Invalid stream format"},
      {"empty", {}, in + ": Invalid stream format"},
      {"unknown property", withProp("Nope", {vaInt8, 1}),
       in + ".Nope: Property Nope does not exist"},
      {"path through a float", withProp("Alpha.X", {vaInt8, 1}),
       in + ".Alpha.X: Property Alpha does not exist"},
      {"empty path segment", withProp("Series..Caption", {vaNil}),
       in + ".Series..Caption: Property  does not exist"},
      {"control characters in a name", withProp(std::string("No\r\0pe", 6), {vaInt8, 1}),
       in + ".No\\r\\0pe: Property No\\r\\0pe does not exist"},
      {"string into integer", withProp("Count", {vaString, 1, '7'}),
       in + ".Count: Invalid property value"},
      {"integer beyond 32 bits", withProp("Count", {vaInt64, 0, 0, 0, 0, 1, 0, 0, 0}),
       in + ".Count: Invalid property value"},
      {"unknown identifier", withProp("Shade", {vaIdent, 4, 'p', 'i', 'n', 'k'}),
       in + ".Shade: Invalid property value"},
      {"unknown set element", withProp("Styles", {vaSet, 1, 'q', 0}),
       in + ".Styles: Invalid property value"},
      {"value for an object", withProp("Series", {vaNil}), in + ".Series: Invalid property value"},
      {"binary for a string", withProp("Caption", {vaBinary, 0, 0, 0, 0}),
       in + ".Caption: Invalid property value"},
      {"no binary for binary", withProp("Series.Points", {vaInt8, 0}),
       in + ".Series.Points: Invalid property value"},
      {"read-only", withProp("Fixed", {vaInt8, 1}), in + ".Fixed: Property is read-only"},
      {"list", withProp("Caption", {vaList, 0}),
       in + ".Caption: Invalid property value (lists and collections are not supported)"},
      {"unknown code", withProp("Caption", {0x40}),
       in + ".Caption: Invalid property value (unknown value code 64)"},
      {"huge string", withProp("Caption", {vaLString, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}),
       in + ".Caption: Stream read error"},
      {"huge binary", withProp("Series.Points", {vaBinary, 0, 0, 0, 0x40, 1}),
       in + ".Series.Points: Stream read error"},
      {"bad binary payload", withProp("Series.Points", {vaBinary, 4, 0, 0, 0, 9, 0, 0, 0}),
       in + ".Series.Points: Points: bad count"},
  };
  for (const Case& c : cases) {
    // Each case starts from a changed sample, so any partial assignment would show in Image().
    TSample t = Changed();
    const Bytes before = t.Image();
    EXPECT_EQ(ReadError(t, c.stream), c.message) << c.what;
    EXPECT_EQ(t.Image(), before) << c.what;
    // Loaded must not run, and the loading state must be left on failure.
    EXPECT_EQ(t.loadedCalls, 0) << c.what;
    EXPECT_FALSE(t.loading) << c.what;
  }

  StreamOf children;
  // Bytes after the property list end are read as a child component entry, which this reader
  // refuses.
  children.Raw({0, 4, 'T', 'B', 't', 'n', 0, 0, 0});
  TSample t = Changed();
  EXPECT_EQ(ReadError(t, children.End()),
            in + ": child components are not supported in this stream");
}

TEST(ComponentStream, EveryTruncationRaisesAndChangesNothing) {
  const Bytes full = Write(Changed());
  // Every prefix shorter than the full stream, including the empty one, must throw.
  for (std::size_t n = 0; n < full.size(); ++n) {
    TSample t;
    t.alpha = 9;
    t.series.points = {4, 5};
    const Bytes before = t.Image();
    EXPECT_NE(ReadError(t, Bytes(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n))),
              "(no exception)")
        << n;
    ASSERT_EQ(t.Image(), before) << n;
    // ASSERT stops at the first failing prefix instead of reporting the same fault for every later
    // length.
    ASSERT_EQ(t.loadedCalls, 0);
  }
}

TEST(ComponentStream, SettingsStreamTagsTheClassName) {
  const TSample s = Changed();
  TMemoryStream m;
  WriteSettingsStream(m, &s, TSample::StaticClassInfo());
  const Bytes& b = m.Bytes();
  // The settings stream starts with a 4-byte length of 7 and the class name, making 11 bytes
  // before the component stream.
  EXPECT_EQ(Bytes(b.begin(), b.begin() + 11),
            (Bytes{7, 0, 0, 0, 'T', 'S', 'a', 'm', 'p', 'l', 'e'}));
  EXPECT_EQ(Bytes(b.begin() + 11, b.end()), Write(s));

  TSample t;
  // The stream is rewound so the read starts at the class name.
  m.SetPosition(0);
  ReadSettingsStream(m, t.Root());
  EXPECT_EQ(Write(t), Write(s));
}

TEST(ComponentStream, SettingsStreamOfAnotherClassIsRefusedBeforeAnyChange) {
  TMemoryStream m;
  WriteStreamString(m, "TOther");
  const Bytes body = Write(Changed());
  m.WriteBytes(body);
  m.SetPosition(0);
  TSample t;
  const Bytes before = t.Image();
  try {
    ReadSettingsStream(m, t.Root());
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Data format type missmatch: TOther <> TSample");
  }
  // Reading stops after the 4-byte length and the 6 characters of "TOther", before any property is
  // applied.
  EXPECT_EQ(m.Position(), 4 + 6);  // left after the class name
  EXPECT_EQ(t.Image(), before);
}

TEST(ComponentStream, ResetToDefaultsFollowsTheTable) {
  TSample t = Changed();
  ResetToDefaults(&t, TSample::StaticClassInfo());
  EXPECT_TRUE(t.dirty);  // no declared default: left
  EXPECT_EQ(t.count, 3);
  EXPECT_EQ(t.tag, 0);  // the parent's table too
  EXPECT_EQ(t.alpha, 0.0);
  EXPECT_EQ(t.caption, "");
  EXPECT_EQ(t.grid, "StringGrid1");
}

TEST(TypeInfo, TablesDescribeTheirClasses) {
  const TClassInfo& c = TSample::StaticClassInfo();
  EXPECT_EQ(c.Name(), "TSample");
  ASSERT_NE(c.Parent(), nullptr);
  EXPECT_EQ(c.Parent()->Name(), "TSampleBase");
  EXPECT_TRUE(c.InheritsFrom(testing::TSampleBase::StaticClassInfo()));
  EXPECT_EQ(c.Chain().size(), 2u);
  const auto tag = c.Find("tag");
  ASSERT_NE(tag.Prop, nullptr);
  // Hops 1 means Tag is found one class up the chain, in TSampleBase.
  EXPECT_EQ(tag.Hops, 1u);
  EXPECT_EQ(tag.Prop->Default, 0);
  const auto dirty = c.Find("Dirty");
  EXPECT_FALSE(dirty.Prop->Default.has_value());
  EXPECT_EQ(dirty.Prop->EnumNames, (std::vector<std::string>{"False", "True"}));
  // Points is found only in the series class's own table, not in its owner's.
  EXPECT_EQ(c.Find("Points").Prop, nullptr);  // the nested class's, not this one's
  EXPECT_NE(testing::TSampleSeries::StaticClassInfo().Find("points").Defined, nullptr);
  EXPECT_FALSE(c.Find("Fixed").Prop->HasSetter());
  EXPECT_EQ(c.EditorClass(), "");
}

// A minimal class whose single int accessor pair is registered in invalid ways below.
struct TTwice {
  int a = 0;
  int A() const { return a; }
  void SetA(int v) { a = v; }
};

TEST(TypeInfo, FaultyTablesAreRefusedWhenBuilt) {
  // Each table below is rejected with std::logic_error while it is being built, not when a stream
  // is read.
  EXPECT_THROW(TClassBuilder<TTwice>("TTwice")
                   .Integer("A", &TTwice::A, &TTwice::SetA)
                   .Integer("a", &TTwice::A, &TTwice::SetA),
               std::logic_error);
  EXPECT_THROW(TClassBuilder<TTwice>("TTwice").Integer("A.B", &TTwice::A, &TTwice::SetA),
               std::logic_error);
  EXPECT_THROW(TClassBuilder<TTwice>("TTwice").Float("A", &TTwice::A, &TTwice::SetA).Default(1),
               std::logic_error);
  EXPECT_THROW(
      TClassBuilder<TTwice>("TTwice").Enumeration("A", &TTwice::A, &TTwice::SetA, {"x"}).Default(1),
      std::logic_error);
  EXPECT_THROW(TClassBuilder<TTwice>("TTwice").Object(
                   "S", [](TTwice&) -> testing::TSample* { return nullptr; },
                   testing::TSampleSeries::StaticClassInfo()),
               std::logic_error);
}

}  // namespace
}  // namespace orb

// Test classes covering every property kind of the reflection tables: a
// root class whose parent table sits at a non-zero offset inside it (so the
// upcasts are exercised), and a nested persistent object with a defined
// binary property. Shared by the stream tests and the reader's fuzz target.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/persist/ComponentStream.h"
#include "components/persist/TypeInfo.h"
#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"

namespace orb::testing {

// The names given to Enumeration in TSample are listed in this order, so ordinals 0 to 2 match
// them.
enum TShade : int { shRed, shGreen, shBlue };

// Points: int32 count, then the doubles; a count that does not match the
// bytes raises, as a real binary reader must.
class TSampleSeries {
 public:
  static const TClassInfo& StaticClassInfo() {
    // The table is built once on first call; Points is stored only while the predicate sees a
    // non-empty series.
    static const TClassInfo info =
        TClassBuilder<TSampleSeries>("TSampleSeries")
            .String("Caption", &TSampleSeries::Caption, &TSampleSeries::SetCaption)
            .Binary("Points", &TSampleSeries::WritePoints, &TSampleSeries::ReadPoints,
                    [](const TSampleSeries& s) { return !s.points.empty(); })
            .Build();
    return info;
  }
  const std::string& Caption() const { return caption; }
  void SetCaption(const std::string& v) { caption = v; }
  // Layout: an int32 count, then each double; two points take 4 + 16 = 20 bytes.
  void WritePoints(TByteStream& s) const {
    s.WriteInt32(static_cast<std::int32_t>(points.size()));
    for (double p : points) s.WriteDouble(p);
  }
  void ReadPoints(TByteStream& s) {
    const std::int32_t n = s.ReadInt32();
    // The count must match the remaining bytes exactly: after the count of a 20-byte payload, 16
    // bytes remain, which fits a count of 2.
    if (n < 0 || static_cast<std::int64_t>(n) * 8 != s.Remaining()) ERaise("Points: bad count");
    // Reading into a local means points changes only after every value has been read.
    std::vector<double> read(static_cast<std::size_t>(n));
    for (double& p : read) p = s.ReadDouble();
    points = std::move(read);
  }

  std::string caption;
  std::vector<double> points;
};

// Being polymorphic and holding data, this first base places TSampleBase at a non-zero offset
// inside TSample.
class TSamplePad {
 public:
  virtual ~TSamplePad() = default;
  double pad[2] = {0, 0};
};

class TSampleBase {
 public:
  static const TClassInfo& StaticClassInfo() {
    // Name is marked Stored(false), which is why Image appends it by hand.
    static const TClassInfo info = TClassBuilder<TSampleBase>("TSampleBase")
                                       .String("Name", &TSampleBase::Name, &TSampleBase::SetName)
                                       .Stored(false)
                                       .Integer("Tag", &TSampleBase::Tag, &TSampleBase::SetTag)
                                       .Default(0)
                                       .Build();
    return info;
  }
  const std::string& Name() const { return name; }
  void SetName(const std::string& v) { name = v; }
  int Tag() const { return tag; }
  void SetTag(int v) { tag = v; }

  std::string name;
  int tag = 0;
};

class TSample : public TSamplePad, public TSampleBase {
 public:
  static const TClassInfo& StaticClassInfo() {
    using S = TSample;
    // The parent table brings in Name and Tag; Fixed has no setter, and Series nests the series'
    // own table.
    static const TClassInfo info =
        TClassBuilder<TSample, TSampleBase>("TSample", TSampleBase::StaticClassInfo())
            .Boolean("Dirty", &S::Dirty, &S::SetDirty)
            .Boolean("AutoUpdate", &S::AutoUpdate, &S::SetAutoUpdate)
            .Default(false)
            .Integer("Count", &S::Count, &S::SetCount)
            .Default(3)
            .Int64("Big", &S::Big, &S::SetBig)
            .Enumeration("Shade", &S::Shade, &S::SetShade, {"shRed", "shGreen", "shBlue"})
            .Default(shGreen)
            .Set("Styles", &S::Styles, &S::SetStyles, {"fsBold", "fsItalic", "fsUnderline"})
            .Default(0)
            .Float("Alpha", &S::Alpha, &S::SetAlpha)
            .String("Caption", &S::Caption, &S::SetCaption)
            .Reference("Grid", &S::Grid, &S::SetGrid)
            .Integer("Hidden", &S::Hidden, &S::SetHidden)
            .Stored(false)
            .Integer("Fixed", &S::Fixed, nullptr)
            .Object("Series", &S::Series, TSampleSeries::StaticClassInfo())
            .Build();
    return info;
  }

  bool Dirty() const { return dirty; }
  // Every setter calls Seen before storing, so tests can count writes made during and outside
  // loading.
  void SetDirty(bool v) {
    Seen();
    dirty = v;
  }
  bool AutoUpdate() const { return autoUpdate; }
  // The comma sequences Seen and the store, as the other setters do in two statements.
  void SetAutoUpdate(bool v) { Seen(), autoUpdate = v; }
  int Count() const { return count; }
  void SetCount(int v) {
    Seen();
    count = v;
  }
  std::int64_t Big() const { return big; }
  void SetBig(std::int64_t v) {
    Seen();
    big = v;
  }
  TShade Shade() const { return shade; }
  void SetShade(TShade v) {
    Seen();
    shade = v;
  }
  std::uint32_t Styles() const { return styles; }
  void SetStyles(std::uint32_t v) {
    Seen();
    styles = v;
  }
  double Alpha() const { return alpha; }
  void SetAlpha(double v) {
    Seen();
    alpha = v;
  }
  const std::string& Caption() const { return caption; }
  void SetCaption(const std::string& v) {
    Seen();
    caption = v;
  }
  std::string Grid() const { return grid; }
  void SetGrid(const std::string& v) {
    Seen();
    grid = v;
  }
  int Hidden() const { return hidden; }
  void SetHidden(int v) {
    Seen();
    hidden = v;
  }
  int Fixed() const { return fixed; }
  // Returns a mutable reference, the form the Object property is given.
  TSampleSeries& Series() { return series; }

  // The loading protocol, observed.
  TStreamRoot Root() {
    // Bundles the instance, its class table and the two callbacks the loader invokes.
    TStreamRoot r;
    r.Instance = this;
    r.Class = &StaticClassInfo();
    r.SetLoading = [this](bool v) { loading = v; };
    // Records how often Loaded runs and whether the loading flag was still set when it ran.
    r.Loaded = [this] {
      ++loadedCalls;
      loadingInLoaded = loading;
    };
    return r;
  }

  // Every published value and the series, as a written stream of everything:
  // two objects are equal when their images are.
  std::vector<std::uint8_t> Image() const {
    // Hidden is also Stored(false), so it is appended too, narrowed to its low byte: 300 appends
    // 44.
    TMemoryStream m;
    WriteComponentStream(m, this, StaticClassInfo());
    std::vector<std::uint8_t> image = m.Bytes();
    image.insert(image.end(), name.begin(), name.end());
    image.push_back(static_cast<std::uint8_t>(hidden));
    return image;
  }

  bool dirty = false;
  bool autoUpdate = false;
  int count = 3;
  std::int64_t big = 0;
  TShade shade = shGreen;
  std::uint32_t styles = 0;
  double alpha = 0;
  std::string caption;
  std::string grid;
  int hidden = 0;
  int fixed = 11;
  TSampleSeries series;

  // Set only through the SetLoading callback of Root.
  bool loading = false;
  bool loadingInLoaded = false;
  int loadedCalls = 0;
  int setterCalls = 0;
  // Counts only setter calls made while loading is false.
  int setterCallsNotLoading = 0;

 private:
  void Seen() {
    ++setterCalls;
    if (!loading) ++setterCallsNotLoading;
  }
};

}  // namespace orb::testing

// The component stream reader on arbitrary bytes. Beyond "no crash" it
// checks the reader's promises: a failed read leaves the object exactly as
// it was and never calls Loaded; a successful one calls Loaded once, and
// what it produced writes and reads back to the same state.
//
// Input starting with "TPF0" is a component stream, anything else a settings
// stream (counted class name first). Component streams are also read into an
// object holding a vector and a matrix, so "DataValues" reaches their readers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "components/persist/ComponentStream.h"
#include "components/persist/DataClasses.h"
#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"
#include "numeric/Qrm.h"
#include "numeric/StartUp.h"
#include "persist/SampleClasses.h"

namespace {

using orb::testing::TSample;

void Check(bool ok) {
  if (!ok) std::abort();
}

std::vector<std::uint8_t> Written(const TSample& s) {
  orb::TMemoryStream m;
  orb::WriteComponentStream(m, &s, TSample::StaticClassInfo());
  return m.Bytes();
}

TSample Prepared() {
  TSample s;
  s.name = "Fuzz";
  s.count = 12;
  s.alpha = 0.25;
  s.caption = "before";
  s.grid = "Grid1";
  s.series.caption = "inner";
  s.series.points = {1.0, 2.0};
  return s;
}

void ReadOnce(std::span<const std::uint8_t> Data, orb::TReadMode Mode) {
  TSample s = Prepared();
  const std::vector<std::uint8_t> before = s.Image();
  orb::TMemoryStream m(Data);
  const bool component = Data.size() >= 4 && std::memcmp(Data.data(), "TPF0", 4) == 0;
  bool ok = true;
  try {
    if (component)
      orb::ReadComponentStream(m, s.Root(), Mode);
    else
      orb::ReadSettingsStream(m, s.Root(), Mode);
  } catch (const orb::Exception&) {
    ok = false;
  }
  Check(!s.loading);
  if (!ok) {
    Check(s.Image() == before);
    Check(s.loadedCalls == 0);
    return;
  }
  Check(s.loadedCalls == 1);
  TSample copy;
  orb::TMemoryStream again(Written(s));
  orb::ReadComponentStream(again, copy.Root(), orb::rmResetToDefaults);
  Check(Written(copy) == Written(s));
}

class TDataHolder {
 public:
  static const orb::TClassInfo& StaticClassInfo() {
    static const orb::TClassInfo info =
        orb::TClassBuilder<TDataHolder>("TDataHolder")
            .Object("DataVec1", &TDataHolder::DataVec1, orb::VecClassInfo())
            .Object("Data", &TDataHolder::Data, orb::QrmClassInfo())
            .Build();
    return info;
  }
  orb::TVec& DataVec1() { return vec; }
  orb::TQrm& Data() { return qrm; }
  std::vector<std::uint8_t> Image() const {
    orb::TMemoryStream m;
    orb::WriteComponentStream(m, this, StaticClassInfo());
    return m.Bytes();
  }
  orb::TVec vec;
  orb::TQrm qrm;
};

void ReadIntoData(std::span<const std::uint8_t> Data) {
  TDataHolder h;
  h.vec.SetIt(false, {1.0, 2.0, 3.0});
  h.vec.SetCaption("before");
  h.qrm.SetIt(2, 2, true, {1, 2, 3, 4, 5, 6, 7, 8});
  const std::vector<std::uint8_t> before = h.Image();
  orb::TMemoryStream m(Data);
  orb::TStreamRoot root;
  root.Instance = &h;
  root.Class = &TDataHolder::StaticClassInfo();
  try {
    orb::ReadComponentStream(m, root);
  } catch (const orb::Exception&) {
    Check(h.Image() == before);
    return;
  }
  // The vector and matrix headers store counts and Tag as singles, so one round trip
  // may round a Tag beyond 2^24; from then on the state must be stable.
  TDataHolder once, twice;
  orb::TMemoryStream first(h.Image());
  root.Instance = &once;
  orb::ReadComponentStream(first, root);
  orb::TMemoryStream second(once.Image());
  root.Instance = &twice;
  orb::ReadComponentStream(second, root);
  Check(twice.Image() == once.Image());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orb::StartUpNumericCore();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::span<const std::uint8_t> data(Data, Size);
  ReadOnce(data, orb::rmKeepOthers);
  ReadOnce(data, orb::rmResetToDefaults);
  if (Size >= 4 && std::memcmp(Data, "TPF0", 4) == 0) ReadIntoData(data);
  return 0;
}

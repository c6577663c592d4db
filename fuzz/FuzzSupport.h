// What the fuzz targets of the numeric core share.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "numeric/StartUp.h"

namespace orb::fuzz {

// A broken promise is a crash for the fuzzer.
inline void Check(bool ok) {
  if (!ok) std::abort();
}

// Starts the numeric core on the first input; it runs until the process ends.
inline void StartOnce() {
  static const bool started = [] {
    StartUpNumericCore();
    return true;
  }();
  (void)started;
}

// Bytes of raw values, to compare states bit for bit (NaN payloads included).
class TImage {
 public:
  TImage& Add(const void* p, std::size_t n) {
    const auto* c = static_cast<const std::uint8_t*>(p);
    bytes_.insert(bytes_.end(), c, c + n);
    return *this;
  }
  template <class T>
  TImage& Add(const T& Value) {
    return Add(&Value, sizeof Value);
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The stream that Obj writes in Precision.
template <class T>
std::vector<std::uint8_t> Saved(const T& Obj, int Precision) {
  TMemoryStream m;
  Obj.SaveToStream(m, static_cast<std::uint8_t>(Precision), 0);
  return m.Bytes();
}

// Obj holds dimensions that a single-precision header cannot hold exactly
// (old files may): the writer must refuse it without writing anything.
template <class T>
void CheckWriterRefuses(const T& Obj) {
  TMemoryStream out;
  try {
    Obj.SaveToStream(out, 0, 0);
  } catch (const Exception&) {
    Check(out.Size() == 0);
    return;
  }
  Check(false);
}

}  // namespace orb::fuzz

// The ".vec" reader on arbitrary bytes. Beyond "no crash" it checks the
// reader's promises: a failed load leaves the vector exactly as it was, a
// successful one reports every stored value, and what it produced writes and
// reads back to the same bytes in precision 0 and to the same shape in the
// other precisions.
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"

namespace {

using namespace orb::fuzz;

std::vector<std::uint8_t> Image(const orb::TVec& v) {
  TImage image;
  image.Add(v.Length()).Add(v.Complex()).Add(v.ConditionCheck()).Add(v.Tag());
  image.Add(v.Caption().data(), v.Caption().size());
  image.Add(v.Doubles().data(), v.Doubles().size_bytes());
  return image.Bytes();
}

void LoadInto(orb::TVec& v, std::span<const std::uint8_t> Data, std::size_t Salt) {
  const std::vector<std::uint8_t> before = Image(v);
  orb::TMemoryStream m(Data);
  int count = -1;
  try {
    count = v.LoadFromStream(m);
  } catch (const orb::Exception&) {
    Check(Image(v) == before);
    return;
  }
  Check(count == v.DoubleCount());
  if (v.Length() > (1 << 24)) return CheckWriterRefuses(v);
  const std::vector<std::uint8_t> again = Saved(v, 0);
  orb::TVec back;
  orb::TMemoryStream m2(again);
  Check(back.LoadFromStream(m2) == count);
  Check(Saved(back, 0) == again);
  // Any other precision writes and reads the same shape.
  orb::TMemoryStream m3(Saved(v, static_cast<int>(Salt % 10)));
  orb::TVec other;
  Check(other.LoadFromStream(m3) == count);
  Check(other.Length() == v.Length() && other.Complex() == v.Complex());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  StartOnce();
  const std::span<const std::uint8_t> data(Data, Size);
  orb::TVec full;
  full.SetIt(false, {1, 2, 3, 4, 5, 6});
  full.SetCaption("before");
  full.SetTag(7);
  LoadInto(full, data, Size);
  // A sub-range takes only its own length.
  orb::TVec window;
  window.SetIt(false, {1, 2, 3, 4, 5, 6, 7, 8});
  window.SetSubRange(2, 4);
  LoadInto(window, data, Size + 1);
  return 0;
}

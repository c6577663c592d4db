// The ".qrm" reader on arbitrary bytes, with the promises checked as for the
// vector reader: a failed load leaves the matrix exactly as it was, a
// successful one reports every stored value and writes and reads back to the
// same bytes in precision 0 and to the same shape in the other precisions.
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "numeric/ByteStream.h"
#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"

namespace {

using namespace orb::fuzz;

std::vector<std::uint8_t> Image(const orb::TQrm& q) {
  TImage image;
  for (int x : {q.Rows(), q.Cols(), int(q.Complex()), int(q.Quadratic()), int(q.AutoQrmType()),
                int(q.EigGenType()), int(q.Balance()), int(q.ConditionCheck()),
                int(q.ConditionNumber()), int(q.RefineSolution()), int(q.TriangleForm()),
                int(q.TriangleUnit()), q.SuperDiag(), q.SubDiag(), int(q.Tag())})
    image.Add(x);
  image.Add(q.Caption().data(), q.Caption().size());
  image.Add(q.Doubles().data(), q.Doubles().size_bytes());
  return image.Bytes();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  StartOnce();
  orb::TQrm q;
  q.SetIt(2, 3, false, {1, 2, 3, 4, 5, 6});
  q.SetCaption("before");
  q.SetTag(7);
  q.SetSubDiag(1);
  const std::vector<std::uint8_t> before = Image(q);
  orb::TMemoryStream m(std::span<const std::uint8_t>(Data, Size));
  int count = -1;
  try {
    count = q.LoadFromStream(m);
  } catch (const orb::Exception&) {
    Check(Image(q) == before);
    return 0;
  }
  Check(count == q.DoubleCount());
  Check(q.ElementCount() == 0 || q.Quadratic() == (q.Rows() == q.Cols()));
  if (q.Rows() > (1 << 24) || q.Cols() > (1 << 24)) {
    CheckWriterRefuses(q);
    return 0;
  }
  const std::vector<std::uint8_t> again = Saved(q, 0);
  orb::TQrm back;
  orb::TMemoryStream m2(again);
  Check(back.LoadFromStream(m2) == count);
  Check(Saved(back, 0) == again);
  orb::TMemoryStream m3(Saved(q, static_cast<int>(Size % 10)));
  orb::TQrm other;
  Check(other.LoadFromStream(m3) == count);
  Check(other.Rows() == q.Rows() && other.Cols() == q.Cols() && other.Complex() == q.Complex());
  return 0;
}

// The delimited-text reader on arbitrary text: the first byte picks the
// delimiter, the rest is split into lines as a text file's are
// (TextToLines). A read either raises the core's exception or gives a matrix
// of one row per line and the fields of the first line as columns; what it
// gives writes as text and reads back to the same shape, kind and values (to
// the 15 digits of the text).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"

namespace {

using orb::fuzz::Check;

bool Close(double a, double b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  // 15 significant digits round the largest doubles up past the range.
  if (std::fabs(a) > 1e308 || std::fabs(b) > 1e308) return true;
  return a == b || std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  orb::fuzz::StartOnce();
  if (Size == 0) return 0;
  static const char* const kDelimiters[] = {";", ",", "\t", " ", ", ", "|", "::", ""};
  const std::string_view delimiter = kDelimiters[Data[0] % 8];
  const std::string_view text(reinterpret_cast<const char*>(Data) + 1, Size - 1);
  const std::vector<std::string> lines = orb::TextToLines(text);
  orb::TQrm q;
  try {
    q.StringsToValues(lines, delimiter);
  } catch (const orb::Exception&) {
    return 0;
  }
  Check(q.Rows() == static_cast<int>(lines.size()));
  Check(q.Cols() == orb::CountFields(lines, 0, delimiter));
  if (delimiter.empty()) return 0;  // a single column: nothing to split on

  std::vector<std::string> written;
  q.ValuesToStrings(written, delimiter, "", "");
  orb::TQrm back;
  back.StringsToValues(written, delimiter);
  Check(back.Rows() == q.Rows() && back.Cols() == q.Cols() && back.Complex() == q.Complex());
  const auto a = q.Doubles(), b = back.Doubles();
  for (std::size_t i = 0; i < a.size(); ++i) Check(Close(a[i], b[i]));
  return 0;
}

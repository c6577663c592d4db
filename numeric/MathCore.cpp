#include "numeric/MathCore.h"

#include "numeric/Rethrow.h"

namespace orb {

void ERaise(const std::string& Msg) { throw Exception(Msg); }

std::string VisibleText(std::string_view Text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(Text.size());
  for (const char ch : Text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7F) {
      out += ch;
      continue;
    }
    out += '\\';
    switch (c) {
      case '\t':
        out += 't';
        break;
      case '\r':
        out += 'r';
        break;
      case '\n':
        out += 'n';
        break;
      case 0:
        out += '0';
        break;
      default:
        out += 'x';
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
  }
  return out;
}

void RaisePrefixed(std::string_view Name, std::string_view Msg) {
  std::string text;
  text.reserve(Name.size() + 3 + Msg.size());
  text.append(Name).append(" : ").append(Msg);
  ERaise(text);
}

// The constants need no filling: NaN, INF, CNAN, CINF and FactorialTable are
// compile-time values with the bits required (checked in MathCore.h). What is
// left is the environment of the calling thread; the word found before is
// deliberately not kept, nothing restores it.
void StartUpMathCore() {
  ClearFPUExceptions();
  SetControlWord(FPUControlWord);
  ClearFPUExceptions();
}

}  // namespace orb

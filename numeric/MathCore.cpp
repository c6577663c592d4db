#include "numeric/MathCore.h"

#include "numeric/Rethrow.h"

namespace orb {

void ERaise(const std::string& Msg) { throw Exception(Msg); }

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

#include "numeric/MathCore.h"

#include <cmath>

namespace orb {

void ERaise(const std::string& Msg) { throw Exception(Msg); }

namespace {

// Bytes in the largest unit that leaves at least 1, one decimal (binary units).
std::string MemorySize(double Bytes) {
  static constexpr const char* kUnits[] = {"bytes", "KB", "MB", "GB", "TB"};
  int u = 0;
  while (u < 4 && Bytes >= 1024) {
    Bytes /= 1024;
    ++u;
  }
  if (u == 0) return std::to_string(static_cast<long long>(Bytes)) + " bytes";
  const long long tenths = std::llround(Bytes * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[u];
}

[[noreturn]] void RaiseOutOfMemoryFor(std::string_view Routine, const std::string& What,
                                      double Bytes) {
  ERaise(std::string(Routine) + ": out of memory for " + What + " (" + MemorySize(Bytes) + ")");
}

}  // namespace

void RaiseOutOfMemory(std::string_view Routine, std::int64_t Rows, std::int64_t Cols,
                      bool Complex) {
  RaiseOutOfMemoryFor(Routine,
                      "a " + std::to_string(Rows) + " x " + std::to_string(Cols) +
                          (Complex ? " complex" : " real") + " matrix",
                      double(Rows) * double(Cols) * (Complex ? 16 : 8));
}

void RaiseOutOfMemory(std::string_view Routine, std::int64_t Length, bool Complex) {
  RaiseOutOfMemoryFor(Routine,
                      std::string(Complex ? "a complex" : "a real") + " vector of " +
                          std::to_string(Length) + " elements",
                      double(Length) * (Complex ? 16 : 8));
}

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

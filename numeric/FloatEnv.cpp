// The floating-point environment of the calling thread.
//
// On x86 the x87 control word is loaded and stored directly. Its six
// exception masks (bits 0-5) and its rounding control (bits 10-11) have the
// same layout as MXCSR bits 7-12 and 13-14, so they are mirrored there: on
// x86-64 doubles run on SSE, and a word that only reached the x87 unit would
// govern nothing but long double arithmetic. Flush-to-zero and
// denormals-are-zero are always cleared: subnormal results are values here.
//
// Elsewhere the word is kept per thread and its rounding control is passed
// to <cfenv>; exception masks stay as the platform has them (all masked on
// every supported target).
#include <cfenv>
#include <cstdint>

#include "numeric/MathCore.h"

namespace orb {

namespace {

constexpr std::uint16_t kExceptionMasks = 0x003F;
constexpr std::uint16_t kPrecisionControl = 0x0300;
constexpr std::uint16_t kRoundingControl = 0x0C00;
// Bit 6 is reserved and reads back as one on current processors.
constexpr std::uint16_t kReservedBits = 0x0040;

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ORB_X87 1

std::uint16_t LoadX87() {
  std::uint16_t cw;
  __asm__ __volatile__("fnstcw %0" : "=m"(cw));
  return cw;
}

void StoreX87(std::uint16_t cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw)); }

#if defined(__SSE__)
constexpr std::uint32_t kMxcsrFlags = 0x003F;
constexpr std::uint32_t kMxcsrDenormalsAreZero = 0x0040;
constexpr std::uint32_t kMxcsrMasks = 0x1F80;
constexpr std::uint32_t kMxcsrRounding = 0x6000;
constexpr std::uint32_t kMxcsrFlushToZero = 0x8000;

std::uint32_t LoadMxcsr() {
  std::uint32_t m;
  __asm__ __volatile__("stmxcsr %0" : "=m"(m));
  return m;
}

void StoreMxcsr(std::uint32_t m) { __asm__ __volatile__("ldmxcsr %0" : : "m"(m)); }

void MirrorToMxcsr(std::uint16_t cw) {
  std::uint32_t m = LoadMxcsr();
  m &= ~(kMxcsrMasks | kMxcsrRounding | kMxcsrFlushToZero | kMxcsrDenormalsAreZero);
  m |= static_cast<std::uint32_t>(cw & kExceptionMasks) << 7;
  m |= static_cast<std::uint32_t>(cw & kRoundingControl) << 3;
  StoreMxcsr(m);
}

void ClearMxcsrFlags() { StoreMxcsr(LoadMxcsr() & ~kMxcsrFlags); }
#else
void MirrorToMxcsr(std::uint16_t) {}
void ClearMxcsrFlags() {}
#endif

#else
thread_local std::uint16_t t_controlWord = FPUControlWord;

int CfenvRounding(std::uint16_t cw) {
  switch ((cw & kRoundingControl) >> 10) {
#ifdef FE_DOWNWARD
    case 1:
      return FE_DOWNWARD;
#endif
#ifdef FE_UPWARD
    case 2:
      return FE_UPWARD;
#endif
#ifdef FE_TOWARDZERO
    case 3:
      return FE_TOWARDZERO;
#endif
    default:
      return FE_TONEAREST;
  }
}
#endif

}  // namespace

std::uint16_t GetControlWord() {
#ifdef ORB_X87
  return LoadX87() & ~kReservedBits;
#else
  return t_controlWord;
#endif
}

void SetControlWord(std::uint16_t CW) {
#ifdef ORB_X87
  StoreX87(CW);
  MirrorToMxcsr(CW);
#else
  t_controlWord = CW & ~kReservedBits;
  std::fesetround(CfenvRounding(CW));
#endif
}

std::uint16_t SetTruncRounding() {
  const std::uint16_t old = GetControlWord();
  SetControlWord(old | kPrecisionControl | kRoundingControl);
  return old;
}

void ClearFPUExceptions() {
#ifdef ORB_X87
  __asm__ __volatile__("fnclex");
  ClearMxcsrFlags();
#else
  std::feclearexcept(FE_ALL_EXCEPT);
#endif
}

}  // namespace orb

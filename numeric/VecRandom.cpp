// Random filling and ramps of TVec.
//
// Seeding protocol of both generators (uniform shown, normal alike with its
// mean and deviation): a stream is seeded when it is unseeded, or, for the
// forms with arguments, when the bounds differ from those it holds. The seed
// is 65536 plus a program-wide random integer below 0x7FFEFFFF; the stream
// then advances past c + Length draws (c = 100 plus a program-wide random
// integer below 100) before the first values are drawn into the vector.
// ResetRand, and giving a vector back to the pool, make both unseeded.
#include <cstdint>

#include "numeric/MathCore.h"
#include "numeric/Orbanum.h"
#include "numeric/RandomStream.h"

namespace orb {

namespace {

constexpr std::uint32_t kSeedRange = 0x7FFEFFFF;
constexpr double kSeedBase = 0x10000;

// The draws a stream skips after seeding, in raw 64-bit steps.
std::uint64_t WarmUp(const TVec& v) {
  const std::uint64_t c = 100 + HostRandom(100);
  return (c + static_cast<std::uint64_t>(v.Length())) * (v.Complex() ? 2 : 1);
}

}  // namespace

void TVec::SeedUniform(double Low, double High) {
  kernels::RandUniInit(kSeedBase + HostRandom(kSeedRange), Low, High, uniState_);
  uniState_.Stream.Discard(WarmUp(*this));
  uniSeeded_ = true;
}

void TVec::SeedGauss(double Mean, double StdDev) {
  kernels::RandGausInit(kSeedBase + HostRandom(kSeedRange), Mean, StdDev, gaussState_);
  gaussState_.Stream.Discard(WarmUp(*this));
  gaussSeeded_ = true;
}

TVec& TVec::RandUniform(double Low, double High) {
  if (IsInf(Low) || IsInf(High)) ERaise("RandUniform: Low or High is infinite");
  if (length_ == 0) return *this;
  if (!uniSeeded_ || Low != uniState_.Low || High != uniState_.High) SeedUniform(Low, High);
  kernels::RandUni(uniState_, view_, DoubleCount());
  return *this;
}

TVec& TVec::RandUniform() {
  if (length_ == 0) return *this;
  if (!uniSeeded_) SeedUniform(0.0, 1.0);
  kernels::RandUni(uniState_, view_, DoubleCount());
  return *this;
}

TVec& TVec::RandGauss(double Mean, double StdDev) {
  if (length_ == 0) return *this;
  if (!gaussSeeded_ || Mean != gaussState_.Mean || StdDev != gaussState_.StdDev)
    SeedGauss(Mean, StdDev);
  kernels::RandGaus(gaussState_, view_, DoubleCount());
  return *this;
}

TVec& TVec::RandGauss() {
  if (length_ == 0) return *this;
  if (!gaussSeeded_) SeedGauss(0.0, 1.0);
  kernels::RandGaus(gaussState_, view_, DoubleCount());
  return *this;
}

TVec& TVec::Ramp(double Offset, double Step) {
  double* d = view_;
  const int n = length_;
  if (!complex_) {
    if (Offset == 0.0) {
      for (int i = 0; i < n; ++i) d[i] = Step * i;
    } else {
      for (int i = 0; i < n; ++i) d[i] = Offset + Step * i;
    }
  } else {
    for (int i = 0; i < n; ++i) {
      d[2 * i] = Offset + Step * i;
      d[2 * i + 1] = 0.0;
    }
  }
  return *this;
}

}  // namespace orb

// Random streams of the numeric core: the per-vector uniform and normal
// generators, and the program-wide source that seeds them.
//
// Every vector owns two streams (uniform and normal), each with its own
// xoshiro256** state (Blackman and Vigna 2018, "Scrambled linear pseudorandom
// number generators"; period 2^256 - 1, equidistributed in four dimensions).
// A stream is seeded from a 32-bit seed drawn from the program-wide source,
// expanded by SplitMix64 as the authors recommend, so nearby seeds give
// unrelated states. Streams are plain values: copying one forks the sequence.
//
// The fill routines write n doubles (complex storage as 2n doubles, both parts
// drawn), consume nothing for n <= 0, and keep no state beyond the stream.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orb {

class TRandStream {
 public:
  // A fixed, valid state; Seed gives the stream its real one.
  constexpr TRandStream() = default;

  // State from SplitMix64 over Seed (never the all-zero state).
  void Seed(std::uint64_t Seed);
  // The next 64 random bits.
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // A double on [0, 1) with 53 random bits (multiples of 2^-53).
  double Uniform01() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Uniform integer on [0, N) without modulo bias (Lemire 2019); 0 for N = 0.
  std::uint32_t Below(std::uint32_t N);
  // Advances the stream as N calls of Next would.
  void Discard(std::uint64_t N) {
    for (std::uint64_t i = 0; i < N; ++i) Next();
  }

  // The raw state, for tests of the generator against its reference.
  void SetState(const std::uint64_t (&S)[4]) {
    for (int i = 0; i < 4; ++i) s_[i] = S[i];
  }

 private:
  static constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4] = {0x9E3779B97F4A7C15u, 0xBF58476D1CE4E5B9u, 0x94D049BB133111EBu,
                         0x2545F4914F6CDD1Du};
};

// State of a vector's uniform generator: the bounds it was seeded with and
// its stream.
struct TRandUniState {
  double Low = 0.0;
  double High = 0.0;
  TRandStream Stream;
};

// State of a vector's normal generator: mean and deviation first, then the
// stream.
struct TRandGaussState {
  double Mean = 0.0;
  double StdDev = 0.0;
  TRandStream Stream;
};

namespace kernels {

// Seeds State for values on [Low, High) (or with Mean and StdDev). Seed is an
// integral value (the seeding protocol passes 65536 .. 2147483646).
void RandUniInit(double Seed, double Low, double High, TRandUniState& State);
void RandGausInit(double Seed, double Mean, double StdDev, TRandGaussState& State);

// Uniform values Low + (High - Low)·u on [Low, High): strictly below High
// whenever High > Low (a value that rounds up to High is drawn again), Low
// for High = Low. Bounds whose difference overflows are handled without
// overflow; an infinite bound is not redrawn (the values are not finite).
// One 64-bit draw per value, except for the rare redraws.
void RandUni(TRandUniState& State, double* d, std::ptrdiff_t n);
// Normal values Mean + StdDev·z, z standard normal by the ziggurat method
// (Marsaglia and Tsang 2000, 256 layers, 52-bit abscissae with the layer and
// the sign taken from other bits of the same draw; Marsaglia's 1964 tail).
void RandGaus(TRandGaussState& State, double* d, std::ptrdiff_t n);

}  // namespace kernels

// ---------------------------------------------------------------------------
// The program-wide random source that seeds the vectors' streams. It is
// seeded once from the clock at start-up (RandomizeHostRandom); before that it
// runs from a fixed state. Thread-safe.

// A uniform integer on [0, N).
std::uint32_t HostRandom(std::uint32_t N);
// Reseeds the source from the clock and the system's entropy source.
void RandomizeHostRandom();
// For tests only: reseeds the source with Seed, so that every vector seeded
// afterwards draws a reproducible sequence.
void SeedHostRandomForTesting(std::uint64_t Seed);

}  // namespace orb

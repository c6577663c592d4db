// The random streams: xoshiro256**, the uniform and ziggurat normal fills, and
// the program-wide seeding source.
#include "numeric/RandomStream.h"

#include <bit>
#include <chrono>
#include <cmath>
#include <mutex>
#include <random>

#include "numeric/MathCore.h"

namespace orb {

namespace {

// SplitMix64 (Steele, Lea and Flood 2014), the seeding generator that the
// authors of xoshiro recommend: consecutive outputs of any start value are
// unrelated, and four of them are never all zero in practice (and are
// replaced if they were).
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// Ziggurat tables for 256 layers of equal area V under f(x) = exp(-x²/2)
// (Marsaglia and Tsang 2000). x[0] = V/f(R) is the width of the base layer
// with the tail folded in, x[1] = R, x[i+1] = f⁻¹(f(x[i]) + V/x[i]), x[256] =
// 0. Layer i is accepted at once when its abscissa lies below x[i+1].
struct Ziggurat {
  static constexpr int kLayers = 256;
  // R for 256 layers: the root that closes the top layer (to 1e-15).
  static constexpr double kR = 3.6541528853610088;
  double w[kLayers];         // x[i]·2^-52: abscissa of a 52-bit integer
  std::uint64_t k[kLayers];  // x[i+1]/x[i]·2^52: the quick-accept bound
  double f[kLayers + 1];     // f(x[i]), f[256] = 1

  Ziggurat() {
    const auto fn = [](double x) { return std::exp(-0.5 * x * x); };
    // Layer area: the base rectangle plus the tail beyond R.
    const double v = kR * fn(kR) + std::sqrt(PIDIV2) * std::erfc(kR / std::sqrt(2.0));
    double x[kLayers + 1];
    x[0] = v / fn(kR);
    x[1] = kR;
    for (int i = 1; i < kLayers - 1; ++i)
      x[i + 1] = std::sqrt(-2.0 * std::log(v / x[i] + fn(x[i])));
    x[kLayers] = 0.0;
    for (int i = 0; i < kLayers; ++i) {
      w[i] = x[i] * 0x1.0p-52;
      k[i] = static_cast<std::uint64_t>(x[i + 1] / x[i] * 0x1.0p52);
      f[i] = fn(x[i]);
    }
    f[kLayers] = 1.0;
  }
};

// Built on first use: a pure function of constants, the same in every run.
const Ziggurat& ZigguratTables() {
  static const Ziggurat tables;
  return tables;
}

// One standard normal value. A draw gives the layer (8 bits), the sign (1
// bit) and a 52-bit abscissa; about 98.8% of draws are accepted at once.
double StandardNormal(TRandStream& s, const Ziggurat& z) {
  for (;;) {
    const std::uint64_t r = s.Next();
    const int layer = static_cast<int>(r & 0xFF);
    const bool negative = (r >> 8) & 1;
    const std::uint64_t a = r >> 12;
    const double x = static_cast<double>(a) * z.w[layer];
    if (a < z.k[layer]) return negative ? -x : x;
    if (layer == 0) {
      // Tail beyond R (Marsaglia 1964): 1 - u lies in (0, 1], so the logarithms are finite.
      double t, y;
      do {
        t = -std::log(1.0 - s.Uniform01()) / Ziggurat::kR;
        y = -std::log(1.0 - s.Uniform01());
      } while (y + y < t * t);
      return negative ? -(Ziggurat::kR + t) : Ziggurat::kR + t;
    }
    // Wedge between the layer's rectangle and the curve.
    const double fy = z.f[layer] + s.Uniform01() * (z.f[layer + 1] - z.f[layer]);
    if (fy < std::exp(-0.5 * x * x)) return negative ? -x : x;
  }
}

// An integral seed in [0, 2^64) as that integer; any other double by its bits.
std::uint64_t SeedOf(double Seed) {
  if (Seed >= 0.0 && Seed < 0x1.0p64) return static_cast<std::uint64_t>(Seed);
  return std::bit_cast<std::uint64_t>(Seed);
}

// The program-wide source.
constinit std::mutex g_hostLock;
constinit TRandStream g_host;

}  // namespace

void TRandStream::Seed(std::uint64_t Seed) {
  std::uint64_t x = Seed;
  for (auto& w : s_) w = SplitMix64(x);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t TRandStream::Below(std::uint32_t N) {
  std::uint64_t m = (Next() >> 32) * N;
  std::uint32_t low = static_cast<std::uint32_t>(m);
  if (low < N) {
    const std::uint32_t threshold = (0u - N) % N;
    while (low < threshold) {
      m = (Next() >> 32) * N;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

namespace kernels {

void RandUniInit(double Seed, double Low, double High, TRandUniState& State) {
  State.Low = Low;
  State.High = High;
  State.Stream.Seed(SeedOf(Seed));
}

void RandGausInit(double Seed, double Mean, double StdDev, TRandGaussState& State) {
  State.Mean = Mean;
  State.StdDev = StdDev;
  State.Stream.Seed(SeedOf(Seed));
}

void RandUni(TRandUniState& State, double* d, std::ptrdiff_t n) {
  const double lo = State.Low, hi = State.High;
  const double width = hi - lo;
  TRandStream& s = State.Stream;
  // Low + width·u, or where the width overflows the weighted mean of the
  // bounds, which cannot.
  const bool finiteWidth = std::isfinite(width);
  const auto draw = [&]() {
    const double u = s.Uniform01();
    return finiteWidth ? lo + width * u : lo * (1.0 - u) + hi * u;
  };
  bool atTop = false;
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    d[i] = draw();
    atTop |= d[i] >= hi;
  }
  // Rounding can carry Low + width·u up to High; such values are drawn again,
  // which keeps the distribution uniform on the doubles below High. An
  // infinite High is never left (its callers refuse it).
  if (atTop && hi > lo && hi < INF) {
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      while (d[i] >= hi) d[i] = draw();
    }
  }
}

void RandGaus(TRandGaussState& State, double* d, std::ptrdiff_t n) {
  const Ziggurat& z = ZigguratTables();
  const double mean = State.Mean, sd = State.StdDev;
  for (std::ptrdiff_t i = 0; i < n; ++i) d[i] = mean + sd * StandardNormal(State.Stream, z);
}

}  // namespace kernels

std::uint32_t HostRandom(std::uint32_t N) {
  std::lock_guard<std::mutex> lock(g_hostLock);
  return g_host.Below(N);
}

void RandomizeHostRandom() {
  std::uint64_t seed = static_cast<std::uint64_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  try {
    std::random_device rd;
    seed ^= (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
  } catch (...) {
    // No entropy source: the clock alone.
  }
  std::lock_guard<std::mutex> lock(g_hostLock);
  g_host.Seed(seed);
}

void SeedHostRandomForTesting(std::uint64_t Seed) {
  std::lock_guard<std::mutex> lock(g_hostLock);
  g_host.Seed(Seed);
}

}  // namespace orb

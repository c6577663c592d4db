// The random numbers of the demo's data files: a fixed seed and a sequence
// that the C++ standard fixes, so every build on every platform writes the
// same files.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace orb {

// Normal deviates by the Box-Muller transform over mt19937_64, whose output
// sequence the standard fixes (std::normal_distribution is not specified
// that far).
class TFixedNormal {
 public:
  explicit TFixedNormal(std::uint64_t seed) : engine_(seed) {}

  double Next(double mean, double sd) {
    if (havePending_) {
      havePending_ = false;
      return mean + sd * pending_;
    }
    // Uniform on (0, 1]: 53 random bits, never 0, so the logarithm is finite.
    const double u1 = (static_cast<double>(engine_() >> 11) + 1.0) * 0x1p-53;
    const double u2 = static_cast<double>(engine_() >> 11) * 0x1p-53;
    const double r = std::sqrt(-2.0 * std::log(u1));
    pending_ = r * std::sin(2.0 * std::numbers::pi * u2);
    havePending_ = true;
    return mean + sd * r * std::cos(2.0 * std::numbers::pi * u2);
  }

 private:
  std::mt19937_64 engine_;
  double pending_ = 0;
  bool havePending_ = false;
};

// Measurements are recorded to two decimals.
inline double Recorded(double x) { return std::round(x * 100.0) / 100.0; }

}  // namespace orb

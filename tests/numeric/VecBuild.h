// Vectors for tests, built in place from a list of values (TVec is neither
// copyable nor movable), and their storage as a list of doubles.
#pragma once

#include <initializer_list>
#include <vector>

#include "numeric/Orbanum.h"

namespace orb::testing {

struct R : TVec {
  R() = default;
  R(std::initializer_list<double> x) { SetIt(false, x); }
  explicit R(const std::vector<double>& x) { SetIt(false, x); }
};

// Complex: the values are (re, im) pairs.
struct C : TVec {
  C() = default;
  C(std::initializer_list<double> x) { SetIt(true, x); }
  explicit C(const std::vector<double>& x) { SetIt(true, x); }
};

// Every double of the vector's view (2·Length for a complex vector).
inline std::vector<double> Doubles(const TVec& v) {
  const auto d = v.Doubles();
  return {d.begin(), d.end()};
}

}  // namespace orb::testing

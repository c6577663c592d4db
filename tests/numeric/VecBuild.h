// Vectors for tests, built in place from a list of values (TVec is neither
// copyable nor movable); their storage as a list of doubles is Doubles of
// support/NumericChecks.h.
#pragma once

#include <initializer_list>
#include <vector>

#include "numeric/Orbanum.h"
#include "support/NumericChecks.h"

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

}  // namespace orb::testing

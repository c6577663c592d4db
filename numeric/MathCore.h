// Scalar foundation of the numeric core: the floating-point environment,
// shared constants, the one error path and the complex scalar type.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orb {

// The base exception of the whole system; every failed check ends here.
class Exception : public std::runtime_error {
public:
  explicit Exception(const std::string& msg) : std::runtime_error(msg) {}
};

// Raises orb::Exception with Msg. The only way the numeric core and the
// statistics routines report a failed check.
[[noreturn]] void ERaise(const std::string& Msg);

// Real part first, then imaginary part: the layout of complex vector storage.
struct TCplx {
  double re;
  double im;
};
static_assert(sizeof(TCplx) == 16, "TCplx must stay two packed doubles");

using TSampleArray = std::vector<double>;
using TCplxArray = std::vector<TCplx>;
using TIntArray = std::vector<std::int32_t>;
using T2DSampleArray = std::vector<TSampleArray>;
using T2DCplxArray = std::vector<TCplxArray>;

}  // namespace orb

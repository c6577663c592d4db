// The one preamble of the files that call LAPACK and CBLAS directly
// (numeric/lapack/*.cpp): LAPACK's complex types as std::complex, so that
// TCplx storage passes through a cast, and the checks that make the cast and
// the 32-bit integers sound.
#pragma once

#include <complex>

#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <cblas.h>
#include <lapack.h>

#include "numeric/MathCore.h"

namespace orb::lapack {

static_assert(sizeof(lapack_int) == sizeof(int), "LAPACK with 32-bit integers");
static_assert(sizeof(std::complex<double>) == sizeof(TCplx));

// TCplx and std::complex<double> share their layout (two doubles, real first).
inline std::complex<double>* Z(TCplx* p) { return reinterpret_cast<std::complex<double>*>(p); }
inline const std::complex<double>* Z(const TCplx* p) {
  return reinterpret_cast<const std::complex<double>*>(p);
}

}  // namespace orb::lapack

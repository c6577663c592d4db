// Vector math functions on raw storage: the element-wise transcendental
// kernels of the vector and matrix classes. Same conventions as ElementKernels.h:
// any alignment, a destination may be one of the sources, n <= 0 does nothing.
// Results follow the C library functions (IEEE special values included).
#pragma once

#include <cstddef>

#include "numeric/MathCore.h"

namespace orb::kernels {

using Index = std::ptrdiff_t;

void Div(const double* a, const double* b, double* r, Index n);  // r = a / b
void Exp(const double* a, double* r, Index n);
void Ln(const double* a, double* r, Index n);
void Sqrt(const double* a, double* r, Index n);
// Sine and cosine of each element, each within 1 ulp (VectorTrig.cpp).
void SinCos(const double* a, double* s, double* c, Index n);

// e^z = e^re·(cos im + i·sin im), each component within 1 ulp; a zero
// imaginary part keeps the result real.
void Exp(const TCplx* a, TCplx* r, Index n);

}  // namespace orb::kernels

// Lanes for the vector kernels: GCC/Clang vector types, so that packed
// arithmetic is written as plain operators without intrinsics, and the
// helpers of the AVX-512 forms written apart (VectorMath.cpp).
//
// Whatever takes or returns such vectors is always inlined into its kernel:
// a function of its own would be built for the baseline and called from
// every clone, and its vector arguments would depend on the vector ABI of
// the build. Out of a clone's reach, lanes pass by reference.
#pragma once

#include <cstdint>
#include <cstring>

#include "numeric/kernels/KernelClones.h"

#if ORB_KERNEL_VERSIONS
#include <immintrin.h>
#endif

// Always inlined, so that each clone builds the code for its own
// instruction set.
#define ORB_KERNEL_INLINE [[gnu::always_inline]] inline

namespace orb::kernels::lanes {

typedef double V2 __attribute__((vector_size(2 * sizeof(double))));  // SSE2
typedef double V4 __attribute__((vector_size(4 * sizeof(double))));  // AVX2
typedef double V8 __attribute__((vector_size(8 * sizeof(double))));  // AVX-512
typedef std::uint64_t U8 __attribute__((vector_size(8 * sizeof(std::uint64_t))));
typedef std::int64_t I8 __attribute__((vector_size(8 * sizeof(std::int64_t))));

// Ret Name Params run as Form<V8> Args in the AVX-512 version, Form<V4> in the
// AVX2 one and Form<V2> in the baseline one and in builds without versions:
// one source on the registers of each set. (A vector type wider than the
// build's registers has no register of its own; GCC keeps such a vector, and
// whatever holds it, on the stack.)
#define ORB_KERNEL_ON_LANES(Ret, Name, Params, Args, Form) \
  ORB_KERNEL_VERSIONS_OF(Ret, Name, Params, Args, Form<lanes::V8>, Form<lanes::V4>, Form<lanes::V2>)

#if ORB_KERNEL_VERSIONS
// Helpers of the AVX-512 forms, built for AVX-512 only.
#define ORB_V8_INLINE ORB_KERNEL_AVX512 __attribute__((always_inline)) inline

ORB_V8_INLINE V8 Load8(const double* p) {
  V8 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

ORB_V8_INLINE void Store8(double* p, V8 v) { std::memcpy(p, &v, sizeof v); }

// The m < 8 values from p, the other lanes set to fill, and back (masked
// moves: lanes beyond m are neither read nor written).
ORB_V8_INLINE V8 LoadPart(const double* p, std::ptrdiff_t m, double fill) {
  const __mmask8 k = static_cast<__mmask8>((1u << m) - 1);
  return _mm512_mask_loadu_pd(_mm512_set1_pd(fill), k, p);
}

ORB_V8_INLINE void StorePart(double* p, V8 v, std::ptrdiff_t m) {
  _mm512_mask_storeu_pd(p, static_cast<__mmask8>((1u << m) - 1), v);
}

// Entries i of a 16-entry table, i taken modulo 16 (one vpermt2pd).
ORB_V8_INLINE V8 Lookup16(const double (&t)[16], U8 i) {
  const V8 lo = {t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]};
  const V8 hi = {t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15]};
  return __builtin_shuffle(lo, hi, i);
}

// a·b + c rounded once in each lane (vfmadd: AVX-512F has the fused forms).
ORB_V8_INLINE V8 Fma8(V8 a, V8 b, V8 c) {
  V8 d;
  for (int l = 0; l < 8; ++l) d[l] = __builtin_fma(a[l], b[l], c[l]);
  return d;
}

// The largest of (bits << shift) - sub over the 64 values from p, as
// unsigned integers: one maximum over the block, a tree of eight.
ORB_V8_INLINE std::uint64_t BlockMax(const double* p, int shift, std::uint64_t sub) {
  U8 m[8];
  for (int j = 0; j < 8; ++j) m[j] = (reinterpret_cast<U8>(Load8(p + 8 * j)) << shift) - sub;
  for (int j = 0; j < 4; ++j) m[j] = m[j] > m[j + 4] ? m[j] : m[j + 4];
  for (int j = 0; j < 2; ++j) m[j] = m[j] > m[j + 2] ? m[j] : m[j + 2];
  U8 v = m[0] > m[1] ? m[0] : m[1];
  U8 w = __builtin_shuffle(v, U8{4, 5, 6, 7, 0, 1, 2, 3});
  v = v > w ? v : w;
  w = __builtin_shuffle(v, U8{2, 3, 0, 1, 6, 7, 4, 5});
  v = v > w ? v : w;
  w = __builtin_shuffle(v, U8{1, 0, 3, 2, 5, 4, 7, 6});
  v = v > w ? v : w;
  return v[0];
}
#endif

}  // namespace orb::kernels::lanes

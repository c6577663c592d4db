// Results written past the caches. An element loop whose result is far
// larger than the caches gains nothing from keeping it there: every store
// first reads the line it fills (the read for ownership) and evicts a line
// the loop's inputs could have used. Stores that bypass the caches skip that
// read. They pay only as whole 64-byte lines from one register: the
// baseline's 16-byte streaming stores, or a copy through a buffer, measured
// slower than plain stores, so only the AVX-512 builds stream. Below the
// threshold the result stays in the cache for whoever reads it next.
#pragma once

#include <cstddef>

#include "numeric/KernelClones.h"

#if ORB_KERNEL_VERSIONS
#include <immintrin.h>
#endif

namespace orb::kernels {

// Results of at least this many doubles (16 MB) go past the caches: measured
// on the 8-core AVX-512 machine of bench/README.md (32 MB of L3 per group of
// cores), where at 2^20 quotients the cache still held input and result.
constexpr std::ptrdiff_t kStreamMinElements = std::ptrdiff_t(1) << 21;

#if ORB_KERNEL_VERSIONS

typedef double StreamV8 __attribute__((vector_size(8 * sizeof(double))));

// Stores v at p, on a 64-byte line, past the caches.
[[gnu::always_inline]] ORB_KERNEL_AVX512 inline void Stream8(double* p, StreamV8 v) {
  _mm512_stream_pd(p, reinterpret_cast<__m512d>(v));
}

// Orders the streaming stores before every later store of this thread, so
// that the result is handed on as if written by plain stores.
[[gnu::always_inline]] inline void StreamFence() { _mm_sfence(); }
#endif

}  // namespace orb::kernels

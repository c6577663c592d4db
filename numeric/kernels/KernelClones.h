// Element loops built three times: for the x86-64 baseline (2-wide SSE2), for
// AVX2 and for AVX-512, picked once at load time by the dynamic linker (GNU
// ifunc). The build contracts no a * b + c into an FMA (-ffp-contract=off in
// the top CMakeLists.txt), so every build computes the same bits, with one
// exception: the vector exp and ln (VectorMath.cpp) and the vector sine,
// cosine and complex exp (VectorTrig.cpp), whose AVX-512 versions are written
// apart with FMAs; they keep their error bounds but may round differently in
// the last bit. Sanitizer builds keep one build: the resolvers run before a
// sanitizer's runtime is set up.
//
// ORB_KERNEL builds one source three times. Where the fast AVX-512 form
// needs what the narrower sets lack, a kernel has a source per set instead
// (ORB_KERNEL_VERSIONS): the vector ln and exp read their tables with
// in-register permutes of 16 doubles (GCC's __builtin_shuffle on 8-double
// vectors, one vpermt2pd), which AVX2 and SSE2 have no instruction for - GCC
// takes such a shuffle apart element by element there, four times slower
// than the table-free forms those builds keep. Both forms stay within 1 ulp.
// The quotient and square root store results far larger than the caches past
// them in whole lines, which only AVX-512 holds in one register; the other
// builds store as before. The compensated sums are one source on the vector
// width of each set (ORB_KERNEL_ON_LANES in LanesInternal.h): a vector wider
// than the build's registers lives on the stack.
// The versions are defined with ORB_KERNEL_AVX512, ORB_KERNEL_AVX2 and
// ORB_KERNEL_BASELINE in one file and called through a plain function of that
// file: GCC resolves function versions only for callers that see them all
// (callers elsewhere would bind to the baseline). ORB_KERNEL_VERSIONS_OF below
// writes the three and that function.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__ELF__)
#define ORB_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))
#define ORB_KERNEL_VERSIONS 1
#define ORB_KERNEL_AVX512 __attribute__((target("avx512f")))
#define ORB_KERNEL_AVX2 __attribute__((target("avx2")))
#define ORB_KERNEL_BASELINE __attribute__((target("default")))
#else
#define ORB_KERNEL
#define ORB_KERNEL_VERSIONS 0
#endif

// Ret Name Params, run as Avx512 Args, Avx2 Args and Baseline Args in the
// three versions and as Baseline Args in builds without versions (where the
// others need not exist). Written at namespace scope after the bodies; the
// versions are Name##Version of an unnamed namespace.
#if ORB_KERNEL_VERSIONS
#define ORB_KERNEL_VERSIONS_OF(Ret, Name, Params, Args, Avx512, Avx2, Baseline) \
  namespace {                                                                   \
  ORB_KERNEL_AVX512 Ret Name##Version Params { return Avx512 Args; }            \
  ORB_KERNEL_AVX2 Ret Name##Version Params { return Avx2 Args; }                \
  ORB_KERNEL_BASELINE Ret Name##Version Params { return Baseline Args; }        \
  }                                                                             \
  Ret Name Params { return Name##Version Args; }
#else
#define ORB_KERNEL_VERSIONS_OF(Ret, Name, Params, Args, Avx512, Avx2, Baseline) \
  Ret Name Params { return Baseline Args; }
#endif

// void Name Params, run as Wide Args in the AVX-512 version and as Narrow
// Args in the AVX2 and baseline ones, and in builds without versions.
#define ORB_KERNEL_DISPATCH(Name, Params, Args, Wide, Narrow) \
  ORB_KERNEL_VERSIONS_OF(void, Name, Params, Args, Wide, Narrow, Narrow)

namespace orb::kernels {

// Elements to take one by one before d reaches a 64-byte boundary (at most
// n). GCC's AVX-512 loops store whole registers without aligning them; on
// storage that starts off a cache line each such store straddles two lines,
// which costs about a fifth at memory bandwidth (1e7 quotients: 4.7 ms
// unaligned, 3.9 ms aligned on the 8-core AVX-512 machine of bench/README.md).
inline std::ptrdiff_t HeadToLine(const double* d, std::ptrdiff_t n) {
  const std::uintptr_t skew = (reinterpret_cast<std::uintptr_t>(d) / sizeof(double)) % 8;
  const std::ptrdiff_t head = skew == 0 ? 0 : static_cast<std::ptrdiff_t>(8 - skew);
  return head < n ? head : n;
}

}  // namespace orb::kernels

// Element loops built three times: for the x86-64 baseline (2-wide SSE2), for
// AVX2 and for AVX-512, picked once at load time by the dynamic linker (GNU
// ifunc). The build contracts no a * b + c into an FMA (-ffp-contract=off in
// the top CMakeLists.txt), so every build computes the same bits, with one
// exception: the vector exp and ln (VectorMath.cpp) let GCC fuse their
// polynomials in the AVX-512 build, which keeps their error bound but may
// round differently in the last bit. Sanitizer builds keep one build.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__) && defined(__ELF__)
#define ORB_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ORB_KERNEL
#endif

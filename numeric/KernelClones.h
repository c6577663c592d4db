// Element loops built twice: for the x86-64 baseline (2-wide SSE2) and for
// AVX2, picked once at load time by the dynamic linker (GNU ifunc). Without
// FMA contraction (ISO mode) both builds compute the same bits. Sanitizer
// builds keep one build.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__) && defined(__ELF__)
#define ORB_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define ORB_KERNEL
#endif

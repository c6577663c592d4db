// Element loops built three times: for the x86-64 baseline (2-wide SSE2), for
// AVX2 and for AVX-512, picked once at load time by the dynamic linker (GNU
// ifunc). GCC contracts a product and a following sum into one FMA in C++
// whenever the target has FMA (its ISO mode turns that off for C only), so
// the AVX-512 build may round differently in the last bit; the steps that
// must be exact (the exp and ln reductions) stay exact either way, and every
// build keeps the kernel's error bound. Sanitizer builds keep one build.
#pragma once

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_ADDRESS__) && defined(__ELF__)
#define ORB_KERNEL __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ORB_KERNEL
#endif

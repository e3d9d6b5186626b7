#pragma once
// Marks a hot loop function for compilation twice on x86-64: once for the
// baseline processor every build must run on and once with AVX2, the
// program picking the one the processor supports when it starts. Elsewhere
// (other processors, other compilers) the mark is empty and the baseline
// code is all there is.
#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__))
#define TEGULOR_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TEGULOR_VECTOR_CLONES
#endif

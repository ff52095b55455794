#pragma once
// Four floats at a time for the solver's hot loops. Each lane rounds exactly like the scalar code (IEEE
// single add, multiply, divide and square root; no fused operations), so results do not depend on
// whether a value went through a lane or not.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace Simd4 {

typedef float Floats __attribute__((vector_size(16)));
typedef int32_t Ints __attribute__((vector_size(16)));

inline Floats Load(const float* p) {
    Floats v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Ints LoadInts(const int32_t* p) {
    Ints v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(float* p, Floats v) { std::memcpy(p, &v, sizeof v); }

inline Floats Splat(float f) { return Floats{f, f, f, f}; }
inline Ints Splat(int32_t i) { return Ints{i, i, i, i}; }

// Two adjacent floats (a Vec2) in lanes 0 and 1; lanes 2 and 3 are zero on load and ignored on store.
// (A single 8-byte move on SSE2: going through memory would stall on store forwarding.)
inline Floats LoadPair(const void* p) {
#if defined(__SSE2__)
    return reinterpret_cast<Floats>(_mm_loadl_epi64(static_cast<const __m128i*>(p)));
#else
    Floats v{0, 0, 0, 0};
    std::memcpy(&v, p, 2 * sizeof(float));
    return v;
#endif
}

inline void StorePair(void* p, Floats v) {
#if defined(__SSE2__)
    _mm_storel_epi64(static_cast<__m128i*>(p), reinterpret_cast<__m128i>(v));
#else
    std::memcpy(p, &v, 2 * sizeof(float));
#endif
}

// Lane-wise choice: a where the mask lane is set (all ones), else b.
inline Floats Select(Ints mask, Floats a, Floats b) {
    return reinterpret_cast<Floats>((reinterpret_cast<Ints>(a) & mask) | (reinterpret_cast<Ints>(b) & ~mask));
}

// (a0 b0 a1 b1) and (a2 b2 a3 b3): four x and four y back to four (x, y) pairs.
inline Floats InterleaveLow(Floats a, Floats b) { return __builtin_shufflevector(a, b, 0, 4, 1, 5); }
inline Floats InterleaveHigh(Floats a, Floats b) { return __builtin_shufflevector(a, b, 2, 6, 3, 7); }
// Lanes 2 and 3 moved down to 0 and 1 (the second pair of an interleaved vector).
inline Floats HighPair(Floats v) { return __builtin_shufflevector(v, v, 2, 3, 2, 3); }
// The even and the odd lanes of (a, b): four (x, y) pairs split into four x and four y.
inline Floats EvenLanes(Floats a, Floats b) { return __builtin_shufflevector(a, b, 0, 2, 4, 6); }
inline Floats OddLanes(Floats a, Floats b) { return __builtin_shufflevector(a, b, 1, 3, 5, 7); }

// Rows become columns: afterwards rows[k] holds lane k of the four inputs, in input order.
inline void Transpose(Floats a, Floats b, Floats c, Floats d, Floats rows[4]) {
    const Floats ab01 = InterleaveLow(a, b), ab23 = InterleaveHigh(a, b);
    const Floats cd01 = InterleaveLow(c, d), cd23 = InterleaveHigh(c, d);
    rows[0] = __builtin_shufflevector(ab01, cd01, 0, 1, 4, 5);
    rows[1] = __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7);
    rows[2] = __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5);
    rows[3] = __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7);
}

// Bit k set when lane k is true.
inline uint32_t LaneMask(Ints lanes) {
#if defined(__SSE__)
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(lanes)));
#else
    return static_cast<uint32_t>((lanes[0] & 1) | (lanes[1] & 2) | (lanes[2] & 4) | (lanes[3] & 8));
#endif
}

// Asks for the cache line holding p ahead of its use; never faults, whatever p is.
inline void Prefetch(const void* p) {
#if defined(__SSE__)
    _mm_prefetch(static_cast<const char*>(p), _MM_HINT_T0);
#else
    __builtin_prefetch(p);
#endif
}

inline Floats Sqrt(Floats v) {
#if defined(__SSE__)
    return reinterpret_cast<Floats>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
#else
    return Floats{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}

} // namespace Simd4

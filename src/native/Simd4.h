#pragma once
// Four floats at a time for the solver's hot loops. Each lane rounds exactly like the scalar code (IEEE
// single add, multiply, divide and square root; no fused operations), so results do not depend on
// whether a value went through a lane or not.

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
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

inline void Store(float* p, Floats v) { std::memcpy(p, &v, sizeof v); }

inline Floats Splat(float f) { return Floats{f, f, f, f}; }

// Bit k set when lane k is true.
inline uint32_t LaneMask(Ints lanes) {
#if defined(__SSE__)
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(lanes)));
#else
    return static_cast<uint32_t>((lanes[0] & 1) | (lanes[1] & 2) | (lanes[2] & 4) | (lanes[3] & 8));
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

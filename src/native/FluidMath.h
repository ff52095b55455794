#pragma once
// The solver's float formulas, shared by the neighbour search and its test oracle so both round alike.
// Every expression is written out in one fixed order; -ffp-contract=off keeps the compiler from fusing it.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace FluidMath {

// The sort key's far reference point: from there the play area looks like a band of nearly straight
// iso-distance lines, so sorting by distance works as a sweep along the (1, 1) diagonal.
inline constexpr float ReferenceX = -50000.0f;
inline constexpr float ReferenceY = -50000.0f;
// Keeps a zero-length pair from dividing by zero (the smallest normal float).
inline constexpr float PairEpsilon = 1.1754944e-38f;

// Distance from the reference point, world units.
inline float SortKey(float x, float y) {
    const float dx = x - ReferenceX;
    const float dy = y - ReferenceY;
    return std::sqrt(dx * dx + dy * dy);
}

// Distance from a squared distance s with one Newton step of the fast inverse square root: the pair
// distances of the search use it, and the lists, the 201 cap and viscosity all depend on those exact bits.
inline float PairDistance(float s) {
    int32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    bits = 0x5f3759df - (bits >> 1);
    float y;
    std::memcpy(&y, &bits, sizeof y);
    const float half = 0.5f * s;
    y = y * (1.5f - half * y * y);
    float r = s * y + PairEpsilon;
    if (std::isnan(r)) r = std::sqrt(s);
    return r;
}

} // namespace FluidMath

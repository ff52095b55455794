#pragma once
// Small 2D vector helpers on the plug-in's FluidVec2, shared by the shape space and the ground field.
// Each formula is written in one fixed order so results do not depend on the compiler.

#include "native/FluidPlugin.h"

#include <cmath>

namespace ShapeSpaceMath {

// Added to a length before dividing by it, so a zero-length vector normalises to (0, 0) instead of NaN
// (the smallest normal float).
inline constexpr float TinyLength = 1.1754944e-38f;

inline FluidVec2 operator+(FluidVec2 a, FluidVec2 b) { return {a.x + b.x, a.y + b.y}; }
inline FluidVec2 operator-(FluidVec2 a, FluidVec2 b) { return {a.x - b.x, a.y - b.y}; }
inline FluidVec2 operator-(FluidVec2 a) { return {-a.x, -a.y}; }
inline FluidVec2 operator*(FluidVec2 a, float s) { return {a.x * s, a.y * s}; }
inline FluidVec2 operator/(FluidVec2 a, float s) { return {a.x / s, a.y / s}; }

inline float Dot(FluidVec2 a, FluidVec2 b) { return a.x * b.x + a.y * b.y; }
inline float Cross(FluidVec2 a, FluidVec2 b) { return a.x * b.y - a.y * b.x; }
inline float LengthSquared(FluidVec2 a) { return Dot(a, a); }
inline float Length(FluidVec2 a) { return std::sqrt(LengthSquared(a)); }

// a / (|a| + TinyLength): a unit vector, or (0, 0) for a zero vector.
inline FluidVec2 Normalized(FluidVec2 a) { return a / (Length(a) + TinyLength); }

// Counter-clockwise rotation by the angle whose cosine and sine are given.
inline FluidVec2 Rotate(FluidVec2 v, float cosA, float sinA) {
    return {v.x * cosA - v.y * sinA, v.x * sinA + v.y * cosA};
}

// Nearest point to p on the segment a-b; a zero-length segment gives a.
inline FluidVec2 NearestOnSegment(FluidVec2 p, FluidVec2 a, FluidVec2 b) {
    const FluidVec2 ab = b - a;
    const float lengthSq = LengthSquared(ab);
    if (lengthSq <= 0.0f) return a;
    float t = Dot(p - a, ab) / lengthSq;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return a + ab * t;
}

} // namespace ShapeSpaceMath

#pragma once
#include <span>
#include <vector>
#include "platform/runtime/MathTypes.h"

/// The game's shared operations, one header per job; this one is the pure plane geometry, which every
/// game folder may use. "Clockwise" means a positive edge sum S = Σ (x₂ − x₁)(y₁ + y₂) over the closed
/// chain with y up; each product is a float, the sum a double, so results match the collider export and
/// mesh code bit for bit.
namespace Utils {
// Winding
bool IsClockwise(Vec3 a, Vec3 b, Vec3 c);  ///< x and y only
bool IsClockwise(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
/// An empty polygon is not clockwise.
bool IsClockwisePolygon(std::span<const Vec2> polygon);
/// Reverses the list in place unless it is clockwise (so a collinear or empty list is reversed).
std::vector<Vec3>& EnsureClockwise(std::vector<Vec3>& vertices);
std::vector<Vec2>& EnsureClockwise(std::vector<Vec2>& vertices);

// Areas, never negative
float CalcPolygonArea(std::span<const Vec2> verts);
float CalcPolygonArea(Vec2 a, Vec2 b, Vec2 c);

/// Even–odd rule: a point on a left or bottom edge is inside, on a right or top edge outside.
bool PolygonContainsPoint(std::span<const Vec2> polyPoints, Vec2 p);
inline bool PolygonContainsPoint2(Vec2 p, std::span<const Vec2> v) { return PolygonContainsPoint(v, p); }

// Distances and projections; a zero-length segment a = b answers the point a.
float distance(Vec2 a, Vec2 b);
float distanceSqr(Vec2 a, Vec2 b);
Vec2 closestPointOnLineSegment(Vec2 a, Vec2 b, Vec2 p);
Vec2 closestPointOnInfinityLine(Vec2 a, Vec2 b, Vec2 p);
float distanceBetweePointAndSegment(Vec2 a, Vec2 b, Vec2 p);
float distanceBetweePointAndInfinityLine(Vec2 a, Vec2 b, Vec2 p);

/// Intersection of the infinite lines a1–b1 and a2–b2; false with p = (0, 0) when they are parallel.
bool Line2LineIntersection(Vec2 a1, Vec2 b1, Vec2 a2, Vec2 b2, Vec2& p);

/// Counter-clockwise (y up) by `radians` about `anchor`.
Vec2 rotateVector2(Vec2 p, Vec2 anchor, float radians);

/// Thins a closed outline: a point stays when it is at least `minDist` from the last kept point and
/// turns the outline by at least `minAngle` degrees. Three points or fewer come back as the same list;
/// otherwise the result is a new list.
const std::vector<Vec2>& ReducePoints(const std::vector<Vec2>& polyPoints, float minDist, float minAngle,
                                      std::vector<Vec2>& reduced);
/// The engine's signed angle from `from` to `to` in degrees: −180..180, negative for a clockwise turn,
/// 0 when either direction is (nearly) zero.
float SignedAngle(Vec2 from, Vec2 to);
} // namespace Utils

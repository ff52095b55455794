#pragma once
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Routine.h"

class Image;
class SpriteRenderer;
class Texture2D;
class Transform;

/// The game's shared geometry and utility operations. "Clockwise" means a positive edge sum
/// S = Σ (x₂ − x₁)(y₁ + y₂) over the closed chain with y up; each product is a float, the sum a double,
/// so results match the collider export and mesh code bit for bit.
class Utils {
public:
    // Winding
    static bool IsClockwise(Vec3 a, Vec3 b, Vec3 c);  ///< x and y only
    static bool IsClockwise(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
    /// An empty polygon is not clockwise.
    static bool IsClockwisePolygon(std::span<const Vec2> polygon);
    /// Reverses the list in place unless it is clockwise (so a collinear or empty list is reversed).
    static std::vector<Vec3>& EnsureClockwise(std::vector<Vec3>& vertices);
    static std::vector<Vec2>& EnsureClockwise(std::vector<Vec2>& vertices);

    // Areas, never negative
    static float CalcPolygonArea(std::span<const Vec2> verts);
    static float CalcPolygonArea(Vec2 a, Vec2 b, Vec2 c);

    /// Even–odd rule: a point on a left or bottom edge is inside, on a right or top edge outside.
    static bool PolygonContainsPoint(std::span<const Vec2> polyPoints, Vec2 p);
    static bool PolygonContainsPoint2(Vec2 p, std::span<const Vec2> v) { return PolygonContainsPoint(v, p); }

    // Distances and projections; a zero-length segment a = b answers the point a.
    static float distance(Vec2 a, Vec2 b);
    static float distanceSqr(Vec2 a, Vec2 b);
    static Vec2 closestPointOnLineSegment(Vec2 a, Vec2 b, Vec2 p);
    static Vec2 closestPointOnInfinityLine(Vec2 a, Vec2 b, Vec2 p);
    static float distanceBetweePointAndSegment(Vec2 a, Vec2 b, Vec2 p);
    static float distanceBetweePointAndInfinityLine(Vec2 a, Vec2 b, Vec2 p);

    /// Intersection of the infinite lines a1–b1 and a2–b2; false with p = (0, 0) when they are parallel.
    static bool Line2LineIntersection(Vec2 a1, Vec2 b1, Vec2 a2, Vec2 b2, Vec2& p);

    /// Counter-clockwise (y up) by `radians` about `anchor`.
    static Vec2 rotateVector2(Vec2 p, Vec2 anchor, float radians);

    /// Thins a closed outline: a point stays when it is at least `minDist` from the last kept point and
    /// turns the outline by at least `minAngle` degrees. Three points or fewer come back as the same list;
    /// otherwise the result is a new list.
    static const std::vector<Vec2>& ReducePoints(const std::vector<Vec2>& polyPoints, float minDist, float minAngle,
                                                 std::vector<Vec2>& reduced);
    /// The engine's signed angle from `from` to `to` in degrees: −180..180, negative for a clockwise turn,
    /// 0 when either direction is (nearly) zero.
    static float SignedAngle(Vec2 from, Vec2 to);

    // Eases; t normally in [0, 1]
    static float EaseIn(float t, float rate);
    static float EaseOut(float t, float rate);
    /// Exponential ease-in-out.
    static float EaseInOut(float t);

    // Random choices from the engine's generator
    /// True in `percent` of the calls: an integer drawn from [0, 100) is below `percent`.
    static bool probability(float percent);
    /// An index drawn by weight (as a float); the last index when nothing matched.
    static float Choose(std::span<const float> probs);
    /// Fisher–Yates from the end; `rng.Next(n)` gives an integer in [0, n).
    template <class Rng, class List> static void Shuffle(Rng& rng, List& list) {
        for (int i = (int)std::size(list) - 1; i >= 1; --i) {
            int k = rng.Next(i + 1);
            std::swap(list[i], list[k]);
        }
    }
    /// The engine's shared generator in the shape Shuffle expects.
    struct EngineRng {
        int Next(int maxExclusive) { return Random::Range(0, maxExclusive); }
    };

    // Money strings: "" below 0, "infinity" above 0.3 × the largest double, the whole number below 1000,
    // otherwise a short number with a K / M / B / MB / GB suffix.
    static std::string getMoneyStringShort(double value);
    static std::string getMoneyString(double value);
    /// The platform's custom numeric formats "#", "#.#" and "#.##" for a value >= 0: the double is first written with 15
    /// significant digits, that decimal is rounded half away from zero at the last shown digit and
    /// trailing zeros are dropped; zero prints as the empty string.
    static std::string FormatHashPattern(double value, int maxDecimals);

    // Textures
    /// None when there is no file at `path` or it is not a PNG or JPEG picture.
    static std::shared_ptr<Texture2D> LoadTexture(const std::string& path);
    /// Bilinear resampling at pixel corners (x / targetWidth, y / targetHeight) into a new texture of the
    /// source's format.
    static std::shared_ptr<Texture2D> ScaleTexture(const Texture2D& source, int targetWidth, int targetHeight);
    /// The same into `result`; its own pixel count sets how many pixels are written.
    static void ScaleTexture(Texture2D& result, const Texture2D& source, int targetWidth, int targetHeight);

    /// The screen rectangle of a user-interface element with a centred pivot: its rectangle size (pixels)
    /// scaled by the transform's world scale, placed around the transform's world position.
    static Rect GetScreenRect(const Transform& transform, Vec2 rectSize);

    /// Fades the image's alpha to `a` over `duration` seconds. Each step runs at the end of a frame, so
    /// the first change shows one frame after the start and the last step sets exactly `a`.
    static Routine FadeTo(Image* image, float a, float duration);
    /// A new object "clone" under `parent` showing what `src` shows.
    static SpriteRenderer* CreateSpriteClone(const SpriteRenderer& src, Transform* parent);
    /// The x–y rectangle of the box as four debug lines.
    static void DrawBoundsGizmo(const Bounds& bb, ColorF color);
};

/*
 * Plane geometry on points and polygons: winding, area, containment, projections, intersection,
 * rotation, angles and outline thinning. The functions keep no state between calls. The winding
 * tests and both EnsureClockwise overloads rest on one edge sum, so they agree on what clockwise
 * means; the point-to-line distances measure to the matching closest-point function, and
 * ReducePoints judges bends with SignedAngle.
 */
#include "common/UtilsGeometry.h"
#include <algorithm>
#include <cmath>

namespace {
// One edge's share of the winding sum: the product in float, as the sum's callers expect.
double EdgeTerm(float x1, float y1, float x2, float y2) { return (double)((x2 - x1) * (y1 + y2)); }

// With y up, the clockwise unit square (0,0), (0,1), (1,1), (1,0) gives 0 + 2 + 0 + 0 = 2, twice
// its area; the reverse order gives −2. The modulo joins the last point to the first, so callers
// don't repeat the first point.
template <class P> double WindingSum(std::span<const P> points) {
    double sum = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const P& a = points[i];
        const P& b = points[(i + 1) % n];
        sum += EdgeTerm(a.x, a.y, b.x, b.y);
    }
    return sum;
}

template <class P> std::vector<P>& EnsureClockwiseImpl(std::vector<P>& v) {
    // A sum of exactly 0 has no direction and is reversed too, so a second call on such a list
    // turns it back.
    if (WindingSum(std::span<const P>(v)) <= 0) std::reverse(v.begin(), v.end());
    return v;
}
} // namespace

bool Utils::IsClockwise(Vec3 a, Vec3 b, Vec3 c) {
    const Vec2 p[3] = {a.xy(), b.xy(), c.xy()};
    return WindingSum(std::span<const Vec2>(p)) > 0;
}

bool Utils::IsClockwise(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    const Vec2 p[4] = {a, b, c, d};
    return WindingSum(std::span<const Vec2>(p)) > 0;
}

bool Utils::IsClockwisePolygon(std::span<const Vec2> polygon) { return WindingSum(polygon) > 0; }

std::vector<Vec3>& Utils::EnsureClockwise(std::vector<Vec3>& vertices) { return EnsureClockwiseImpl(vertices); }
std::vector<Vec2>& Utils::EnsureClockwise(std::vector<Vec2>& vertices) { return EnsureClockwiseImpl(vertices); }

// Shoelace sum: twice the signed area, whose sign depends on the winding and is dropped at the
// end. In a self-crossing outline, parts that wind opposite ways cancel.
float Utils::CalcPolygonArea(std::span<const Vec2> verts) {
    float a = 0;
    const size_t n = verts.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = verts[i], q = verts[(i + 1) % n];
        a += p.x * q.y - p.y * q.x;
    }
    return std::fabs(a * 0.5f);
}

float Utils::CalcPolygonArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs(0.5f * ((a.x * b.y - a.y * b.x) + (b.x * c.y - b.y * c.x) + (c.x * a.y - a.x * c.y)));
}

bool Utils::PolygonContainsPoint(std::span<const Vec2> poly, Vec2 p) {
    bool inside = false;
    const size_t n = poly.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 vi = poly[i], vj = poly[j];
        // Casts a ray to the right and flips on each edge it crosses. The half-open y test counts
        // a vertex shared by a rising pair of edges once, and it skips horizontal edges, so the
        // division below never has a zero divisor.
        if ((vi.y <= p.y && p.y < vj.y) || (vj.y <= p.y && p.y < vi.y)) {
            float x = vi.x + (p.y - vi.y) * (vj.x - vi.x) / (vj.y - vi.y);
            if (p.x < x) inside = !inside;
        }
    }
    return inside;
}

float Utils::distance(Vec2 a, Vec2 b) { return std::sqrt(distanceSqr(a, b)); }

float Utils::distanceSqr(Vec2 a, Vec2 b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

Vec2 Utils::closestPointOnLineSegment(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len = Vec2::Dot(ab, ab);
    if (len == 0) return a;
    // len is the squared length, so the quotient is the position along ab. For a = (0,0), b =
    // (10,0), p = (15,3) it is 150 / 100 = 1.5, clamped to 1: the answer is b, where the infinite
    // line gives (15,0).
    return a + ab * Mathf::Clamp01(Vec2::Dot(p - a, ab) / len);
}

Vec2 Utils::closestPointOnInfinityLine(Vec2 a, Vec2 b, Vec2 p) {
    Vec2 ab = b - a;
    float len = Vec2::Dot(ab, ab);
    if (len == 0) return a;
    return a + ab * (Vec2::Dot(p - a, ab) / len);
}

float Utils::distanceBetweePointAndSegment(Vec2 a, Vec2 b, Vec2 p) { return distance(p, closestPointOnLineSegment(a, b, p)); }

float Utils::distanceBetweePointAndInfinityLine(Vec2 a, Vec2 b, Vec2 p) {
    return distance(p, closestPointOnInfinityLine(a, b, p));
}

bool Utils::Line2LineIntersection(Vec2 a1, Vec2 b1, Vec2 a2, Vec2 b2, Vec2& p) {
    p = {0, 0};
    // Cross product of the two directions, near 0 when they are parallel. Lines (0,0)–(2,2) and
    // (0,2)–(2,0) give d = −8, A = 0, B = −4 and so p = (1,1).
    float d = (a1.x - b1.x) * (a2.y - b2.y) - (a1.y - b1.y) * (a2.x - b2.x);
    if (Mathf::Approximately(d, 0.0f)) return false;
    float A = a1.x * b1.y - a1.y * b1.x;
    float B = a2.x * b2.y - a2.y * b2.x;
    p.x = (A * (a2.x - b2.x) - (a1.x - b1.x) * B) / d;
    p.y = (A * (a2.y - b2.y) - (a1.y - b1.y) * B) / d;
    return true;
}

Vec2 Utils::rotateVector2(Vec2 p, Vec2 anchor, float radians) {
    Vec2 v = p - anchor;
    float c = (float)std::cos((double)radians), s = (float)std::sin((double)radians);
    return anchor + Vec2{v.x * c - v.y * s, v.y * c + v.x * s};
}

float Utils::SignedAngle(Vec2 from, Vec2 to) {
    float denominator = (float)std::sqrt((double)(from.sqrMagnitude() * to.sqrMagnitude()));
    if (denominator < 1e-15f) return 0;
    // Rounding can push the quotient just past ±1, where acos would return NaN.
    float dot = Mathf::Clamp(Vec2::Dot(from, to) / denominator, -1.0f, 1.0f);
    float angle = (float)std::acos((double)dot) * kRad2Deg;
    float cross = from.x * to.y - from.y * to.x;
    // Exactly opposite directions have cross 0 and give +180; from (1,0) to (0,−1) it is −1 and
    // gives −90.
    return cross >= 0 ? angle : -angle;
}

const std::vector<Vec2>& Utils::ReducePoints(const std::vector<Vec2>& polyPoints, float minDist, float minAngle,
                                             std::vector<Vec2>& reduced) {
    const size_t n = polyPoints.size();
    if (n <= 3) return polyPoints;
    reduced.clear();
    reduced.push_back(polyPoints[0]);
    // The bend at a point is judged against the first point at least minDist beyond it: against its
    // immediate neighbour, every point of a finely drawn curve looks straight and the whole outline
    // would vanish. Where points are minDist apart or more (every shipped outline) that is the neighbour.
    size_t ahead = 1;
    for (size_t k = 1; k < n; ++k) {
        const Vec2 last = reduced.back(), p = polyPoints[k];
        ahead = std::max(ahead, k + 1);
        while (ahead < k + n && distance(p, polyPoints[ahead % n]) < minDist) ++ahead;
        const Vec2 next = polyPoints[ahead % n];
        // The angle is taken at the last kept point, between the directions to p and to next, so
        // it is smaller than the turn at p itself: last (0,0), p (10,0), next (10,10) measures 45,
        // not 90.
        if (distance(last, p) >= minDist && std::fabs(SignedAngle(p - last, next - last)) >= minAngle)
            reduced.push_back(p);
    }
    // The outline is closed, so the last kept point must also keep its distance from the first.
    if (distance(reduced.front(), reduced.back()) < minDist) reduced.pop_back();
    return reduced;
}

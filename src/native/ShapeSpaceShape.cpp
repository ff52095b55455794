#include "native/ShapeSpaceShape.h"

#include "native/ShapeSpaceBody.h"
#include "native/ShapeSpaceMath.h"

#include <cmath>
#include <limits>

using namespace ShapeSpaceMath;

namespace {

// Surface point of a circle (or of a capsule, around its nearest axis point) of radius r centred at c,
// unless p lies strictly inside.
ShapeSpaceClosest RoundClosest(FluidVec2 p, FluidVec2 c, float r) {
    const FluidVec2 d = p - c;
    const float distSq = LengthSquared(d);
    if (distSq < r * r) return {true, p};
    return {false, c + (d * r) / (std::sqrt(distSq) + TinyLength)};
}

} // namespace

ShapeSpaceShape::ShapeSpaceShape(ShapeSpaceShapeKind kind, ShapeSpaceBody* body, int32_t id, float radius)
    : _kind(kind), _body(body), _id(id), _radius(radius) {}

ShapeSpaceShape ShapeSpaceShape::Circle(ShapeSpaceBody* body, int32_t id, float radius, FluidVec2 offset) {
    ShapeSpaceShape shape(ShapeSpaceShapeKind::Circle, body, id, radius);
    shape._local = {offset};
    shape.Refresh();
    return shape;
}

ShapeSpaceShape ShapeSpaceShape::Segment(ShapeSpaceBody* body, int32_t id, FluidVec2 a, FluidVec2 b,
                                         float radius) {
    ShapeSpaceShape shape(ShapeSpaceShapeKind::Segment, body, id, radius);
    shape._local = {a, b};
    shape.Refresh();
    return shape;
}

ShapeSpaceShape ShapeSpaceShape::Polygon(ShapeSpaceBody* body, int32_t id, const FluidVec2* verts,
                                         int32_t numVerts, FluidVec2 offset) {
    ShapeSpaceShape shape(ShapeSpaceShapeKind::Polygon, body, id, 0.0f);
    shape._local.reserve(numVerts > 0 ? static_cast<size_t>(numVerts) : 0);
    for (int32_t i = 0; i < numVerts; ++i) shape._local.push_back(verts[i] + offset);
    shape.FindConvexity();
    shape.Refresh();
    return shape;
}

void ShapeSpaceShape::FindConvexity() {
    // Convex and simple: every turn goes the same way (straight runs allowed) and the turns add up to one
    // full turn, not two or more as in a star.
    const size_t n = _local.size();
    if (n < 3) return;
    float sense = 0.0f;
    double turning = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const FluidVec2 in = _local[i] - _local[(i + n - 1) % n];
        const FluidVec2 out = _local[(i + 1) % n] - _local[i];
        const float cross = Cross(in, out);
        if (cross != 0.0f) {
            const float s = cross > 0.0f ? 1.0f : -1.0f;
            if (sense != 0.0f && s != sense) return;
            sense = s;
        }
        turning += std::atan2(static_cast<double>(cross), static_cast<double>(Dot(in, out)));
    }
    _convex = sense != 0.0f && std::fabs(std::fabs(turning) - 6.283185307179586) < 0.5;
    _turn = sense;
}

bool ShapeSpaceShape::RefreshIfMoved() {
    if (_poseRevision == _body->PoseRevision()) return false;
    Refresh();
    return true;
}

void ShapeSpaceShape::Refresh() {
    _poseRevision = _body->PoseRevision();
    _world.resize(_local.size());
    for (size_t i = 0; i < _local.size(); ++i) _world[i] = _body->ToWorld(_local[i]);

    // Starts inverted, so a polygon without vertices has a box that overlaps nothing.
    constexpr float inf = std::numeric_limits<float>::infinity();
    _box = {inf, inf, -inf, -inf};
    for (const FluidVec2& p : _world) _box.Include(p);
    _box.Grow(_radius);

    if (_kind != ShapeSpaceShapeKind::Polygon) return;
    const size_t n = _world.size();
    _edges.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const FluidVec2 delta = _world[i + 1 < n ? i + 1 : 0] - _world[i];
        const float lengthSq = LengthSquared(delta);
        FluidVec2 normal{0.0f, 0.0f};
        if (_convex && lengthSq > 0.0f) normal = FluidVec2{delta.y * _turn, -delta.x * _turn} / std::sqrt(lengthSq);
        _edges[i] = {_world[i], delta, lengthSq > 0.0f ? 1.0f / lengthSq : 0.0f, normal, Dot(normal, _world[i])};
    }
    // Float errors of the edge distances and of Closest grow with the coordinates (a few 1e-7 of them);
    // a thousand times that keeps the skip certain.
    _slack = 1e-4f * (std::fabs(_box.left) + std::fabs(_box.right) + std::fabs(_box.bottom) + std::fabs(_box.top));
}

bool ShapeSpaceShape::CertainlyBeyond(FluidVec2 p, float distance) const {
    if (!_convex) return false;
    // The polygon lies within every edge's inner half-plane, so p is at least as far from it as beyond
    // any edge's line.
    const float limit = distance + 1e-4f * (distance + std::fabs(p.x) + std::fabs(p.y)) + _slack;
    for (const Edge& edge : _edges)
        if (Dot(edge.normal, p) - edge.offset > limit) return true;
    return false;
}

ShapeSpaceClosest ShapeSpaceShape::Closest(FluidVec2 p) const {
    switch (_kind) {
    case ShapeSpaceShapeKind::Circle:
        return RoundClosest(p, _world[0], _radius);
    case ShapeSpaceShapeKind::Segment:
        return RoundClosest(p, NearestOnSegment(p, _world[0], _world[1]), _radius);
    case ShapeSpaceShapeKind::Polygon:
        break;
    }
    // One sweep over the edges gives both the even-odd crossing count and the nearest edge point.
    bool inside = false;
    ShapeSpaceClosest best{false, p};
    float bestSq = std::numeric_limits<float>::infinity();
    const size_t n = _edges.size();
    for (size_t i = 0; i < n; ++i) {
        const Edge& edge = _edges[i];
        const FluidVec2 a = edge.a;
        const FluidVec2 b = _edges[i + 1 < n ? i + 1 : 0].a;
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        float t = Dot(p - a, edge.delta) * edge.invLengthSq;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const FluidVec2 q = a + edge.delta * t;
        const float distSq = LengthSquared(p - q);
        if (distSq < bestSq) { // strict: the earlier edge keeps a tie
            bestSq = distSq;
            best.point = q;
        }
    }
    if (inside) return {true, p};
    return best;
}

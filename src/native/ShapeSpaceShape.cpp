#include "native/ShapeSpaceShape.h"

#include "native/ShapeSpaceBody.h"
#include "native/ShapeSpaceMath.h"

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
    shape.Refresh();
    return shape;
}

void ShapeSpaceShape::Refresh() {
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
        _edges[i] = {_world[i], delta, lengthSq > 0.0f ? 1.0f / lengthSq : 0.0f};
    }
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

#include "native/GroundField.h"

#include "native/GroundFieldOutline.h"
#include "native/ShapeSpaceMath.h"

#include <algorithm>
#include <cmath>

using namespace ShapeSpaceMath;

namespace {

// Spacing of the stamping samples, pixels: across the segment (and along its end rays), and along it.
constexpr float StampStepAcross = 0.1f;
constexpr float StampStepAlong = 0.5f;
constexpr float Cos30 = 0.8660254f;
constexpr float Sin30 = 0.5f;
// Below this |sin| of the angle between a path and a segment they count as parallel and never cross.
constexpr float MinCrossingSine = 0.1f;

// Whether the path p0-p1 properly crosses the segment q0-q1 (both closed, not nearly parallel).
bool Crosses(FluidVec2 p0, FluidVec2 p1, FluidVec2 q0, FluidVec2 q1) {
    const FluidVec2 r = p1 - p0;
    const FluidVec2 s = q1 - q0;
    const float lr = Length(r);
    const float ls = Length(s);
    if (lr <= 0.0f || ls <= 0.0f) return false;
    if (std::fabs(Cross(r / lr, s / ls)) < MinCrossingSine) return false;
    const float denom = Cross(r, s);
    const FluidVec2 w = q0 - p0;
    const float tp = Cross(w, s) / denom;
    const float tq = Cross(w, r) / denom;
    return tp >= 0.0f && tp <= 1.0f && tq >= 0.0f && tq <= 1.0f;
}

// Cell under a texture point, by truncation or by rounding half away from zero; false outside [0, size).
bool CellIndex(float v, int32_t size, bool round, int32_t& cell) {
    const float c = round ? std::round(v) : std::trunc(v);
    if (!(c >= 0.0f && c < static_cast<float>(size))) return false; // also refuses NaN
    cell = static_cast<int32_t>(c);
    return true;
}

} // namespace

GroundField::GroundField(int32_t w, int32_t h, const FluidColor* pixels, float fluidR, const Placement& placement,
                         float padding, float threshold)
    : _w(std::max(w, 0)), _h(std::max(h, 0)), _placement(placement) {
    const size_t cells = static_cast<size_t>(_w) * static_cast<size_t>(_h);
    const float solidBelow = threshold / 255.0f;
    std::vector<uint8_t> solid(cells);
    for (size_t i = 0; i < cells; ++i) solid[i] = pixels[i].r < solidBelow ? 1 : 0;
    _kinds.resize(cells);
    for (size_t i = 0; i < cells; ++i) _kinds[i] = solid[i] ? CellKind::Solid : CellKind::Empty;
    _edgeOf.assign(cells, -1);

    // Cells within fluidR + 1 pixels of a segment learn about it: a particle found there can still reach it.
    const float reach = fluidR + 1.0f;
    for (GroundFieldOutline::Contour& contour : GroundFieldOutline::Trace(solid, _w, _h)) {
        GroundFieldOutline::Contour points = GroundFieldOutline::Smooth(contour);
        GroundFieldOutline::Offset(points, padding);
        for (size_t i = 0; i + 1 < points.size(); ++i) AddSegment(points[i], points[i + 1], reach);
    }
}

void GroundField::SetRotation(float radians) {
    _cos = std::cos(radians);
    _sin = std::sin(radians);
}

FluidVec2 GroundField::ToTexture(FluidVec2 world) const {
    return _placement.textureOffset +
           Rotate((world + _placement.worldCollisionOffset) * _placement.world2collisionScale, _cos, _sin);
}

FluidVec2 GroundField::ToWorld(FluidVec2 texture) const {
    return Rotate(texture - _placement.textureOffset, _cos, -_sin) / _placement.world2collisionScale -
           _placement.worldCollisionOffset;
}

const GroundField::EdgeCell* GroundField::EdgeAt(int32_t x, int32_t y) const {
    const int32_t e = _edgeOf[Index(x, y)];
    return e >= 0 ? &_edges[static_cast<size_t>(e)] : nullptr;
}

int32_t GroundField::SegmentCountAt(int32_t x, int32_t y) const {
    const EdgeCell* edge = EdgeAt(x, y);
    return edge != nullptr ? edge->count : 0;
}

const GroundField::Segment& GroundField::SegmentAt(int32_t x, int32_t y, int32_t k) const {
    return _segments[static_cast<size_t>(EdgeAt(x, y)->segments[k])];
}

void GroundField::AddSegment(FluidVec2 a, FluidVec2 b, float reach) {
    const int32_t index = static_cast<int32_t>(_segments.size());
    const FluidVec2 e = Normalized(b - a);
    const FluidVec2 n{e.y, -e.x};
    _segments.push_back({a, b, n});

    // The end rays at +-30 degrees from the normal cover the wedge a neighbouring segment leaves at a bend.
    const FluidVec2 m1 = Rotate(n, Cos30, Sin30);
    const FluidVec2 m2 = Rotate(n, Cos30, -Sin30);
    const float length = Length(b - a);
    for (int32_t k = 0; StampStepAcross * static_cast<float>(k) <= reach; ++k) {
        const float t = StampStepAcross * static_cast<float>(k);
        Stamp(a + n * t, index);
        Stamp(b + n * t, index);
        for (int32_t j = 0; StampStepAlong * static_cast<float>(j) <= length; ++j)
            Stamp(a + e * (StampStepAlong * static_cast<float>(j)) + n * t, index);
        Stamp(a + m1 * t, index);
        Stamp(b + m1 * t, index);
        Stamp(a + m2 * t, index);
        Stamp(b + m2 * t, index);
    }
}

void GroundField::Stamp(FluidVec2 sample, int32_t segment) {
    int32_t x, y;
    if (!CellIndex(sample.x, _w, false, x) || !CellIndex(sample.y, _h, false, y)) return;
    const size_t i = Index(x, y);
    _kinds[i] = CellKind::Edge;
    if (_edgeOf[i] < 0) {
        _edgeOf[i] = static_cast<int32_t>(_edges.size());
        _edges.push_back({{-1, -1}, 0});
    }
    EdgeCell& edge = _edges[static_cast<size_t>(_edgeOf[i])];
    if (edge.count < 2 && (edge.count == 0 || edge.segments[0] != segment)) edge.segments[edge.count++] = segment;
}

void GroundField::PushOut(FluidParticle& particle, float r) const {
    const FluidVec2 t = ToTexture(particle.pos);
    int32_t x, y;
    if (!CellIndex(t.x, _w, true, x) || !CellIndex(t.y, _h, true, y)) return;
    switch (KindAt(x, y)) {
    case CellKind::Empty:
        return;
    case CellKind::Edge:
        for (int32_t k = 0, n = SegmentCountAt(x, y); k < n; ++k) Contact(particle, SegmentAt(x, y, k), r);
        return;
    case CellKind::Solid:
        EscapeSolid(particle, t, r);
        return;
    }
}

void GroundField::EscapeSolid(FluidParticle& particle, FluidVec2 t, float r) const {
    const FluidVec2 u = ToTexture(particle.prevPos);
    const FluidVec2 d = Normalized(t - u);
    int32_t x, y;

    // First look for the outline a little way along the path (k from 0.5 pixels, below 3r) and restart
    // from that cell's corner, so the segment contact decides where the particle ends.
    for (int32_t i = 5; 0.1f * static_cast<float>(i) < 3.0f * r; ++i) {
        const FluidVec2 sample = u + d * (0.1f * static_cast<float>(i));
        if (!CellIndex(sample.x, _w, false, x) || !CellIndex(sample.y, _h, false, y)) continue;
        if (KindAt(x, y) != CellKind::Edge) continue;
        particle.pos = ToWorld({static_cast<float>(x), static_cast<float>(y)});
        for (int32_t k = 0, n = SegmentCountAt(x, y); k < n; ++k) Contact(particle, SegmentAt(x, y, k), r);
        return;
    }

    // No outline there (a blob without segments, or a fast particle): step out to r beyond the first edge
    // cell within 2r + 2 pixels, or beyond the last sample.
    FluidVec2 sample = u;
    for (int32_t i = 1; 0.1f * static_cast<float>(i) < 2.0f * r + 2.0f; ++i) {
        sample = u + d * (0.1f * static_cast<float>(i));
        if (CellIndex(sample.x, _w, true, x) && CellIndex(sample.y, _h, true, y) && KindAt(x, y) == CellKind::Edge)
            break;
    }
    const FluidVec2 q = ToWorld(sample);
    const FluidVec2 away = q - particle.pos;
    particle.pos = q + (away * r) / (Length(away) + TinyLength);
}

void GroundField::Contact(FluidParticle& particle, const Segment& segment, float r) const {
    // The outline is shifted by r along its world normal; the particle (radius r) is then kept clear of a
    // capsule of radius r around it.
    const FluidVec2 normal = -Rotate(segment.n, _cos, -_sin);
    const FluidVec2 a = ToWorld(segment.a) + normal * r;
    const FluidVec2 b = ToWorld(segment.b) + normal * r;
    const float reach = r + r;
    const FluidVec2 p = particle.pos;
    const FluidVec2 rel = p - a;
    const float dn = Dot(rel, normal);
    if (std::fabs(dn) - reach > 0.0f) return;

    const FluidVec2 ab = b - a;
    const float length = Length(ab);
    const float along = Dot(rel, ab / (length + TinyLength));
    FluidVec2 pushNormal;
    float depth; // negative: the particle overlaps by -depth
    if (along < 0.0f || along > length) {
        const FluidVec2 end = along < 0.0f ? a : b;
        const FluidVec2 toEnd = end - p;
        const float dist = Length(toEnd);
        if (!(dist < reach)) return;
        pushNormal = toEnd / (dist + TinyLength);
        depth = dist - reach;
    } else {
        pushNormal = dn > 0.0f ? -normal : normal;
        depth = std::fabs(dn) - reach;
    }
    particle.pos = p + pushNormal * depth;
    // The correction must not carry the particle through the outline it is avoiding.
    if (Crosses(particle.prevPos, particle.pos, a, b)) particle.pos = particle.prevPos;
}

#include "platform/render/LineRenderer.h"
#include <algorithm>
#include "platform/render/Mesh.h"
#include "platform/scene/FieldReader.h"

namespace {
// Two points closer than this (squared, world units) are one place, as the engine's vector equality says.
constexpr float kSamePlaceSqr = 9.99999944e-11f;
// A mitre never grows beyond this many half widths, so corners sharper than about 120 degrees are cut
// short instead of spiking out.
constexpr float kMiterLimit = 2.0f;

Vec2 Perpendicular(Vec2 d) { return {-d.y, d.x}; }

bool SamePlace(Vec3 a, Vec3 b) { return (b.xy() - a.xy()).sqrMagnitude() < kSamePlaceSqr; }
} // namespace

void LineRenderer::SetPositionCount(int count) { _positions.resize((size_t)std::max(count, 0)); }

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (index >= 0 && index < positionCount()) _positions[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? _positions[index] : Vec3{};
}

void LineRenderer::SetPositions(const Vec3* points, int count) { _positions.assign(points, points + std::max(count, 0)); }

void LineRenderer::BakeMesh(Mesh& mesh) const {
    mesh.Clear();
    const int n = positionCount();
    if (n < 2) return;

    std::vector<float> along(n, 0.0f);
    for (int i = 1; i < n; ++i) along[i] = along[i - 1] + Vec3::Distance(_positions[i - 1], _positions[i]);
    const float total = along[n - 1];

    std::vector<Vec3> vertices(2 * n);
    std::vector<ColorF> colors(2 * n);
    std::vector<Vec2> uv(2 * n);
    for (int i = 0; i < n; ++i) {
        const Vec3 p = _positions[i];
        // Directions to the nearest points at another place: repeated points (a stroke starts with two)
        // must not decide the ribbon's side.
        Vec2 in, out;
        bool hasIn = false, hasOut = false;
        for (int k = i - 1; k >= 0 && !hasIn; --k)
            if (!SamePlace(_positions[k], p)) { in = (p.xy() - _positions[k].xy()).normalized(); hasIn = true; }
        for (int k = i + 1; k < n && !hasOut; ++k)
            if (!SamePlace(_positions[k], p)) { out = (_positions[k].xy() - p.xy()).normalized(); hasOut = true; }

        Vec2 normal{0, 1};
        float scale = 1;
        if (hasIn && hasOut) {
            Vec2 tangent = (in + out).normalized();
            if (tangent.sqrMagnitude() == 0) {
                normal = Perpendicular(in);  // the line turns straight back
            } else {
                normal = Perpendicular(tangent);
                scale = std::min(1.0f / Vec2::Dot(normal, Perpendicular(in)), kMiterLimit);
            }
        } else if (hasIn) {
            normal = Perpendicular(in);
        } else if (hasOut) {
            normal = Perpendicular(out);
        }

        const float t = total > 0 ? along[i] / total : 0.0f;
        const float halfWidth = Mathf::LerpUnclamped(startWidth, endWidth, t) * widthMultiplier * 0.5f;
        const Vec2 offset = normal * (halfWidth * scale);
        vertices[2 * i] = {p.x + offset.x, p.y + offset.y, p.z};
        vertices[2 * i + 1] = {p.x - offset.x, p.y - offset.y, p.z};
        colors[2 * i] = colors[2 * i + 1] = ColorF::Lerp(startColor, endColor, t);
        uv[2 * i] = {t, 1};
        uv[2 * i + 1] = {t, 0};
    }

    std::vector<int> triangles;
    triangles.reserve(6 * (n - 1));
    for (int i = 0; i + 1 < n; ++i) {
        if (SamePlace(_positions[i], _positions[i + 1])) continue;
        const int a = 2 * i;  // left of the direction of travel; a + 1 is right, a + 2 / a + 3 the next point
        triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    mesh.SetVertices(vertices);
    mesh.SetColors(colors);
    mesh.SetUVs(uv);
    mesh.SetTriangles(triangles);
    mesh.RecalculateBounds();
}

void LineRenderer::ReadFields(FieldReader& f) {
    f.Read("startWidth", startWidth);
    f.Read("endWidth", endWidth);
    f.Read("widthMultiplier", widthMultiplier);
    f.Read("startColor", startColor);
    f.Read("endColor", endColor);
    f.Read("useWorldSpace", useWorldSpace);
    f.Read("sortingOrder", sortingOrder);
    f.Read("sortingLayerName", sortingLayerName);
    std::vector<Vec3> points;
    f.Read("positions", points);
    if (!points.empty()) SetPositions(points);
}

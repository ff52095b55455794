#include "rendering/LevelShape.h"
#include <cmath>
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Triangulator.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace {

// The game's vertex identity: closer than this (squared) is the same point.
constexpr double kSameVertexSqr = 1e-10;

struct D2 {
    double x, y;
};
D2 operator-(D2 a, D2 b) { return {a.x - b.x, a.y - b.y}; }
D2 operator+(D2 a, D2 b) { return {a.x + b.x, a.y + b.y}; }
D2 operator*(D2 a, double s) { return {a.x * s, a.y * s}; }
double Dot(D2 a, D2 b) { return a.x * b.x + a.y * b.y; }
D2 Unit(D2 a) {
    const double l = std::sqrt(Dot(a, a));
    return l > 0 ? a * (1 / l) : D2{0, 0};
}
// Left-hand normal: points into a counter-clockwise polygon.
D2 Left(D2 a) { return {-a.y, a.x}; }

// The shared material of level pieces until the level's background hands them its ground material.
const std::shared_ptr<Material>& DefaultMaterial() {
    static const std::shared_ptr<Material> material = Material::Create("UnlitColor");
    return material;
}

} // namespace

bool LevelShape::AppendOutline(const std::vector<Vec2>& outline, float outlineWidth, ColorF fill, ColorF band,
                               std::vector<Vec3>& vertices, std::vector<ColorF>& colors, std::vector<int>& triangles) {
    // Without repeated points (the closing repeat included) every vertex has a real edge on each side.
    std::vector<Vec2> ring;
    for (const Vec2& p : outline) {
        if (!ring.empty()) {
            const double dx = p.x - ring.back().x, dy = p.y - ring.back().y;
            if (dx * dx + dy * dy < kSameVertexSqr) continue;
        }
        ring.push_back(p);
    }
    while (ring.size() > 1) {
        const double dx = ring.front().x - ring.back().x, dy = ring.front().y - ring.back().y;
        if (dx * dx + dy * dy >= kSameVertexSqr) break;
        ring.pop_back();
    }
    std::vector<int> fillTriangles;
    if (!Triangulator::Triangulate(ring, fillTriangles)) return false;

    const int base = (int)vertices.size();
    for (const Vec2& p : ring) {
        vertices.push_back({p.x, p.y, 0});
        colors.push_back(fill);
    }
    for (int i : fillTriangles) triangles.push_back(base + i);
    if (!(outlineWidth > 0)) return true;

    // The band is built walking the outline counter-clockwise, so the inside is on the left.
    const int n = (int)ring.size();
    double area2 = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2& a = ring[i];
        const Vec2& b = ring[(i + 1) % n];
        area2 += (double)a.x * b.y - (double)b.x * a.y;
    }
    auto at = [&](int k) {
        const Vec2& p = ring[area2 > 0 ? k : n - 1 - k];
        return D2{p.x, p.y};
    };
    const double w = outlineWidth;
    const int bandBase = (int)vertices.size();
    for (int k = 0; k < n; ++k) {
        const D2 p = at(k);
        const D2 in = Unit(p - at((k + n - 1) % n));
        const D2 out = Unit(at((k + 1) % n) - p);
        const D2 nIn = Left(in), nOut = Left(out);
        D2 miter = Unit(nIn + nOut);
        // A corner that turns straight back (a zero-width spike) has no bisector: go back along the edge.
        if (Dot(miter, miter) == 0) miter = in * -1;
        // The inner corner lies where the two edges' offset lines meet, w / cos(half the turn) along the
        // bisector; sharp corners stop at the limit.
        const double cosHalf = std::fmax(Dot(miter, nIn), 1.0 / kMiterLimit);
        const D2 q = p + miter * (w / cosHalf);
        vertices.push_back({(float)p.x, (float)p.y, 0});
        vertices.push_back({(float)q.x, (float)q.y, 0});
        colors.push_back(band);
        colors.push_back(band);
    }
    for (int k = 0; k < n; ++k) {
        const int p0 = bandBase + 2 * k, q0 = p0 + 1;
        const int p1 = bandBase + 2 * ((k + 1) % n), q1 = p1 + 1;
        // Edge p0 -> p1 runs counter-clockwise with q inside: these orders are clockwise.
        triangles.insert(triangles.end(), {p0, q1, p1, p0, q0, q1});
    }
    return true;
}

bool LevelShape::Rebuild() {
    std::vector<Vec3> vertices;
    std::vector<ColorF> colors;
    std::vector<int> triangles;
    bool ok = true;
    auto add = [&](const std::vector<Vec2>& outline, int path) {
        if (AppendOutline(outline, outlineWidth, fillColor, outlineColor, vertices, colors, triangles)) return;
        Log::Error("LevelShape on '{}': outline {} ({} points) cannot be filled: it needs 3 distinct points, an "
                   "area, and no crossing edges", gameObject()->name, path, outline.size());
        ok = false;
    };
    if (auto* collider = GetComponent<PolygonCollider2D>()) {
        for (int i = 0; i < collider->pathCount(); ++i) add(collider->GetPath(i), i);
    } else {
        add(points, 0);
    }
    if (!_mesh) _mesh = std::make_shared<Mesh>();
    _mesh->Clear();
    _mesh->SetVertices(vertices);
    _mesh->SetColors(colors);
    _mesh->SetTriangles(triangles);
    _mesh->RecalculateBounds();
    return ok;
}

void LevelShape::Start() {
    // A copy of a piece starts with its template's mesh pointer; it must not draw into that mesh.
    _mesh = std::make_shared<Mesh>();
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->sharedMesh = _mesh;
    if (!GetComponent<MeshRenderer>()) {
        auto* renderer = gameObject()->AddComponent<MeshRenderer>();
        renderer->sharedMaterial = DefaultMaterial();
        renderer->sortingOrder = sortingOrder;
    }
    Rebuild();
}

void LevelShape::ReadFields(FieldReader& f) {
    f.Read("points", points);
    f.Read("fillColor", fillColor);
    f.Read("outlineColor", outlineColor);
    f.Read("outlineWidth", outlineWidth, 0.0f, FieldReader::kMaxSize);
    f.Read("sortingOrder", sortingOrder);
    if (outlineWidth < 0) f.Fail("outlineWidth", "must not be negative");
}

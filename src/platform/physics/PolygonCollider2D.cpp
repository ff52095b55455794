/*
 * Turns outline paths into Box2D shapes in two stages. Each change to the paths clears the
 * _decomposed flag; CreateShapes then runs Decompose only if that flag is unset, and builds shapes
 * from the cached result. Decompose triangulates path by path and merges triangles into convex
 * pieces, while a path that fails goes to _edgePaths. Pieces hold indices into _paths, not
 * coordinates, so the cache is valid only while the paths stay as they were.
 */
#include "platform/physics/PolygonCollider2D.h"
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <fmt/format.h>
#include <box2d/b2_settings.h>
#include "platform/physics/Triangulator.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

static_assert(b2_maxPolygonVertices == 8, "Piece::index holds one Box2D polygon");

// A negative count is treated as 0, which removes all paths.
void PolygonCollider2D::SetPathCount(int count) {
    _paths.resize(count < 0 ? 0 : (size_t)count);
    OutlinesChanged();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(int index) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::vector<Vec2> none;
    return index >= 0 && index < pathCount() ? _paths[index] : none;
}

void PolygonCollider2D::SetPath(int index, std::vector<Vec2> points) {
    if (index < 0 || index >= pathCount()) {
        Log::Error("PolygonCollider2D on '{}': path {} does not exist (path count {})", gameObject() ? gameObject()->name : "", index, pathCount());
        return;
    }
    _paths[index] = std::move(points);
    OutlinesChanged();
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    _paths.assign(1, std::move(points));
    OutlinesChanged();
}

int PolygonCollider2D::GetTotalPointCount() const {
    int n = 0;
    for (auto& p : _paths) n += (int)p.size();
    return n;
}

void PolygonCollider2D::ReadFields(FieldReader& reader) {
    Collider2D::ReadFields(reader);
    bool hasPoints = reader.Take("points") != nullptr;
    bool hasPaths = reader.Take("paths") != nullptr;
    if (hasPoints && hasPaths) reader.Fail("paths", "expected either points or paths, not both");
    if (hasPoints) {
        std::vector<Vec2> single;
        reader.Read("points", single);
        // Replaces all earlier paths, leaving the list as path 0.
        _paths.assign(1, std::move(single));
    }
    if (hasPaths) reader.Read("paths", _paths);
    if (GetTotalPointCount() > kMaxFilePoints)
        reader.Fail(hasPaths ? "paths" : "points",
                    fmt::format("{} points, more than the {} an outline can have", GetTotalPointCount(), kMaxFilePoints));
    // Drops only the cached pieces; unlike the setters, reading fields does not call ShapeChanged.
    _decomposed = false;
}

void PolygonCollider2D::OutlinesChanged() {
    // Cleared before ShapeChanged, so a rebuild started from there cannot use pieces of the old
    // outline.
    _decomposed = false;
    ShapeChanged();
}

namespace {

// Twice the signed area of triangle a, b, c: positive for a left turn, 0 when straight. (0,0),
// (1,0), (1,1) gives 1. Differences are taken in double to lose less precision.
double Turn(Vec2 a, Vec2 b, Vec2 c) { return ((double)b.x - a.x) * ((double)c.y - a.y) - ((double)b.y - a.y) * ((double)c.x - a.x); }

} // namespace

void PolygonCollider2D::Decompose() {
    _pieces.clear();
    _edgePaths.clear();
    std::vector<int> triangles;
    // The pieces of the current path by their directed edges (u -> v, counter-clockwise), so a triangle
    // finds the pieces it borders at once instead of by a walk over every earlier piece.
    std::unordered_multimap<uint64_t, size_t> edges;
    // Direction matters: 1 -> 2 and 2 -> 1 get different keys. Two counter-clockwise neighbours
    // run along their shared edge in opposite directions, so a triangle looks up its own edges
    // reversed.
    auto key = [](int u, int v) { return ((uint64_t)(uint32_t)u << 32) | (uint32_t)v; };
    auto forget = [&](int u, int v, size_t k) {
        auto [from, to] = edges.equal_range(key(u, v));
        for (auto it = from; it != to; ++it)
            if (it->second == k) {
                // Erasing invalidates the iterator, so the search must end here.
                edges.erase(it);
                return;
            }
    };
    struct Candidate {
        size_t piece;
        int at;  // the shared edge starts at piece.index[at]
        int j;   // ... and is the triangle's edge tri[j + 1] -> tri[j]
    };
    std::vector<Candidate> candidates;
    for (int p = 0; p < pathCount(); ++p) {
        const std::vector<Vec2>& path = _paths[p];
        // Too few points for an area: the path yields neither pieces nor edges, and no warning.
        if (path.size() < 3) continue;
        if (!Triangulator::Triangulate(path, triangles)) {
            Log::Warning("PolygonCollider2D on '{}': path {} ({} points) cannot be triangulated; it collides by its outline only",
                         gameObject() ? gameObject()->name : "", p, path.size());
            _edgePaths.push_back(p);
            continue;
        }
        // Keys are point indices within one path; entries left from the previous path would match
        // unrelated pieces.
        edges.clear();
        for (size_t t = 0; t < triangles.size(); t += 3) {
            // The triangulator winds clockwise; pieces are kept counter-clockwise.
            const int tri[3] = {triangles[t + 2], triangles[t + 1], triangles[t]};
            // Greedy merge into an earlier piece of this path across a shared edge, while the piece stays
            // strictly convex and within Box2D's vertex limit: the newest such piece first, and within a
            // piece the edge that comes first.
            candidates.clear();
            for (int j = 0; j < 3; ++j) {
                const int u = tri[(j + 1) % 3], v = tri[j];
                auto [from, to] = edges.equal_range(key(u, v));
                for (auto it = from; it != to; ++it) {
                    const Piece& piece = _pieces[it->second];
                    for (int i = 0; i < piece.count; ++i)
                        if (piece.index[i] == u && piece.index[(i + 1) % piece.count] == v) candidates.push_back({it->second, i, j});
                }
            }
            // equal_range gives no useful order, so sorting is what makes the choice of piece
            // repeatable.
            std::sort(candidates.begin(), candidates.end(),
                      [](const Candidate& a, const Candidate& b) { return a.piece != b.piece ? a.piece > b.piece : a.at < b.at; });
            bool merged = false;
            for (const Candidate& c : candidates) {
                Piece& piece = _pieces[c.piece];
                if (piece.count >= kMaxPieceVertices) continue;
                const int i = c.at;
                // The triangle runs v -> u along the shared edge; w is its far corner.
                const int u = piece.index[i], v = piece.index[(i + 1) % piece.count];
                const int w = tri[(c.j + 2) % 3];
                const int before = piece.index[(i + piece.count - 1) % piece.count];
                const int after = piece.index[(i + 2) % piece.count];
                // Only the corners at u and v change, so only they are tested; w keeps the
                // triangle's own convex corner. A turn of 0 is refused too, which keeps collinear
                // points out of a piece.
                if (Turn(path[before], path[u], path[w]) <= 0 || Turn(path[w], path[v], path[after]) <= 0) continue;
                // Opens a slot between u and v for w. In a unit square, piece {0, 1, 2} and
                // triangle {0, 2, 3} share edge 2 -> 0, so i is 2, w is 3 and the piece becomes
                // {0, 1, 2, 3}.
                for (int m = piece.count; m > i + 1; --m) piece.index[m] = piece.index[m - 1];
                piece.index[i + 1] = w;
                ++piece.count;
                // The shared edge is now inside the piece; the two new outer edges take its place
                // for later triangles.
                forget(u, v, c.piece);
                edges.emplace(key(u, w), c.piece);
                edges.emplace(key(w, v), c.piece);
                merged = true;
                break;
            }
            if (!merged) {
                Piece piece;
                piece.path = p;
                piece.count = 3;
                piece.index = {tri[0], tri[1], tri[2]};
                // _pieces.size() is the index the new piece gets from the push_back below, so the
                // edges must be entered first.
                for (int j = 0; j < 3; ++j) edges.emplace(key(tri[j], tri[(j + 1) % 3]), _pieces.size());
                _pieces.push_back(piece);
            }
        }
    }
    _decomposed = true;
}

void PolygonCollider2D::CreateShapes() {
    if (!_decomposed) Decompose();
    Vec2 points[kMaxPieceVertices];
    for (const Piece& piece : _pieces) {
        for (int i = 0; i < piece.count; ++i) points[i] = _paths[piece.path][piece.index[i]];
        AddPolygon(points, piece.count);
    }
    for (int p : _edgePaths) {
        const std::vector<Vec2>& path = _paths[p];
        // The modulo adds the closing edge from the last point to the first.
        for (size_t i = 0; i < path.size(); ++i) AddEdge(path[i], path[(i + 1) % path.size()]);
    }
}

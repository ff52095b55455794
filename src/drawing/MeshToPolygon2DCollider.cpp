/*
 * Turns mesh triangles into directed edges, cancels edges that have an opposite twin, chains what
 * is left into loops and hands their 2D points to a collider. Each stage consumes the result of
 * the one before it. Cancelling depends on neighbouring triangles being wound the same way, since
 * only then do they run along their common edge in opposite directions.
 */
#include "drawing/MeshToPolygon2DCollider.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"

namespace {
// The engine's vector equality: squared distance below 1e-10 as a float.
bool SamePlace(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
} // namespace

void MeshToPolygon2DCollider::AddOrUpdatePolygonCollider(GameObject* go, const Mesh& mesh) {
    auto* collider = go->GetComponent<PolygonCollider2D>();
    if (!collider) collider = go->AddComponent<PolygonCollider2D>();
    const auto paths = GetOutlinePaths(mesh);
    // The count comes first because the indices passed to SetPath run up to it.
    collider->SetPathCount((int)paths.size());
    for (int i = 0; i < (int)paths.size(); ++i) collider->SetPath(i, paths[i]);
}

std::vector<std::vector<Vec2>> MeshToPolygon2DCollider::GetOutlinePaths(const Mesh& mesh) {
    const std::vector<Vec3>& verts = mesh.vertices();
    // Not const, because SortEdges consumes this list.
    std::vector<Edge> border = FindNotSharedEdges(GetEdges(mesh.triangles()), verts);
    return EdgePathsToPoints(SortEdges(border, verts), verts);
}

std::vector<MeshToPolygon2DCollider::Edge> MeshToPolygon2DCollider::GetEdges(const std::vector<int>& aIndices) {
    std::vector<Edge> edges;
    edges.reserve(aIndices.size());
    // Stops before an incomplete triple: with 7 indices t takes 0 and 3, and the last index is
    // ignored.
    for (size_t t = 0; t + 2 < aIndices.size(); t += 3) {
        const int p = aIndices[t], q = aIndices[t + 1], r = aIndices[t + 2];
        edges.push_back({p, q, (int)t});
        edges.push_back({q, r, (int)t});
        edges.push_back({r, p, (int)t});
    }
    return edges;
}

// Compares each edge with those before it, so the cost grows with the square of the edge count.
// Triangles 0,1,2 and 0,2,3 give 0-1, 1-2, 2-0, 0-2, 2-3, 3-0; the pair 0-2 and 2-0 cancels and
// the four sides of the quadrilateral remain.
std::vector<MeshToPolygon2DCollider::Edge> MeshToPolygon2DCollider::FindNotSharedEdges(const std::vector<Edge>& aEdges,
                                                                                        const std::vector<Vec3>& verts) {
    std::vector<Edge> edges = aEdges;
    // The index is signed because stepping back by two can take it to -1; edge 0 has no earlier
    // edge to be compared with.
    for (int a = (int)edges.size() - 1; a >= 1;) {
        int match = -1;
        for (int b = a - 1; b >= 0 && match < 0; --b)
            if (SamePlace(verts[edges[a].v1], verts[edges[b].v2]) && SamePlace(verts[edges[a].v2], verts[edges[b].v1]))
                match = b;
        if (match < 0) {
            --a;
            continue;
        }
        // The higher index goes first, so that match still names the right edge for the second
        // erase.
        edges.erase(edges.begin() + a);
        edges.erase(edges.begin() + match);
        // What sat at a - 1 now sits at a - 2 wherever the match was, so nothing is skipped.
        a -= 2;
    }
    return edges;
}

std::vector<std::vector<MeshToPolygon2DCollider::Edge>> MeshToPolygon2DCollider::SortEdges(std::vector<Edge>& bEdges,
                                                                                          const std::vector<Vec3>& verts) {
    std::vector<std::vector<Edge>> paths;
    while (!bEdges.empty()) {
        // Any remaining edge can start a loop; MakePath then takes out all that it can link, and
        // the next pass starts another loop from the rest.
        std::vector<Edge> path{bEdges.front()};
        bEdges.erase(bEdges.begin());
        MakePath(path, bEdges, verts);
        paths.push_back(std::move(path));
    }
    return paths;
}

void MeshToPolygon2DCollider::MakePath(std::vector<Edge>& currentPath, std::vector<Edge>& borderEdges,
                                       const std::vector<Vec3>& verts) {
    // Edges are appended as they are, never reversed: a path that first links backwards keeps running
    // backwards, which still lists the loop's points in one consistent order.
    for (size_t i = 0; i < borderEdges.size();) {
        // Both are copies, since the two vectors they come from are changed below.
        const Edge last = currentPath.back();
        const Edge e = borderEdges[i];
        if (SamePlace(verts[last.v2], verts[e.v1]) || SamePlace(verts[last.v1], verts[e.v2])) {
            currentPath.push_back(e);
            borderEdges.erase(borderEdges.begin() + (long)i);
            // The path has a new last edge, so edges passed over earlier may fit now. Each link
            // removes an edge and each miss advances i, so the loop ends.
            i = 0;
        } else {
            ++i;
        }
    }
}

std::vector<std::vector<Vec2>> MeshToPolygon2DCollider::EdgePathsToPoints(const std::vector<std::vector<Edge>>& paths,
                                                                           const std::vector<Vec3>& verts) {
    std::vector<std::vector<Vec2>> out;
    out.reserve(paths.size());
    for (const auto& path : paths) {
        std::vector<Vec2> points;
        points.reserve(path.size());
        // The end vertex is left out because the next edge supplies that corner: 0-1, 1-2, 2-3,
        // 3-0 gives the points 0, 1, 2, 3.
        for (const Edge& e : path) points.push_back(verts[e.v1].xy());
        out.push_back(std::move(points));
    }
    return out;
}

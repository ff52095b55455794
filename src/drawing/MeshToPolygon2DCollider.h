#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"

class GameObject;
class Mesh;

/// Turns a triangle mesh into the outline paths of a 2D polygon collider: the edges used by one triangle
/// only, chained into closed loops, one collider path per loop. Vertices are matched by position, never
/// by index, because baked meshes repeat them.
class MeshToPolygon2DCollider {
public:
    struct Edge {
        int v1;             ///< start vertex index
        int v2;             ///< end vertex index
        int triangleIndex;  ///< position in the index array of the first index of the edge's triangle
    };

    /// Gives `go` a polygon collider (adding one when it has none) whose paths are the border loops of `mesh`.
    static void AddOrUpdatePolygonCollider(GameObject* go, const Mesh& mesh);
    /// The border loops of a mesh as the collider's paths.
    static std::vector<std::vector<Vec2>> GetOutlinePaths(const Mesh& mesh);

    /// Three directed edges per triangle, in the triangles' order.
    static std::vector<Edge> GetEdges(const std::vector<int>& aIndices);
    /// The edges left after removing every pair that runs between the same two places in opposite
    /// directions; the rest keep their relative order.
    static std::vector<Edge> FindNotSharedEdges(const std::vector<Edge>& aEdges, const std::vector<Vec3>& verts);
    /// Chains the border edges into paths, emptying `bEdges`.
    static std::vector<std::vector<Edge>> SortEdges(std::vector<Edge>& bEdges, const std::vector<Vec3>& verts);
    /// Extends `currentPath` with the border edges that link to its last edge, taking them out of `borderEdges`.
    static void MakePath(std::vector<Edge>& currentPath, std::vector<Edge>& borderEdges, const std::vector<Vec3>& verts);
    /// One point per edge: the (x, y) of its start vertex. Loops are closed implicitly.
    static std::vector<std::vector<Vec2>> EdgePathsToPoints(const std::vector<std::vector<Edge>>& paths,
                                                            const std::vector<Vec3>& verts);
};

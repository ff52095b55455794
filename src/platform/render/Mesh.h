#pragma once
#include <cstdint>
#include <vector>
#include "platform/render/VersionSeries.h"
#include "platform/runtime/MathTypes.h"

/// A triangle mesh's CPU side. The GPU copy is made elsewhere and refreshed whenever `version` has moved
/// on. Triangles index the vertex arrays, three indices per triangle; colours, UVs and normals are either
/// empty or one per vertex.
class Mesh {
public:
    const std::vector<Vec3>& vertices() const { return _vertices; }
    const std::vector<ColorF>& colors() const { return _colors; }
    const std::vector<Vec2>& uv() const { return _uv; }
    const std::vector<Vec3>& normals() const { return _normals; }
    const std::vector<int>& triangles() const { return _triangles; }
    int vertexCount() const { return (int)_vertices.size(); }

    // Setters copy (reusing the mesh's storage, so a mesh rebuilt every frame stops allocating).
    /// Refused (with a log line) when the triangles index beyond the new vertices: clear or set the
    /// triangles first when shrinking.
    bool SetVertices(const Vec3* v, int count);
    bool SetVertices(const std::vector<Vec3>& v) { return SetVertices(v.data(), (int)v.size()); }
    void SetColors(const ColorF* c, int count);
    void SetColors(const std::vector<ColorF>& c) { SetColors(c.data(), (int)c.size()); }
    void SetUVs(const Vec2* uv, int count);
    void SetUVs(const std::vector<Vec2>& uv) { SetUVs(uv.data(), (int)uv.size()); }
    void SetNormals(const std::vector<Vec3>& n);
    /// Refused (with a log line, the old triangles kept) when the count is not a multiple of three or an
    /// index lies outside the vertices.
    bool SetTriangles(const int* indices, int count);
    bool SetTriangles(const std::vector<int>& indices) { return SetTriangles(indices.data(), (int)indices.size()); }
    /// Empties every array.
    void Clear();

    /// Axis-aligned box around the vertices; a mesh without vertices gets an empty box at the origin.
    const Bounds& bounds() const { return _bounds; }
    void RecalculateBounds();
    /// Area-weighted average of the face normals at each vertex; unit length, or zero for unused vertices.
    void RecalculateNormals();

    /// A hint that the mesh changes often (the GPU copy uses a dynamic buffer).
    void MarkDynamic() { _dynamic = true; }
    bool isDynamic() const { return _dynamic; }
    /// Bumped by every change of the arrays.
    uint64_t version() const { return _version; }

private:
    std::vector<Vec3> _vertices;
    std::vector<ColorF> _colors;
    std::vector<Vec2> _uv;
    std::vector<Vec3> _normals;
    std::vector<int> _triangles;
    int _maxIndex = -1;  // largest index in _triangles
    Bounds _bounds;
    bool _dynamic = false;
    uint64_t _version = NewVersionSeries();
};

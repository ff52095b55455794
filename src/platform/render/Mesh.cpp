/*
 * Holds vertex and index arrays and keeps the two consistent: SetVertices and SetTriangles each
 * check against what the other stored, so no triangle points past the vertices. Normally vertices
 * are set first, then triangles, then bounds or normals are recalculated, since neither follows
 * the arrays by itself. Changes to the arrays bump the version, which tells users of the mesh to
 * refresh.
 */
#include "platform/render/Mesh.h"
#include <algorithm>
#include "platform/runtime/Log.h"

bool Mesh::SetVertices(const Vec3* v, int count) {
    // With no triangles _maxIndex is -1, so any count passes, even 0. If the largest index is 3,
    // at least 4 vertices are needed.
    if (_maxIndex >= count) {
        Log::Error("Mesh::SetVertices: {} vertices are too few for the triangles (index {})", count, _maxIndex);
        return false;
    }
    _vertices.assign(v, v + count);
    ++_version;
    return true;
}

void Mesh::SetColors(const ColorF* c, int count) {
    _colors.assign(c, c + count);
    ++_version;
}

void Mesh::SetUVs(const Vec2* uv, int count) {
    _uv.assign(uv, uv + count);
    ++_version;
}

void Mesh::SetNormals(const std::vector<Vec3>& n) {
    _normals = n;
    ++_version;
}

bool Mesh::SetTriangles(const int* indices, int count) {
    if (count % 3 != 0) {
        Log::Error("Mesh::SetTriangles: {} indices is not a whole number of triangles", count);
        return false;
    }
    // The whole list is checked before anything is stored, so a refused call leaves _maxIndex and
    // the version untouched too. An empty list passes and puts _maxIndex back to -1.
    int maxIndex = -1;
    for (int i = 0; i < count; ++i) {
        if (indices[i] < 0 || indices[i] >= vertexCount()) {
            Log::Error("Mesh::SetTriangles: index {} at {} is outside the {} vertices", indices[i], i, vertexCount());
            return false;
        }
        maxIndex = std::max(maxIndex, indices[i]);
    }
    _triangles.assign(indices, indices + count);
    _maxIndex = maxIndex;
    ++_version;
    return true;
}

void Mesh::Clear() {
    _vertices.clear();
    _colors.clear();
    _uv.clear();
    _normals.clear();
    _triangles.clear();
    _maxIndex = -1;
    _bounds = {};
    // The version moves on rather than starting over, so a copy made before Clear is still seen as
    // out of date.
    ++_version;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = {};
        return;
    }
    // Plain comparisons: fmin/fmax become library calls here, and this runs over every particle quad.
    Vec3 lo = _vertices[0], hi = _vertices[0];
    for (const Vec3& v : _vertices) {
        lo.x = v.x < lo.x ? v.x : lo.x;
        lo.y = v.y < lo.y ? v.y : lo.y;
        lo.z = v.z < lo.z ? v.z : lo.z;
        hi.x = v.x > hi.x ? v.x : hi.x;
        hi.y = v.y > hi.y ? v.y : hi.y;
        hi.z = v.z > hi.z ? v.z : hi.z;
    }
    // For x from 2 to 6 the centre is 4 and the extent 2: extents are half sizes.
    _bounds.center = (lo + hi) * 0.5f;
    _bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::RecalculateNormals() {
    std::vector<Vec3> n(_vertices.size());
    // Adding 2 on the left avoids subtracting from an unsigned size, which would wrap around for
    // an empty list.
    for (size_t t = 0; t + 2 < _triangles.size(); t += 3) {
        Vec3 a = _vertices[_triangles[t]], b = _vertices[_triangles[t + 1]], c = _vertices[_triangles[t + 2]];
        Vec3 e1 = b - a, e2 = c - a;
        // The cross product's length is twice the face area, which weights the average.
        Vec3 face{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        for (int k = 0; k < 3; ++k) n[_triangles[t + k]] += face;
    }
    for (Vec3& v : n) {
        float m = v.magnitude();
        // Vertices without triangles, or with only degenerate ones, have a sum near zero; the
        // threshold avoids dividing by it.
        v = m > 1e-20f ? v / m : Vec3{};
    }
    _normals = std::move(n);
    ++_version;
}

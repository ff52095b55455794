/*
 * Collects coloured quads in plain arrays, uploads them to a mesh and draws that mesh over the
 * image. A frame runs Clear, AddQuad per quad, Apply, then Draw; quads added after Apply stay
 * undrawn until the next Apply.
 */
#include "rendering/ViewportOverlayMesh.h"
#include "platform/render/Graphics.h"

void ViewportOverlayMesh::Clear() {
    _vertices.clear();
    _colors.clear();
    _triangles.clear();
}

void ViewportOverlayMesh::AddQuad(const std::array<Vec3, 4>& corners, ColorF color) {
    // Taken before the corners are appended, so the second quad has base 4 and indices 4, 5, 6, 4,
    // 6, 7.
    const int base = (int)_vertices.size();
    _vertices.insert(_vertices.end(), corners.begin(), corners.end());
    _colors.insert(_colors.end(), 4, color);
    _triangles.insert(_triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void ViewportOverlayMesh::Apply() {
    _mesh.Clear();
    _mesh.SetVertices(_vertices);
    _mesh.SetColors(_colors);
    _mesh.SetTriangles(_triangles);
}

void ViewportOverlayMesh::Draw(const Material& material) const {
    const Matrix4x4 saved = Graphics::viewProjection();
    Graphics::SetViewProjection(Matrix4x4::Ortho(0, 1, 0, 1, -1, 1));
    Graphics::DrawMesh(_mesh, Matrix4x4::Identity(), material, 0);
    Graphics::SetViewProjection(saved);
}

/*
 * Creates one-triangle and one-quadrilateral meshes with all corners at the origin, then moves and
 * recolours them on request. The updates leave the index list alone, so they need a mesh that
 * already has the matching one from its create call. As the indices stay fixed, the winding is
 * corrected by reversing the order of the corners, after which bounds and normals are recomputed.
 */
#include "drawing/MeshUtils.h"
#include "common/UtilsGeometry.h"
#include "platform/render/Mesh.h"

std::unique_ptr<Mesh> MeshUtils::CreateMeshForTriangle() {
    auto mesh = std::make_unique<Mesh>();
    _tmpVertices.fill(Vec3{});
    _tmpUVs.fill(Vec2{});
    _tmpColors.fill(ColorF{1, 1, 1, 1});
    mesh->SetVertices(_tmpVertices.data(), 3);
    mesh->SetUVs(_tmpUVs.data(), 3);
    mesh->SetColors(_tmpColors.data(), 3);
    mesh->SetTriangles(_tmpTriangles.data(), 3);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

void MeshUtils::UpdateMeshForTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, ColorF color) {
    // All three corners get the texture coordinate (0, 0).
    UpdateMeshForTriangle(mesh, a, b, c, {}, {}, {}, color);
}

void MeshUtils::UpdateMeshForTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec2 aUV, Vec2 bUV, Vec2 cUV, ColorF color) {
    if (Utils::IsClockwise(a, b, c)) {
        _tmpVertices = {a, b, c};
        _tmpUVs = {aUV, bUV, cUV};
    } else {
        _tmpVertices = {c, b, a};
        // Reversed along with the corners, so that each corner keeps its own texture coordinate.
        _tmpUVs = {cUV, bUV, aUV};
    }
    _tmpColors.fill(color);
    mesh.SetVertices(_tmpVertices.data(), 3);
    mesh.SetUVs(_tmpUVs.data(), 3);
    mesh.SetColors(_tmpColors.data(), 3);
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
}

std::unique_ptr<Mesh> MeshUtils::CreateMeshForRectangle() {
    auto mesh = std::make_unique<Mesh>();
    _tmpVertices2.fill(Vec3{});
    _tmpColors2.fill(ColorF{1, 1, 1, 1});
    mesh->SetVertices(_tmpVertices2.data(), 4);
    mesh->SetColors(_tmpColors2.data(), 4);
    // The two triangles share the diagonal between stored corners 0 and 2. That is a–c for corners
    // kept in order and d–b for reversed ones.
    mesh->SetTriangles(_tmpTriangles2.data(), 6);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->MarkDynamic();
    return mesh;
}

void MeshUtils::UpdateMeshForRectangle(Mesh& mesh, Vec2 a, Vec2 b, Vec2 c, Vec2 d, float z, ColorF color) {
    if (Utils::IsClockwise(a, b, c, d))
        _tmpVertices2 = {Vec3{a.x, a.y, z}, Vec3{b.x, b.y, z}, Vec3{c.x, c.y, z}, Vec3{d.x, d.y, z}};
    else
        _tmpVertices2 = {Vec3{d.x, d.y, z}, Vec3{c.x, c.y, z}, Vec3{b.x, b.y, z}, Vec3{a.x, a.y, z}};
    _tmpColors2.fill(color);
    mesh.SetVertices(_tmpVertices2.data(), 4);
    mesh.SetColors(_tmpColors2.data(), 4);
    mesh.RecalculateBounds();
    mesh.RecalculateNormals();
}

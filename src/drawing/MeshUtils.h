#pragma once
#include <array>
#include <memory>
#include "platform/runtime/MathTypes.h"

class Mesh;

/// Tiny meshes, always wound clockwise: one triangle or one quadrilateral. The updates go through shared
/// scratch arrays (the mesh copies them), so they allocate nothing of their own; main thread only.
class MeshUtils {
public:
    static std::unique_ptr<Mesh> CreateMeshForTriangle();
    static void UpdateMeshForTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, ColorF color);
    static void UpdateMeshForTriangle(Mesh& mesh, Vec3 a, Vec3 b, Vec3 c, Vec2 aUV, Vec2 bUV, Vec2 cUV, ColorF color);
    /// Marked dynamic: rectangles are meant to be updated often.
    static std::unique_ptr<Mesh> CreateMeshForRectangle();
    /// Corners given counter-clockwise are stored as (d, c, b, a), so both triangles always face one way.
    static void UpdateMeshForRectangle(Mesh& mesh, Vec2 a, Vec2 b, Vec2 c, Vec2 d, float z, ColorF color);

private:
    static inline std::array<Vec3, 3> _tmpVertices;
    static inline std::array<ColorF, 3> _tmpColors;
    static inline std::array<int, 3> _tmpTriangles{0, 1, 2};
    static inline std::array<Vec2, 3> _tmpUVs;
    static inline std::array<Vec3, 4> _tmpVertices2;
    static inline std::array<ColorF, 4> _tmpColors2;
    static inline std::array<int, 6> _tmpTriangles2{0, 1, 2, 0, 2, 3};
};

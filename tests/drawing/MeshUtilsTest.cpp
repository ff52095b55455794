/*
 * Checks the meshes built for single triangles and rectangles, first as created and then after
 * updates in place. Updates accept corners in either winding and store them clockwise, so the
 * fixed index lists stay valid whichever way the caller goes round.
 */
#include <gtest/gtest.h>
#include "drawing/MeshUtils.h"
#include "common/UtilsGeometry.h"
#include "platform/render/Mesh.h"

namespace {
const ColorF kWhite{1, 1, 1, 1};

TEST(MeshUtils, NewTriangleAndRectangle) {
    auto tri = MeshUtils::CreateMeshForTriangle();
    EXPECT_EQ(tri->vertices(), (std::vector<Vec3>(3)));
    EXPECT_EQ(tri->uv(), (std::vector<Vec2>(3)));
    EXPECT_EQ(tri->colors(), (std::vector<ColorF>(3, kWhite)));
    EXPECT_EQ(tri->triangles(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(tri->isDynamic());

    auto rect = MeshUtils::CreateMeshForRectangle();
    EXPECT_EQ(rect->vertexCount(), 4);
    EXPECT_TRUE(rect->uv().empty());
    EXPECT_EQ(rect->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_TRUE(rect->isDynamic());
}

TEST(MeshUtils, TriangleIsStoredClockwiseWithItsUVs) {
    auto mesh = MeshUtils::CreateMeshForTriangle();
    const ColorF red{1, 0, 0, 1};
    // These corners run counter-clockwise, so they are stored in reverse, and each UV moves with
    // its corner: (0, 0) goes from first to last in both lists.
    MeshUtils::UpdateMeshForTriangle(*mesh, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0}, {1, 0}, {0, 1}, red);
    EXPECT_EQ(mesh->vertices(), (std::vector<Vec3>{{0, 1, 1}, {1, 0, 1}, {0, 0, 1}}));
    EXPECT_EQ(mesh->uv(), (std::vector<Vec2>{{0, 1}, {1, 0}, {0, 0}}));
    EXPECT_EQ(mesh->colors(), (std::vector<ColorF>(3, red)));
    // The bounds follow the new corners, although the mesh was created with all of them at zero.
    EXPECT_EQ(mesh->bounds().center, (Vec3{0.5f, 0.5f, 1}));

    // Already clockwise, so the order is kept. This overload takes no UVs and zeroes the ones left
    // by the previous update.
    MeshUtils::UpdateMeshForTriangle(*mesh, {0, 0}, {0, 1}, {1, 0}, red);
    EXPECT_EQ(mesh->vertices(), (std::vector<Vec3>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(mesh->uv(), (std::vector<Vec2>(3)));
}

TEST(MeshUtils, RectangleGivenCounterClockwiseIsReversed) {
    auto mesh = MeshUtils::CreateMeshForRectangle();
    MeshUtils::UpdateMeshForRectangle(*mesh, {0, 0}, {2, 0}, {2, 1}, {0, 1}, -1, kWhite);
    EXPECT_EQ(mesh->vertices(), (std::vector<Vec3>{{0, 1, -1}, {2, 1, -1}, {2, 0, -1}, {0, 0, -1}}));
    MeshUtils::UpdateMeshForRectangle(*mesh, {0, 0}, {0, 1}, {2, 1}, {2, 0}, 0, kWhite);
    EXPECT_EQ(mesh->vertices(), (std::vector<Vec3>{{0, 0}, {0, 1}, {2, 1}, {2, 0}}));
    // Either way both triangles wind clockwise.
    const auto& v = mesh->vertices();
    const auto& t = mesh->triangles();
    // The indices fan out from corner 0 as 0-1-2 and 0-2-3, so reversing all four corners flips
    // both triangles together.
    for (size_t i = 0; i < t.size(); i += 3) EXPECT_TRUE(Utils::IsClockwise(v[t[i]], v[t[i + 1]], v[t[i + 2]]));
}
} // namespace

/*
 * Bakes short polylines into a mesh without a GL context and compares vertices, indices, colours
 * and bounds with values worked out by hand. The bake tests set points and widths on a
 * LineRenderer and read the mesh by index: point i owns vertex 2i on the left of the direction of
 * travel and 2i + 1 on the right. The last test bakes nothing and checks only the point list.
 */
#include <gtest/gtest.h>
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"

namespace {
// Winding sum Σ (x2 − x1)(y1 + y2) of a triangle; positive is clockwise with y up.
float Winding(Vec3 a, Vec3 b, Vec3 c) {
    // For (0,0), (0,1), (1,0) the terms are 0 + 1 + 0 = 1, twice the area of that clockwise
    // triangle.
    return (b.x - a.x) * (a.y + b.y) + (c.x - b.x) * (b.y + c.y) + (a.x - c.x) * (c.y + a.y);
}

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << "y = " << actual.y;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << "x = " << actual.x;
    EXPECT_NEAR(actual.z, expected.z, 1e-6);
}

Mesh Bake(const LineRenderer& line) {
    Mesh mesh;
    line.BakeMesh(mesh);
    return mesh;
}

TEST(LineRendererBake, TwoVerticesPerPointTwoClockwiseTrianglesPerSegment) {
    LineRenderer line;
    line.SetPositions({{0, 0, 2}, {10, 0, 2}, {20, 0, 2}, {30, 0, 2}});
    Mesh mesh = Bake(line);
    ASSERT_EQ(mesh.vertexCount(), 8);
    // Three segments of two triangles give 3 × 2 × 3 = 18 indices.
    ASSERT_EQ(mesh.triangles().size(), 18u);
    EXPECT_EQ(mesh.colors().size(), 8u);
    EXPECT_EQ(mesh.uv().size(), 8u);
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i < t.size(); i += 3) EXPECT_GT(Winding(v[t[i]], v[t[i + 1]], v[t[i + 2]]), 0) << i / 3;
    // No width is set here, so this also pins the default of 1, half a unit to each side.
    ExpectNear(v[0], {0, 0.5f, 2});
    ExpectNear(v[1], {0, -0.5f, 2});
    EXPECT_EQ(mesh.bounds().center, (Vec3{15, 0, 2}));
    EXPECT_EQ(mesh.bounds().extents, (Vec3{15, 0.5f, 0}));
}

TEST(LineRendererBake, WidthAndColourRunAlongTheLength) {
    LineRenderer line;
    line.startWidth = 2;
    line.endWidth = 4;
    line.widthMultiplier = 0.5f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 0};
    line.SetPositions({{0, 0}, {10, 0}, {30, 0}});
    Mesh mesh = Bake(line);
    const auto& v = mesh.vertices();
    // At a third of the length the width is 2 + 2/3, halved by the multiplier and again for each side.
    ExpectNear(v[2], {10, (2 + 2.0f / 3) * 0.25f, 0});
    // Right side of the last point: 4 × 0.5 / 2 = 1 below the line.
    ExpectNear(v[5], {30, -1, 0});
    EXPECT_NEAR(mesh.colors()[2].r, 2.0f / 3, 1e-6);
    EXPECT_NEAR(mesh.colors()[2].b, 1.0f / 3, 1e-6);
    EXPECT_EQ(mesh.colors()[5], (ColorF{0, 0, 1, 0}));
}

TEST(LineRendererBake, RightAngleCornerIsMitred) {
    LineRenderer line;
    line.startWidth = line.endWidth = 2;
    line.SetPositions({{0, 0}, {10, 0}, {10, 10}});
    const Mesh mesh = Bake(line);
    const auto& v = mesh.vertices();
    ExpectNear(v[2], {9, 1, 0});    // inside of the left turn
    ExpectNear(v[3], {11, -1, 0});  // outside corner, √2 half widths out
    ExpectNear(v[4], {9, 10, 0});
    ExpectNear(v[5], {11, 10, 0});
}

TEST(LineRendererBake, SharpCornerMitreIsLimited) {
    LineRenderer line;
    line.startWidth = line.endWidth = 2;
    // The line nearly doubles back, so an unlimited mitre would reach about 40 half widths from
    // the corner.
    line.SetPositions({{0, 0}, {10, 0}, {0, 0.5f}});
    const Mesh mesh = Bake(line);
    const auto& v = mesh.vertices();
    EXPECT_LE(Vec3::Distance(v[2], {10, 0, 0}), 2.0f + 1e-5f);
    EXPECT_LE(Vec3::Distance(v[3], {10, 0, 0}), 2.0f + 1e-5f);
}

TEST(LineRendererBake, RepeatedPointsGetNoTriangles) {
    LineRenderer line;
    line.SetPositions({{0, 0}, {0, 0}, {10, 0}});
    Mesh mesh = Bake(line);
    EXPECT_EQ(mesh.vertexCount(), 6);
    // The zero-length first segment is left out, so the indices start at vertex 2, yet its points
    // keep their vertices.
    EXPECT_EQ(mesh.triangles(), (std::vector<int>{2, 4, 3, 3, 4, 5}));
    EXPECT_EQ(mesh.vertices()[0], mesh.vertices()[2]);  // the repeat takes the direction of the real segment

    line.SetPositions({{5, 5}, {5, 5}});
    mesh = Bake(line);
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST(LineRendererBake, FewerThanTwoPointsGiveAnEmptyMesh) {
    LineRenderer line;
    Mesh mesh;
    // The mesh is filled first, so the second bake has to remove old contents and not merely add
    // nothing.
    line.SetPositions({{1, 1}, {2, 2}});
    line.BakeMesh(mesh);
    line.SetPositionCount(1);
    line.BakeMesh(mesh);
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST(LineRendererPositions, CountAndAccess) {
    LineRenderer line;
    line.SetPositionCount(3);
    line.SetPosition(1, {1, 2, 3});
    // Index 7 is past the end: the write is ignored and does not grow the list.
    line.SetPosition(7, {9, 9, 9});
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(1), (Vec3{1, 2, 3}));
    EXPECT_EQ(line.GetPosition(2), Vec3{});
    EXPECT_EQ(line.GetPosition(-1), Vec3{});
    line.SetPositionCount(0);
    EXPECT_EQ(line.positionCount(), 0);
}
} // namespace

/*
 * Checks how a triangle mesh becomes closed 2D outlines: edges shared by two triangles drop out,
 * and the remaining border edges are chained into loops by vertex position. Hand-made meshes pin
 * down the exact points, including where a loop starts and which way it runs. Baked line ribbons
 * are judged by area, point count and distinct points instead. The last test puts the loops on a
 * game object's polygon collider and is the one that needs a scene.
 */
#include <gtest/gtest.h>
#include <set>
#include <utility>
#include "platform/engine/EngineContext.h"
#include "drawing/MeshToPolygon2DCollider.h"
#include "common/UtilsGeometry.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace {
using Paths = std::vector<std::vector<Vec2>>;

// Every three consecutive indices form a triangle, and their order sets the direction of its
// edges.
Mesh MakeMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
    Mesh m;
    m.SetVertices(vertices);
    m.SetTriangles(triangles);
    return m;
}

TEST(MeshOutline, SingleTriangleKeepsItsWinding) {
    Mesh m = MakeMesh({{0, 0}, {0, 1}, {1, 0}}, {0, 1, 2});
    EXPECT_EQ(MeshToPolygon2DCollider::GetOutlinePaths(m), (Paths{{{0, 0}, {0, 1}, {1, 0}}}));
}

TEST(MeshOutline, QuadLosesItsDiagonal) {
    // Edge 2-0 of the first triangle and 0-2 of the second are the same diagonal, so both go; 0-1,
    // 1-2, 2-3 and 3-0 remain and chain into the square.
    Mesh m = MakeMesh({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 0, 2, 3});
    EXPECT_EQ(MeshToPolygon2DCollider::GetOutlinePaths(m), (Paths{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}));
}

TEST(MeshOutline, VerticesRepeatedPerTriangleAreMatchedByPosition) {
    // Here the diagonal is 2-0 in one triangle and 3-4 in the other. Matching by index would miss
    // the pair and leave two separate triangles.
    Mesh m = MakeMesh({{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}}, {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(MeshToPolygon2DCollider::GetOutlinePaths(m), (Paths{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}));
    // Positions closer than the engine's vector equality count as one place too.
    Mesh near = MakeMesh({{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1.000001f}, {1, 0}}, {0, 1, 2, 3, 4, 5});
    EXPECT_EQ(MeshToPolygon2DCollider::GetOutlinePaths(near).size(), 1u);
    EXPECT_EQ(MeshToPolygon2DCollider::GetOutlinePaths(near)[0].size(), 4u);
}

TEST(MeshOutline, TwoPiecesGiveTwoPathsInOrder) {
    // The piece at x = 10 comes first because its triangle does; paths follow triangle order, not
    // position.
    Mesh m = MakeMesh({{10, 0}, {10, 1}, {11, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 0}}, {0, 1, 2, 3, 4, 5, 3, 5, 6});
    Paths paths = MeshToPolygon2DCollider::GetOutlinePaths(m);
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0], (std::vector<Vec2>{{10, 0}, {10, 1}, {11, 0}}));
    EXPECT_EQ(paths[1], (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
}

TEST(MeshOutline, NoTrianglesNoPaths) {
    Mesh m = MakeMesh({{0, 0}, {1, 0}}, {});
    EXPECT_TRUE(MeshToPolygon2DCollider::GetOutlinePaths(m).empty());
}

TEST(MeshOutline, BackwardFirstLinkStillGivesOneConsistentLoop) {
    // The first border edge's successor comes before its predecessor only in the backward test:
    // the path then runs against the edges' direction, listing the square in reverse.
    std::vector<MeshToPolygon2DCollider::Edge> border{{0, 1, 0}, {3, 0, 0}, {2, 3, 0}, {1, 2, 0}};
    std::vector<Vec3> verts{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    auto sorted = MeshToPolygon2DCollider::SortEdges(border, verts);
    EXPECT_TRUE(border.empty());
    ASSERT_EQ(sorted.size(), 1u);
    Paths points = MeshToPolygon2DCollider::EdgePathsToPoints(sorted, verts);
    // From edge 0-1 the scan meets 3-0, which ends at vertex 0, before it reaches 1-2. The walk
    // therefore goes 0, 3, 2, 1.
    EXPECT_EQ(points[0], (std::vector<Vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
}

// The outline of a baked stroke must run once around the ribbon: for a mitred polyline its area is the
// line's length times its width.
void ExpectRibbonOutline(const std::vector<Vec3>& stroke, float width, float length, size_t points) {
    LineRenderer line;
    line.startWidth = line.endWidth = width;
    line.SetPositions(stroke);
    Mesh mesh;
    line.BakeMesh(mesh);
    Paths paths = MeshToPolygon2DCollider::GetOutlinePaths(mesh);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(paths[0].size(), points);
    // At a mitred corner the outer side gains what the inner side loses, so the area stays exact:
    // the right angle below gives 20 * 2 = 40.
    EXPECT_NEAR(Utils::CalcPolygonArea(paths[0]), length * width, 1e-3);
    std::set<std::pair<float, float>> distinct;
    for (Vec2 p : paths[0]) distinct.insert({p.x, p.y});
    // A loop that passed through the same corner twice would have fewer distinct points than
    // entries.
    EXPECT_EQ(distinct.size(), points);
}

// Each of the four stroke points gives one vertex per side, hence 8; points in the middle of a
// straight side are not merged away.
TEST(MeshOutline, RibbonOfAStraightStroke) { ExpectRibbonOutline({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, 2, 30, 8); }

TEST(MeshOutline, RibbonWithARightAngle) { ExpectRibbonOutline({{0, 0}, {10, 0}, {10, 10}}, 2, 20, 6); }

// The five points hold three distinct places, so the outline has 3 * 2 = 6 points, and the repeats
// add neither length nor corners.
TEST(MeshOutline, RibbonOfAStrokeWithRepeatedPoints) {
    // A stroke starts with two points at the press position and ends with the moving point on the last
    // fixed one.
    ExpectRibbonOutline({{0, 0, -1}, {0, 0, -1}, {10, 0, -1}, {20, 5, -1}, {20, 5, -1}}, 1, 10 + std::sqrt(125.0f), 6);
}

TEST(MeshOutline, StrokeThatNeverMovedHasNoOutline) {
    LineRenderer line;
    line.SetPositions({{3, 3}, {3, 3}});
    Mesh mesh;
    line.BakeMesh(mesh);
    EXPECT_TRUE(MeshToPolygon2DCollider::GetOutlinePaths(mesh).empty());
}
} // namespace

namespace {
TEST(MeshOutlineCollider, AddsOrOverwritesThePolygonCollider) {
    Scene* scene = SceneManager::CreateScene("outline_collider");
    GameObject* o = GameObject::Create("line", scene);
    Mesh twoPieces = MakeMesh({{10, 0}, {10, 1}, {11, 0}, {0, 0}, {0, 1}, {1, 0}}, {0, 1, 2, 3, 4, 5});
    MeshToPolygon2DCollider::AddOrUpdatePolygonCollider(o, twoPieces);
    auto* collider = o->GetComponent<PolygonCollider2D>();
    ASSERT_TRUE(collider);
    EXPECT_EQ(collider->pathCount(), 2);
    EXPECT_EQ(collider->GetPath(1), (std::vector<Vec2>{{0, 0}, {0, 1}, {1, 0}}));

    // An empty mesh clears the paths but keeps the component, so the pointer taken above still
    // refers to the object's single collider.
    MeshToPolygon2DCollider::AddOrUpdatePolygonCollider(o, MakeMesh({}, {}));
    EXPECT_EQ(o->GetComponents<PolygonCollider2D>().size(), 1u);
    EXPECT_EQ(collider->pathCount(), 0);
    // A plain TEST has no fixture to tear down, so the scene created here is cleared by hand
    // before other tests run.
    EngineContext::Reset();
}
} // namespace

/*
 * Checks that Mesh keeps its indices within its vertices and derives bounds and normals from them.
 * The fixture collects log lines in a list, so a test can count the refusals that were reported.
 */
#include <gtest/gtest.h>
#include "platform/render/Mesh.h"
#include "platform/runtime/Log.h"

namespace {
class MeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::SetListener([this](LogLevel, const std::string& l) { errors.push_back(l); });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is destroyed.
        Log::SetListener(nullptr);
        Log::SetQuiet(false);
    }
    std::vector<std::string> errors;
};

TEST_F(MeshTest, TrianglesMustStayInsideTheVertices) {
    Mesh m;
    m.SetVertices({{0, 0}, {1, 0}, {0, 1}});
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}));
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2}));
    // Two vertices would leave the stored index 2 dangling, so the change is refused. After Clear
    // no triangle stands in the way.
    EXPECT_FALSE(m.SetVertices({{0, 0}, {1, 0}}));
    EXPECT_EQ(m.vertexCount(), 3);
    EXPECT_EQ(errors.size(), 3u);
    m.Clear();
    EXPECT_TRUE(m.SetVertices({{0, 0}}));
}

TEST_F(MeshTest, VersionBoundsAndNormals) {
    Mesh m;
    uint64_t v0 = m.version();
    m.SetVertices({{-1, 2, 0}, {3, 2, 0}, {-1, 6, 0}});
    m.SetTriangles({0, 2, 1});
    EXPECT_GT(m.version(), v0);
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().center, (Vec3{1, 4, 0}));
    EXPECT_EQ(m.bounds().extents, (Vec3{2, 2, 0}));
    m.RecalculateNormals();
    // Clockwise seen with y up faces the viewer looking down +z: the normal points to -z.
    for (Vec3 n : m.normals()) EXPECT_EQ(n, (Vec3{0, 0, -1}));
    m.Clear();
    m.RecalculateBounds();
    EXPECT_EQ(m.bounds().extents, Vec3{});
}
} // namespace

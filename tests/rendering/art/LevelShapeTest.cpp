// Level pieces: the fill covers exactly the piece's outline and the band keeps its width inside it.

#include <gtest/gtest.h>
#include <cmath>
#include "../../platform/physics/PhysicsTest.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "rendering/LevelArtComponents.h"
#include "rendering/LevelShape.h"

namespace {

// Output of one AppendOutline call. c runs parallel to v, and t holds three indices per triangle
// that are valid in both.
struct Built {
    std::vector<Vec3> v;
    std::vector<ColorF> c;
    std::vector<int> t;
};

// Colour is the only thing that tells a fill vertex from a band vertex in these tests, so the two
// must differ.
const ColorF kFill{0.2f, 0.4f, 0.6f, 1}, kBand{0.9f, 0.1f, 0.1f, 1};

// The arrays start empty, so whatever the result holds came from this one call. A refused outline
// is recorded as a failure, but the test goes on.
Built Build(const std::vector<Vec2>& outline, float width) {
    Built b;
    EXPECT_TRUE(LevelShape::AppendOutline(outline, width, kFill, kBand, b.v, b.c, b.t));
    return b;
}

// Shoelace area, counter-clockwise positive.
double SignedArea(const std::vector<Vec2>& p) {
    // Summed in double so that the products of float coordinates lose nothing that matters at the
    // 1e-3 tolerance. A repeated closing point adds a zero term and leaves the area as it was.
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2& u = p[i];
        const Vec2& w = p[(i + 1) % p.size()];
        a += (double)u.x * w.y - (double)w.x * u.y;
    }
    return a / 2;
}
// Half the cross product of the edges leaving a, with z ignored. (0,0), (1,0), (0,1) gives +0.5;
// swapping the last two gives -0.5, which is clockwise.
double TriangleArea(const Vec3& a, const Vec3& b, const Vec3& c) {
    return ((double)(b.x - a.x) * (c.y - a.y) - (double)(b.y - a.y) * (c.x - a.x)) / 2;
}
// Area of the triangles whose first vertex has the given colour, and whether all are clockwise.
double AreaOf(const Built& b, ColorF colour, bool& allClockwise) {
    double sum = 0;
    // Stays true when no triangle has the colour, so the flag means something only beside a check
    // that such triangles exist.
    allClockwise = true;
    for (size_t i = 0; i < b.t.size(); i += 3) {
        if (!(b.c[b.t[i]] == colour)) continue;
        const double a = TriangleArea(b.v[b.t[i]], b.v[b.t[i + 1]], b.v[b.t[i + 2]]);
        // The small positive allowance lets a degenerate triangle of zero area pass.
        allClockwise = allClockwise && a <= 1e-9;
        // Absolute areas are added, so a gap lowers the sum and an overlap raises it.
        sum += std::fabs(a);
    }
    return sum;
}
// Same shape with the opposite winding, so SignedArea changes sign.
std::vector<Vec2> Reversed(std::vector<Vec2> p) { return {p.rbegin(), p.rend()}; }
bool Inside(const std::vector<Vec2>& poly, Vec2 q, float tolerance) {
    // Even-odd test, or within `tolerance` of an edge.
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge is covered too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[j], b = poly[i];
        const float ex = b.x - a.x, ey = b.y - a.y;
        // Clamping t to 0..1 measures the distance to the edge itself and not to its endless line.
        // The divisor is the squared edge length, so neighbouring points must differ.
        const float t = std::clamp(((q.x - a.x) * ex + (q.y - a.y) * ey) / (ex * ex + ey * ey), 0.f, 1.f);
        if (std::hypot(a.x + t * ex - q.x, a.y + t * ey - q.y) <= tolerance) return true;
        // The first condition holds only when the edge's ends lie on different sides of q's
        // height, which also keeps b.y - a.y from being zero in the division.
        if ((a.y > q.y) != (b.y > q.y) && q.x < a.x + (q.y - a.y) / (b.y - a.y) * ex) in = !in;
    }
    return in;
}

// Counter-clockwise with one reflex corner at (20, 20). Its area is 60 × 20 + 20 × 30 = 1800.
const std::vector<Vec2> kEll{{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 50}, {0, 50}};
// A comb: four reflex corners, a point on a straight edge and a repeated closing point.
const std::vector<Vec2> kComb{{0, 0}, {50, 0}, {100, 0}, {100, 40}, {80, 40}, {80, 10}, {60, 10},
                              {60, 40}, {40, 40}, {40, 10}, {20, 10}, {20, 40}, {0, 40}, {0, 0}};

TEST(LevelShape, FillTilesTheOutlineInClockwiseTriangles) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
    };
    // The reversed outlines show that the triangles come out clockwise whichever way the input
    // winds.
    for (const Case& c : {Case{"square", {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}}, Case{"ell", kEll},
                          Case{"ell clockwise", Reversed(kEll)}, Case{"comb", kComb}, Case{"comb clockwise", Reversed(kComb)}}) {
        SCOPED_TRACE(c.name);
        const Built b = Build(c.outline, 2);
        bool clockwise = false;
        // For the comb this expects 100 × 40 less two gaps of 20 × 30, which is 2800.
        EXPECT_NEAR(AreaOf(b, kFill, clockwise), std::fabs(SignedArea(c.outline)), 1e-3);
        EXPECT_TRUE(clockwise);
        // Called for the flag alone, which AreaOf resets, so the fill's result does not carry
        // over.
        AreaOf(b, kBand, clockwise);
        EXPECT_TRUE(clockwise);
        // The fill comes first so the band draws over it.
        EXPECT_TRUE(b.c[b.t.front()] == kFill);
        EXPECT_TRUE(b.c[b.t.back()] == kBand);
    }
}

TEST(LevelShape, BandIsTheOutlineInsetByItsWidth) {
    // The ell inset by 4 is the ell (4, 4) (56, 4) (56, 16) (16, 16) (16, 46) (4, 46): the band's inner edge
    // runs there, in either winding, and covers exactly the ring between the two.
    const std::vector<Vec2> inset{{4, 4}, {56, 4}, {56, 16}, {16, 16}, {16, 46}, {4, 46}};
    for (const auto& outline : {kEll, Reversed(kEll)}) {
        const Built b = Build(outline, 4);
        bool clockwise = false;
        // 1800 - 984 = 816. kEll is used instead of outline because the reversed copy has a
        // negative signed area.
        EXPECT_NEAR(AreaOf(b, kBand, clockwise), SignedArea(kEll) - SignedArea(inset), 1e-3);
        for (const Vec2& q : inset) {
            // No inset corner is a point of the ell, so a match needs a vertex that was not copied
            // from the outline.
            const bool found = std::any_of(b.v.begin(), b.v.end(), [&](const Vec3& v) {
                return std::hypot(v.x - q.x, v.y - q.y) < 1e-4;
            });
            EXPECT_TRUE(found) << "no inner corner at " << q.x << ", " << q.y;
        }
    }
}

TEST(LevelShape, SharpCornersStayInsideThePiece) {
    // A 2.9° spike: a full miter would reach 40 widths back into the piece and out through its sides.
    const std::vector<Vec2> spike{{0, 0}, {100, 0}, {0, 5}};
    const float width = 2;
    const Built b = Build(spike, width);
    for (size_t i = 0; i < b.v.size(); ++i) {
        if (!(b.c[i] == kBand)) continue;
        const Vec2 q{b.v[i].x, b.v[i].y};
        // The band's outer edge lies on the outline, where the even-odd test can go either way;
        // the tolerance settles those points.
        EXPECT_TRUE(Inside(spike, q, 1e-3f)) << q.x << ", " << q.y;
        // Distance to the nearest of the three corners, which the miter limit bounds in multiples
        // of the band width.
        const float toCorner = std::min({std::hypot(q.x, q.y), std::hypot(q.x - 100, q.y), std::hypot(q.x, q.y - 5)});
        EXPECT_LE(toCorner, LevelShape::kMiterLimit * width + 1e-3f);
    }
}

// Zero is a valid width: Build still expects success, and only fill vertices may come back.
TEST(LevelShape, NoBandWithoutWidth) {
    const Built b = Build(kEll, 0);
    for (const ColorF& c : b.c) EXPECT_TRUE(c == kFill);
}

TEST(LevelShape, OutlinesThatCannotBeFilledAddNothing) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
    };
    // Too few points, points that coincide, points on one line, and edges that cross at (5, 5).
    // The bow tie's two lobes wind in opposite directions, so its signed area is zero as well.
    for (const Case& c : {Case{"empty", {}}, Case{"two points", {{0, 0}, {1, 0}}}, Case{"repeated", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
                          Case{"straight", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, Case{"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}}}) {
        SCOPED_TRACE(c.name);
        // The arrays already hold a vertex and a triangle, as they would after an earlier outline,
        // so a refused outline must leave the sizes at 1, 1 and 3.
        std::vector<Vec3> v{{7, 7, 0}};
        std::vector<ColorF> colours{kFill};
        std::vector<int> t{0, 0, 0};
        EXPECT_FALSE(LevelShape::AppendOutline(c.outline, 1, kFill, kBand, v, colours, t));
        EXPECT_EQ(v.size(), 1u);
        EXPECT_EQ(colours.size(), 1u);
        EXPECT_EQ(t.size(), 3u);
    }
}

// googletest does not let TEST and TEST_F share a suite name, so the scene tests need a fixture
// named differently from LevelShape.
class LevelShapeScene : public PhysicsTest {};

TEST_F(LevelShapeScene, DrawsEveryPathOfItsColliderThroughAMeshRenderer) {
    GameObject* wall = GameObject::Create("Wall");
    auto* collider = wall->AddComponent<PolygonCollider2D>();
    collider->SetPathCount(2);
    collider->SetPath(0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    collider->SetPath(1, {{20, 0}, {30, 0}, {25, 8}});
    auto* shape = wall->AddComponent<LevelShape>();
    shape->points = {{0, 0}, {1, 0}, {0, 1}};  // ignored: the collider wins
    shape->sortingOrder = 3;
    Frames(1);
    // The test adds neither component itself, so both must have come from LevelShape during the
    // frame.
    auto* filter = wall->GetComponent<MeshFilter>();
    auto* renderer = wall->GetComponent<MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    EXPECT_EQ(filter->sharedMesh.get(), shape->mesh());
    ASSERT_TRUE(renderer->sharedMaterial);
    EXPECT_EQ(renderer->sortingOrder, 3);
    // Per path: its points for the fill plus two per point for the band.
    EXPECT_EQ(shape->mesh()->vertexCount(), 4 * 3 + 3 * 3);
    // 30 is reached only by the second path; the first ends at 10 and the ignored points at 1.
    EXPECT_FLOAT_EQ(shape->mesh()->bounds().max().x, 30);

    // A copy draws into a mesh of its own.
    GameObject* copy = GameObject::Instantiate(*wall);
    Frames(1);
    ASSERT_TRUE(copy->GetComponent<LevelShape>()->mesh());
    // With a shared mesh, rebuilding one piece would change the picture of the other.
    EXPECT_NE(copy->GetComponent<LevelShape>()->mesh(), shape->mesh());
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh.get(), copy->GetComponent<LevelShape>()->mesh());
}

TEST_F(LevelShapeScene, WithoutAColliderItsOwnPointsAreDrawnAndBadOnesNamed) {
    GameObject* piece = GameObject::Create("Ledge");
    auto* shape = piece->AddComponent<LevelShape>();
    shape->points = kEll;
    Frames(1);
    EXPECT_EQ(shape->mesh()->vertexCount(), 6 * 3);

    std::vector<std::string> errors;
    Log::SetQuiet(true);
    // The listener captures the local errors by reference, so it is removed before the test ends.
    Log::SetListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    // The self-crossing bow tie, which AppendOutline refuses. Rebuild is called directly to get
    // its result without running a frame.
    shape->points = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_FALSE(shape->Rebuild());
    Log::SetListener(nullptr);
    Log::SetQuiet(false);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Ledge"), std::string::npos) << errors[0];
    // A failed rebuild empties the mesh instead of leaving the 18 vertices of the earlier shape.
    EXPECT_EQ(shape->mesh()->vertexCount(), 0);
}

TEST_F(LevelShapeScene, SceneFilesSetTheLook) {
    // The JSON names components by type, so the types are registered before anything is loaded.
    RegisterPhysicsComponents();
    RegisterArtComponents();
    Scene scene("level");
    std::string error;
    ASSERT_TRUE(SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [{"name": "Ground", "components": [
        {"type": "PolygonCollider2D", "points": [[0, 0], [40, 0], [40, 8], [0, 8]]},
        {"type": "LevelShape", "fillColor": "#336699", "outlineColor": [1, 1, 1, 1], "outlineWidth": 2.5,
         "sortingOrder": -1}]}]})"), "level.json", scene, &error)) << error;
    const auto* shape = scene.objects().front()->GetComponent<LevelShape>();
    ASSERT_TRUE(shape);
    // Colours may be written as a hex string or as an array of numbers. 0x99 is 153, and 153 / 255
    // = 0.6.
    EXPECT_NEAR(shape->fillColor.b, 0x99 / 255.f, 1e-6);
    EXPECT_FLOAT_EQ(shape->outlineColor.g, 1);
    EXPECT_FLOAT_EQ(shape->outlineWidth, 2.5f);
    EXPECT_EQ(shape->sortingOrder, -1);

    Scene bad("level");
    // The triangle itself is fine, so the negative width is what makes the load fail. The message
    // has to name both the file and the field.
    EXPECT_FALSE(SceneLoader::LoadJson(nlohmann::json::parse(R"({"objects": [{"name": "Ground", "components": [
        {"type": "LevelShape", "points": [[0, 0], [4, 0], [0, 4]], "outlineWidth": -1}]}]})"), "bad.json", bad, &error));
    EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find("outlineWidth"), std::string::npos) << error;
}

} // namespace

// Drawn lines: how a stroke grows, what a release builds, and how the manager's pool moves on and resets.

#include <string>
#include "DrawLineTest.h"
#include "fluid/ChipmunkCollider.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/LayerMask.h"

namespace {
using Kind = PointerEvent::Kind;

void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_FLOAT_EQ(a.z, b.z) << what;
}
} // namespace

class DrawColliderTest : public DrawLineTest {
protected:
    void SetUp() override {
        DrawLineTest::SetUp();
        manager->OnAfterLevelLoaded();
    }
    DrawCollider* Line(int i) const { return manager->allColliders()[i]; }
};

// Step growth with the template's segment length of 10: a drag fixes the moving point only once it is a
// whole segment away from the last fixed point; until then the renderers keep what they showed.
struct StrokeCase {
    const char* name;
    std::vector<Vec2> drags;              // after a press at (0, 0)
    std::vector<Vec2> path;               // x, y of the stroke afterwards
    int shownPoints;                      // points the renderers hold
};

class StrokeGrowthTest : public DrawColliderTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeGrowthTest, FixesPointsOneSegmentApart) {
    const StrokeCase& c = GetParam();
    // Straight to the stroke (no pixel round trip), so that exact boundaries stay exact.
    DrawCollider* line = manager->currentLine();
    line->StartDrawPath({0, 0, line->z}, {0, 0, line->outlineZ});
    for (Vec2 p : c.drags) line->DrawPath({p.x, p.y, line->z}, {p.x, p.y, line->outlineZ});

    ASSERT_EQ(line->path().size(), c.path.size()) << c.name;
    ASSERT_EQ(line->outlinePath().size(), c.path.size()) << c.name;
    for (size_t i = 0; i < c.path.size(); ++i) {
        ExpectNear(line->path()[i], {c.path[i].x, c.path[i].y, line->z}, c.name);
        ExpectNear(line->outlinePath()[i], {c.path[i].x, c.path[i].y, line->outlineZ}, c.name);
    }
    EXPECT_EQ(line->line->positionCount(), c.shownPoints) << c.name;
    EXPECT_EQ(line->outline->positionCount(), c.shownPoints) << c.name;
    // What is shown is the stroke as of its last fixed step.
    const Vec3 shownLast = line->line->GetPosition(c.shownPoints - 1);
    const Vec3 lastFixed = line->path()[c.shownPoints - 2];
    EXPECT_NEAR(shownLast.x, lastFixed.x, 1e-3f) << c.name;
    EXPECT_NEAR(shownLast.y, lastFixed.y, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, StrokeGrowthTest,
    ::testing::Values(StrokeCase{"press_only", {}, {{0, 0}, {0, 0}}, 2},
                      StrokeCase{"short_of_a_segment", {{9, 0}}, {{0, 0}, {9, 0}}, 2},
                      StrokeCase{"one_segment", {{9, 0}, {10, 0}}, {{0, 0}, {10, 0}, {10, 0}}, 3},
                      // Distance is from the last fixed point, not the previous drag.
                      StrokeCase{"creeping", {{4, 0}, {8, 0}, {12, 0}, {16, 0}, {20, 0}},
                                 {{0, 0}, {12, 0}, {20, 0}}, 3},
                      StrokeCase{"one_long_drag_fixes_one_point", {{35, 0}}, {{0, 0}, {35, 0}, {35, 0}}, 3},
                      StrokeCase{"diagonal", {{6, 8}, {6, 17}, {12, 25}},
                                 {{0, 0}, {6, 8}, {12, 25}, {12, 25}}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawColliderTest, AStrokeStopsGrowingWhenItsInkRunsOut) {
    DrawCollider* line = manager->currentLine();
    line->StartDrawPath({0, 0, line->z}, {0, 0, line->outlineZ});
    // A replay's zig-zag: every drag a whole segment from the last.
    for (int i = 0; i < 3000; ++i) {
        const Vec2 p{(i % 2) * 50.0f, i * 0.1f};
        line->DrawPath({p.x, p.y, line->z}, {p.x, p.y, line->outlineZ});
    }
    EXPECT_EQ(line->path().size(), DrawCollider::kMaxPoints);
    EXPECT_EQ(line->outlinePath().size(), DrawCollider::kMaxPoints);
    EXPECT_EQ((size_t)line->line->positionCount(), DrawCollider::kMaxPoints);
    line->StopDrawPath();
    EXPECT_TRUE(line->GetComponent<PolygonCollider2D>());
}

TEST_F(DrawColliderTest, ReleaseTurnsTheStrokeIntoASolidBodyIncludingTheMovingPoint) {
    DrawCollider* line = manager->currentLine();
    const int defaultLayer = line->gameObject()->layer;
    Pointer(Kind::Press, {-20, 0});
    Pointer(Kind::Drag, {-10, 0});
    Pointer(Kind::Drag, {0, 0});
    Pointer(Kind::Drag, {4, 0});  // moving point, not yet shown
    auto* body = line->GetComponent<Rigidbody2D>();
    EXPECT_FALSE(body->simulated());
    EXPECT_EQ(line->gameObject()->layer, defaultLayer);
    Pointer(Kind::Release, {4, 0});

    EXPECT_FALSE(line->drawPathMode());
    EXPECT_EQ(LayerMask::LayerToName(line->gameObject()->layer), "Colliders");
    EXPECT_TRUE(body->simulated());
    auto* polygon = line->GetComponent<PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    ASSERT_EQ(polygon->pathCount(), 1);
    // The shown ribbon: 20 long, 4 wide.
    Bounds b{Vec3(polygon->GetPath(0)[0]), {}};
    for (Vec2 p : polygon->GetPath(0)) b.Encapsulate(Vec3(p));
    EXPECT_NEAR(b.min().x, -20, 1e-3f);
    EXPECT_NEAR(b.max().x, 0, 1e-3f);
    EXPECT_NEAR(b.size().y, kOutlineWidth, 1e-3f);

    auto* exporter = line->GetComponent<ChipmunkCollider>();
    ASSERT_NE(exporter, nullptr);
    EXPECT_TRUE(exporter->DoNotAddColliderShapes);
    ASSERT_NE(exporter->body(), nullptr);
    // Four points -> three capsules of half the outline width, the last one to the moving point.
    ASSERT_EQ(exporter->gizmoLines().size(), 3u);
    EXPECT_EQ(exporter->gizmoLines()[2].b, (Vec2{4, 0}));
    for (const auto& l : exporter->gizmoLines()) EXPECT_FLOAT_EQ(l.radius, kOutlineWidth / 2);

    // The exporter does not take the polygon collider on its first frame either.
    Frames(1);
    EXPECT_TRUE(exporter->gizmoPolygons().empty());
    EXPECT_EQ(manager->currentCollider(), 1);
}

TEST_F(DrawColliderTest, PressAndReleaseWithoutMovementBuildsADegenerateBody) {
    DrawCollider* line = manager->currentLine();
    Pointer(Kind::Press, {30, 30});
    Pointer(Kind::Release, {30, 30});
    auto* polygon = line->GetComponent<PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->pathCount(), 0);  // a ribbon of no length has no triangles, so no border
    auto* exporter = line->GetComponent<ChipmunkCollider>();
    ASSERT_NE(exporter, nullptr);
    ASSERT_EQ(exporter->gizmoLines().size(), 1u);
    EXPECT_EQ(exporter->gizmoLines()[0].a, exporter->gizmoLines()[0].b);
    EXPECT_EQ(LayerMask::LayerToName(line->gameObject()->layer), "Colliders");
}

TEST_F(DrawColliderTest, ReleaseWithoutPressBuildsNothingButAdvances) {
    DrawCollider* first = manager->currentLine();
    Pointer(Kind::Drag, {10, 10});  // a drag without a press moves nothing
    EXPECT_TRUE(first->path().empty());
    Pointer(Kind::Release, {10, 10});
    EXPECT_EQ(first->GetComponent<ChipmunkCollider>(), nullptr);
    EXPECT_FALSE(first->GetComponent<Rigidbody2D>()->simulated());
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(manager->currentCollider(), 1);
    EXPECT_EQ(manager->currentLine(), Line(1));
    EXPECT_TRUE(Line(1)->gameObject()->activeSelf());
}

TEST_F(DrawColliderTest, PoolGrowsPastTenAndALevelResetClearsEveryLine) {
    ASSERT_EQ(manager->allColliders().size(), 10u);
    // After the first reset only the current line is active.
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(Line(i)->gameObject()->activeSelf()) << i;
    EXPECT_EQ(Line(0)->transform()->parent(), manager->transform());
    for (int i = 0; i < 10; ++i) {
        const float y = 100 - 15.0f * (float)i;
        Pointer(Kind::Press, {-30, y});
        Pointer(Kind::Drag, {0, y});
        Pointer(Kind::Release, {0, y});
    }
    ASSERT_EQ(manager->allColliders().size(), 11u);
    EXPECT_EQ(manager->currentCollider(), 10);
    EXPECT_EQ(manager->currentLine(), Line(10));
    for (int i = 0; i < 10; ++i) EXPECT_NE(Line(i)->GetComponent<ChipmunkCollider>(), nullptr) << i;

    const float drawTime = manager->LastDrawTime;
    Frames(3);
    manager->OnAfterLevelLoaded();
    EXPECT_EQ(manager->LastDrawTime, drawTime);  // only pointer events stamp it
    Frames(1);  // removed exporters leave at the end of the frame
    ASSERT_EQ(manager->allColliders().size(), 11u);
    EXPECT_EQ(manager->currentCollider(), 0);
    EXPECT_EQ(manager->currentLine(), Line(0));
    for (int i = 0; i < 11; ++i) {
        DrawCollider* line = Line(i);
        EXPECT_EQ(line->gameObject()->activeSelf(), i == 0) << i;
        EXPECT_TRUE(line->path().empty()) << i;
        EXPECT_EQ(line->line->positionCount(), 0) << i;
        EXPECT_EQ(line->outline->positionCount(), 0) << i;
        EXPECT_EQ(line->GetComponent<ChipmunkCollider>(), nullptr) << i;
        EXPECT_FALSE(line->GetComponent<Rigidbody2D>()->simulated()) << i;
    }
}

TEST_F(DrawColliderTest, PointerEventsStampTheDrawTimeEvenWithoutACurrentLine) {
    Frames(5);
    Pointer(Kind::Press, {0, 0});
    EXPECT_FLOAT_EQ(manager->LastDrawTime, Time::time);
    Frames(5);
    Pointer(Kind::Drag, {20, 0});
    EXPECT_FLOAT_EQ(manager->LastDrawTime, Time::time);

    // A manager whose template is unusable has no lines at all; its events still count as drawing.
    GameObject* o = GameObject::Create("Broken");
    o->SetActive(false);
    Log::SetQuiet(true);
    auto* broken = o->AddComponent<DrawColliderManager>();
    std::unique_ptr<GameObject> empty = GameObject::CreateTemplate("Empty");  // carries no DrawCollider
    broken->template_ = empty.get();
    o->SetActive(true);
    broken->OnAfterLevelLoaded();
    EXPECT_EQ(broken->currentLine(), nullptr);
    Frames(5);
    broken->OnMouseDown({0, 0});
    broken->OnMouseUp({0, 0});
    EXPECT_FLOAT_EQ(broken->LastDrawTime, Time::time);
}

TEST_F(DrawColliderTest, PressPutsTheLineBackAtTheOriginSoPointsAreShapeCoordinates) {
    DrawCollider* line = manager->currentLine();
    line->transform()->SetPosition({40, -30, 5});
    line->transform()->SetEulerAngles({0, 0, 25});
    Pointer(Kind::Press, {12, 34});
    EXPECT_EQ(line->transform()->position(), (Vec3{0, 0, 5}));
    EXPECT_NEAR(line->transform()->eulerAngles().z, 0, 1e-4f);
    // The press position went through the camera and back.
    ExpectNear(line->path()[0], {12, 34, line->z}, "press");
    EXPECT_EQ(DrawCollider::PositionFromMousePos(Vec3(Screen({12, 34}))).xy().x, line->path()[0].x);
}

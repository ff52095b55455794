// The drawing surface end to end: pointer events as a window frame delivers them (several at once, a
// press and its release together) go through the event routing and the touch forwarder to the drawn line,
// each at its own point.

#include <memory>
#include "GameSceneTest.h"
#include "drawing/DrawCollider.h"
#include "drawing/DrawColliderManager.h"
#include "level/Fly.h"
#include "level/SolutionPlayer.h"
#include "level/SolutionRecorder.h"
#include "level/TouchInput.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/RecordedInput.h"
#include "platform/ui/EventSystem.h"

namespace {
using Kind = PointerEvent::Kind;
}

class DrawingSurfaceTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        EventSystem::Reset();
        EventSystem::Install();
        camera = Camera::main();
        // A line template like the game's: a kinematic body and the stroke and its outline on two children.
        lineTemplate = GameObject::CreateTemplate("DrawLine");
        lineTemplate->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* draw = lineTemplate->AddComponent<DrawCollider>();
        draw->line = Child("Line");
        draw->outline = Child("Outline");
        GameObject* o = GameObject::Create("DrawColliderManager");
        o->SetActive(false);
        manager = o->AddComponent<DrawColliderManager>();
        manager->template_ = lineTemplate.get();
        o->SetActive(true);
        game->drawColliderManager = manager;
        GameObject::Create("Surface")->AddComponent<TouchInput>();
        AddItem<Fly>("Fly", {0, 200});
        Frames(1);
        ASSERT_EQ(game->CurrentState, GameState::LevelIsWaiting);
    }
    void TearDown() override {
        App::Instance().SetInputSource(nullptr);
        EventSystem::Reset();
        GameSceneTest::TearDown();
    }
    LineRenderer* Child(const char* name) {
        std::unique_ptr<GameObject> child = GameObject::CreateTemplate(name);
        auto* r = child->AddComponent<LineRenderer>();
        r->startWidth = r->endWidth = 4;
        r->useWorldSpace = false;
        child->transform()->SetParent(lineTemplate->transform());
        _children.push_back(std::move(child));
        return r;
    }
    /// One pointer event at a world point on a frame from now (1 = the next frame).
    RecordedInput::Event At(int frame, Kind kind, Vec2 world) const {
        return {Time::frameCount + frame, {kind, camera->WorldToScreenPoint(Vec3(world)).xy()}};
    }
    /// Plays the events and the frames they need, and one more.
    void Play(std::vector<RecordedInput::Event> events) {
        RecordedInput input(std::move(events));
        App::Instance().SetInputSource(&input);
        while (!input.finished()) Frames(1);
        Frames(1);
        App::Instance().SetInputSource(nullptr);
    }
    static void ExpectPath(const DrawCollider& line, const std::vector<Vec2>& expected) {
        ASSERT_EQ(line.path().size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(line.path()[i].x, expected[i].x, 1e-3f) << "point " << i;
            EXPECT_NEAR(line.path()[i].y, expected[i].y, 1e-3f) << "point " << i;
        }
    }

    Camera* camera = nullptr;
    // Template children live outside every scene: owned here, and freed after the template.
    std::vector<std::unique_ptr<GameObject>> _children;
    std::unique_ptr<GameObject> lineTemplate;
    DrawColliderManager* manager = nullptr;
};

TEST_F(DrawingSurfaceTest, EventsOfOneFrameEachDrawTheirOwnPoint) {
    Play({At(1, Kind::Press, {0, 0}), At(1, Kind::Drag, {15, 0}), At(1, Kind::Drag, {30, 0}), At(1, Kind::Drag, {45, 0})});
    DrawCollider* line = manager->currentLine();
    EXPECT_TRUE(line->drawPathMode());
    // Segments of 10: every drag fixed a point, and the last one moves on from the last drag.
    ExpectPath(*line, {{0, 0}, {15, 0}, {30, 0}, {45, 0}, {45, 0}});
    EXPECT_EQ(game->CurrentState, GameState::LevelIsPlaying);
}

TEST_F(DrawingSurfaceTest, APressAndReleaseInOneFrameIsATapThatStartsTheLevel) {
    Play({At(1, Kind::Press, {20, -30}), At(1, Kind::Release, {20, -30})});
    EXPECT_EQ(game->CurrentState, GameState::LevelIsPlaying);
    EXPECT_EQ(manager->currentCollider(), 1) << "the tap made a (degenerate) line and moved on";
    ExpectPath(*manager->allColliders()[0], {{20, -30}, {20, -30}});
}

TEST_F(DrawingSurfaceTest, TheStrokeEndsAtTheReleasePoint) {
    // Sampled every 8 units, one event a frame; the release is the last sample.
    std::vector<RecordedInput::Event> events;
    for (int i = 0; i <= 25; ++i)
        events.push_back(At(1 + i, i == 0 ? Kind::Press : i < 25 ? Kind::Drag : Kind::Release, {-100.0f + 8 * i, 0}));
    Play(events);
    DrawCollider* line = manager->allColliders()[0];
    EXPECT_FALSE(line->drawPathMode());
    ASSERT_FALSE(line->path().empty());
    EXPECT_NEAR(line->path().back().x, 100, 1e-3f);
    auto* exporter = line->GetComponent<ChipmunkCollider>();
    ASSERT_NE(exporter, nullptr);
    ASSERT_FALSE(exporter->gizmoLines().empty());
    EXPECT_NEAR(exporter->gizmoLines().back().b.x, 100, 1e-3f) << "the solid line reaches the release point";

    // The same stroke with its release in the frame of its last drag, elsewhere: it still ends there.
    Play({At(1, Kind::Press, {-100, 50}), At(2, Kind::Drag, {-50, 50}), At(3, Kind::Drag, {0, 50}),
          At(3, Kind::Release, {6, 50})});
    EXPECT_NEAR(manager->allColliders()[1]->path().back().x, 6, 1e-3f);
}

TEST_F(DrawingSurfaceTest, ASecondFingerDrawsNothingAndTheFirstStrokeEndsWhereItWas) {
    auto second = [&](int frame, Kind kind, Vec2 world) {
        RecordedInput::Event e = At(frame, kind, world);
        e.pointer.touchCount = 2;
        return e;
    };
    Play({At(1, Kind::Press, {-50, 0}), At(2, Kind::Drag, {-20, 0}), second(3, Kind::Press, {80, 80}),
          second(3, Kind::Drag, {90, 80}), second(4, Kind::Release, {-20, 0}), At(5, Kind::Release, {90, 80})});
    DrawCollider* first = manager->allColliders()[0];
    EXPECT_FALSE(first->drawPathMode()) << "the second finger ended the first finger's stroke";
    EXPECT_NEAR(first->path().back().x, -20, 1e-3f) << "where the first finger last was";
    EXPECT_EQ(manager->currentCollider(), 1) << "nothing else was drawn";
    EXPECT_TRUE(manager->allColliders()[1]->path().empty());
}

TEST_F(DrawingSurfaceTest, ARecordedStrokeKeepsEveryEventAndReplaysAsDrawn) {
    auto* recorder = GameObject::Create("Recorder")->AddComponent<SolutionRecorder>();
    Frames(1);
    Play({At(1, Kind::Press, {-60, 20}), At(1, Kind::Drag, {-40, 20}), At(1, Kind::Drag, {-20, 25}),
          At(2, Kind::Drag, {0, 30}), At(3, Kind::Drag, {20, 30}), At(3, Kind::Release, {27, 31})});
    ASSERT_EQ(recorder->attempt().strokes.size(), 1u);
    const std::vector<LevelSolution::Point>& points = recorder->attempt().strokes[0].points;
    ASSERT_EQ(points.size(), 6u) << "every event, three of them in one frame, the release point included";
    EXPECT_EQ(points[0].frame, points[2].frame);
    EXPECT_EQ(points[4].frame, points[5].frame);
    EXPECT_NEAR(points[5].position.x, 27, 1e-3f);

    // Played back from a frame ahead, it draws the same line, point for point.
    LevelSolution again = recorder->attempt();
    const int shift = game->levelFrame() + 1 - points[0].frame;
    for (LevelSolution::Point& p : again.strokes[0].points) p.frame += shift;
    SolutionPlayer player(again);
    App::Instance().SetInputSource(&player);
    while (!player.finished()) Frames(1);
    App::Instance().SetInputSource(nullptr);
    const DrawCollider& drawn = *manager->allColliders()[0];
    const DrawCollider& replayed = *manager->allColliders()[1];
    ASSERT_EQ(replayed.path().size(), drawn.path().size());
    for (size_t i = 0; i < drawn.path().size(); ++i) {
        EXPECT_NEAR(replayed.path()[i].x, drawn.path()[i].x, 1e-3f) << "point " << i;
        EXPECT_NEAR(replayed.path()[i].y, drawn.path()[i].y, 1e-3f) << "point " << i;
    }
    EXPECT_NEAR(drawn.path().back().x, 27, 1e-3f);
}

// End to end in a headless run: a recorded stroke, pressed, dragged and released through the engine's
// input and the main camera, becomes a solid line that poured liquid runs along instead of falling
// through — with contacts from engine colliders and from the native shape space alike.

#include <cmath>
#include "DrawLineTest.h"
#include "fluid/PointEmitter.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/runtime/RecordedInput.h"
#include "platform/scene/LayerMask.h"
#include "platform/system/Assets.h"

namespace {

// Stands in for the drawing surface: hands this frame's pointer events to the manager.
class PointerForwarder : public ComponentOf<PointerForwarder> {
public:
    DrawColliderManager* manager = nullptr;
    void Update() override {
        for (const PointerEvent& e : Input::events()) {
            switch (e.kind) {
            case PointerEvent::Kind::Press: manager->OnMouseDown(e.position); break;
            case PointerEvent::Kind::Drag: manager->OnMouseDrag(e.position); break;
            case PointerEvent::Kind::Release: manager->OnMouseUp(e.position); break;
            }
        }
    }
};

// The stroke: a slope falling to the right under the tap. World units.
constexpr Vec2 kStrokeStart{-100, 40}, kStrokeEnd{100, -10};
constexpr float kTapX = -55, kTapY = 110;

float StrokeY(float x) { return kStrokeStart.y + (x - kStrokeStart.x) * (kStrokeEnd.y - kStrokeStart.y) / (kStrokeEnd.x - kStrokeStart.x); }

} // namespace

class DrawnLineSceneTest : public DrawLineTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DrawnLineSceneTest, PouredLiquidRunsAlongTheDrawnLine) {
    const bool chipmunk = GetParam();
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    Fluid* fluid = GameObject::Create("Fluid")->AddComponent<Fluid>();
    ASSERT_TRUE(fluid->enabled());
    fluid->ChipmunkCollisions = chipmunk;
    manager->gameObject()->AddComponent<PointerForwarder>()->manager = manager;
    manager->OnAfterLevelLoaded();

    // One pointer event a frame: press, 40 drags along the slope, release.
    std::vector<RecordedInput::Event> events;
    constexpr int kSteps = 40;
    for (int i = 0; i <= kSteps + 1; ++i) {
        const float t = (float)std::min(i, kSteps) / kSteps;
        const Vec2 world = Vec2::Lerp(kStrokeStart, kStrokeEnd, t);
        const auto kind = i == 0 ? PointerEvent::Kind::Press
                          : i <= kSteps ? PointerEvent::Kind::Drag
                                        : PointerEvent::Kind::Release;
        events.push_back({2 + i, {kind, Screen(world)}});
    }
    RecordedInput input(events);
    App::Instance().SetInputSource(&input);
    Frames(kSteps + 5);
    ASSERT_TRUE(input.finished());

    DrawCollider* line = manager->allColliders()[0];
    ASSERT_EQ(manager->currentCollider(), 1);
    EXPECT_EQ(LayerMask::LayerToName(line->gameObject()->layer), "Colliders");
    auto* polygon = line->GetComponent<PolygonCollider2D>();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->pathCount(), 1);
    EXPECT_GE(line->path().size(), 20u);  // 206 units in segments of 10

    GameObject* tapObject = GameObject::Create("Tap");
    tapObject->transform()->SetPosition({kTapX, kTapY, 0});
    tapObject->AddComponent<CircleCollider2D>()->SetRadius(3);
    PointEmitter* tap = tapObject->AddComponent<PointEmitter>();
    tap->particleSpeed = 20;
    tap->StartEmit();

    // Where each particle has been: beyond the middle of the slope while still above it means it ran
    // along the line; under the slope means it fell through.
    std::vector<char> ranAlong(fluid->particles.size(), 0);
    int fellThrough = 0;
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        for (int i = 0; i < fluid->particlesCount; ++i) {
            const FluidParticle& p = fluid->particles[i];
            if (p.freezed > 0 || p.pos.x < kStrokeStart.x || p.pos.x > kStrokeEnd.x) continue;
            const float above = p.pos.y - StrokeY(p.pos.x);
            if (above < -kOutlineWidth) ++fellThrough;
            else if (p.pos.x > 30 && !ranAlong[i]) ranAlong[i] = 1;
        }
    }
    App::Instance().SetInputSource(nullptr);

    const int poured = fluid->particlesCount;
    int alongCount = 0;
    for (char c : ranAlong) alongCount += c;
    EXPECT_GE(poured, 400) << (chipmunk ? "shape space" : "engine colliders");
    EXPECT_EQ(fellThrough, 0) << (chipmunk ? "shape space" : "engine colliders");
    // The tap is 85 units to the left of x = 30: only a liquid carried by the line gets there.
    EXPECT_GE(alongCount, poured / 3) << (chipmunk ? "shape space" : "engine colliders");
}

INSTANTIATE_TEST_SUITE_P(CollisionModes, DrawnLineSceneTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ShapeSpace" : "EngineColliders"; });

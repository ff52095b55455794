// The shipped liquid, end to end: a tap pours into a container of static polygon walls and the liquid
// settles into a pool that stays inside, with no particle frozen inside the walls.

#include <algorithm>
#include "FluidTest.h"
#include "fluid/PointEmitter.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/scene/LayerMask.h"
#include "platform/system/Assets.h"

namespace {
// Inner faces of the container, world units.
constexpr float kLeft = -60, kRight = 60, kFloor = -100, kTop = 20;

void Wall(const char* name, const char* layer, Vec2 lo, Vec2 hi) {
    GameObject* o = GameObject::Create(name);
    o->layer = LayerMask::NameToLayer(layer);
    o->AddComponent<PolygonCollider2D>()->SetPoints({{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}});
}
} // namespace

class PoolSceneTest : public FluidTest {};

TEST_F(PoolSceneTest, PouredLiquidSettlesIntoThePoolAndStaysInside) {
    std::string error;
    ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    MakeCamera();
    Fluid* fluid = GameObject::Create("Fluid")->AddComponent<Fluid>();
    ASSERT_TRUE(fluid->enabled());
    Wall("Floor", "Default", {kLeft - 10, kFloor - 10}, {kRight + 10, kFloor});
    Wall("Left", "Colliders", {kLeft - 10, kFloor - 10}, {kLeft, kTop});
    Wall("Right", "Colliders", {kRight, kFloor - 10}, {kRight + 10, kTop});

    GameObject* tapObject = GameObject::Create("Tap");
    tapObject->transform()->SetPosition({0, 0, 0});
    tapObject->AddComponent<CircleCollider2D>()->SetRadius(3);
    PointEmitter* tap = tapObject->AddComponent<PointEmitter>();
    tap->particleSpeed = 20;
    tap->StartEmit();

    // Four seconds of pouring (after the half-second start), then six of settling.
    Frames(270);
    tap->StopEmit();
    const int poured = fluid->particlesCount;
    EXPECT_GE(poured, 590);
    Frames(330);
    ASSERT_EQ(fluid->particlesCount, poured);

    int frozen = 0, outside = 0;
    float top = kFloor;
    for (int i = 0; i < fluid->particlesCount; ++i) {
        const FluidParticle& p = fluid->particles[i];
        if (p.freezed > 0) {
            ++frozen;
            continue;
        }
        if (p.pos.x <= kLeft || p.pos.x >= kRight || p.pos.y <= kFloor || p.pos.y >= kTop) ++outside;
        top = std::max(top, p.pos.y);
    }
    EXPECT_EQ(frozen, 0);
    EXPECT_EQ(outside, 0);
    // A pool, not a heap or a spray: about 600 particles, 3 units apart, spread over the 120-unit floor.
    EXPECT_LT(top - kFloor, 50.0f);
    // The controller calls a liquid at rest when it moves less than 10 units in all: that must be reachable.
    EXPECT_LT(fluid->GetCumulativeMovementDistance(), 10.0f) << "still moving";
}

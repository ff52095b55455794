#include <gtest/gtest.h>
#include "GameSceneTest.h"
#include "level/Drain.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/LineRenderer.h"
#include "rendering/LevelShape.h"

namespace {
// The drain's box: 60 x 10 units around (0, 100).
constexpr Vec2 kDrainAt{0, 100};
constexpr Vec2 kDrainSize{60, 10};

int LiveParticles(const Fluid& fluid) {
    int live = 0;
    for (int i = 0; i < fluid.particlesCount; ++i) live += fluid.particles[i].freezed == 0 ? 1 : 0;
    return live;
}

// The drain as a level file has it: a trigger box and its shape in the liquid's shape space.
GameObject* AddDrain(GameObject* root) {
    GameObject* o = GameObject::Create("Drain");
    o->transform()->SetParent(root->transform());
    o->transform()->SetPosition({kDrainAt.x, kDrainAt.y, 0});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetSize(kDrainSize);
    box->SetIsTrigger(true);
    o->AddComponent<ChipmunkCollider>();
    o->AddComponent<Drain>();
    return o;
}
} // namespace

class DrainTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        drain = AddDrain(root)->GetComponent<Drain>();
        Frames(1);
        game->BeginPlay();
    }
    Drain* drain = nullptr;
};

struct DrainCase {
    const char* name;
    Vec2 start;     // world units
    Vec2 velocity;  // world units per simulated second
    bool drained;
};

TEST_F(DrainTest, ParticlesThatReachItLeavePlayAndTheTapReusesThem) {
    const DrainCase cases[] = {
        {"resting on it", kDrainAt, {0, 0}, true},
        {"just beside its edge", kDrainAt + Vec2{31.5f, 0}, {0, 0}, true},
        {"falling into it", kDrainAt + Vec2{10, 60}, {0, -40}, true},
        {"rising into it from below", kDrainAt + Vec2{-20, -60}, {0, 40}, true},
        {"a little away", kDrainAt + Vec2{0, 10}, {0, 0}, false},
        {"moving away from it", kDrainAt + Vec2{0, 20}, {0, 40}, false},
        {"passing beside it", kDrainAt + Vec2{50, 60}, {0, -40}, false},
    };
    for (const DrainCase& c : cases) fluid->AddParticle(c.start, c.velocity, 0, false);
    const int count = fluid->particlesCount;
    Frames(20);  // 6 units a frame: the moving ones cover 120 units, still on screen
    ASSERT_EQ(game->specialColliders().size(), 1u) << "the controller routes the liquid's contacts to the drain";
    int expectedLive = 0;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(fluid->particles[i].freezed != 0, cases[i].drained) << cases[i].name;
        expectedLive += cases[i].drained ? 0 : 1;
    }
    EXPECT_EQ(fluid->particlesCount, count) << "a drained particle keeps its slot";
    EXPECT_EQ(LiveParticles(*fluid), expectedLive);

    // Once the liquid is full, a tap pours the lowest drained slot again, as it does after the screen's edge.
    const int capacity = (int)fluid->particles.size();
    for (int i = fluid->particlesCount; i < capacity; ++i)
        fluid->AddParticle({-150.0f + 12 * (float)(i % 26), -270.0f + 12 * (float)(i / 26 % 18)}, {0, 0}, 0, false);
    ASSERT_EQ(fluid->particlesCount, capacity);
    EXPECT_EQ(fluid->AddParticle({0, 200}, {0, 0}, 0, false), -1) << "no reuse unless the tap asks for it";
    EXPECT_EQ(fluid->AddParticle({0, 200}, {0, 0}, 0, true), 0) << "the first case's slot";
    EXPECT_EQ(fluid->particles[0].freezed, 0);
}

TEST_F(DrainTest, AStreamKeepsDrainingWhileNothingElseChanges) {
    // One particle a frame falls onto the drain from above: the live count never grows past the few in the air.
    int most = 0;
    for (int frame = 0; frame < 60; ++frame) {
        fluid->AddParticle(kDrainAt + Vec2{0, 40}, {0, -40}, 0, false);
        Frames(1);
        most = std::max(most, LiveParticles(*fluid));
    }
    EXPECT_EQ(fluid->particlesCount, 60);
    EXPECT_LE(most, 8) << "about 6 units a frame: 40 units take 7 frames";
    EXPECT_GE(LiveParticles(*fluid), 1) << "the one poured last is still falling";
}

class DrainShapeSpaceTest : public GameSceneTest {};

TEST_F(DrainShapeSpaceTest, WithTheNativeShapeSpaceTheDrainTakesWhatTouchedItInTheLastPass) {
    // The liquid's other collision mode (C in play): no item is called during the pass, the drain asks after it.
    FluidPlugin::RecreateShapeSpace();
    fluid->ChipmunkCollisions = true;
    AddDrain(root);
    Frames(1);
    game->BeginPlay();
    fluid->AddParticle(kDrainAt, {0, 0}, 0, false);
    fluid->AddParticle(kDrainAt + Vec2{0, 40}, {0, 0}, 0, false);
    Frames(3);
    EXPECT_NE(fluid->particles[0].freezed, 0) << "on the drain";
    EXPECT_EQ(fluid->particles[1].freezed, 0) << "40 units above it";
}

TEST_F(DrainShapeSpaceTest, ADrainDrawnAsAShapeGetsGrateBarsAcrossItsLongSide) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        bool shape;  // drawn as a level shape, not the grate picture
        size_t bars;
    } cases[] = {
        {"an upright strip", {{-4, -30}, {-4, 30}, {4, 30}, {4, -30}}, true, 8},
        {"a slanted slab", {{-30, -20}, {-24, -28}, {30, 20}, {24, 28}}, true, 10},
        {"the grate picture draws its own", {{-30, -5}, {-30, 5}, {30, 5}, {30, -5}}, false, 0},
        {"an outline a straight bar could leave", {{-30, -5}, {-30, 5}, {0, 0}, {30, 5}, {30, -5}}, true, 0},
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.name);
        o->transform()->SetParent(root->transform());
        auto* polygon = o->AddComponent<PolygonCollider2D>();
        polygon->SetPoints(c.outline);
        polygon->SetIsTrigger(true);
        if (c.shape) o->AddComponent<LevelShape>();
        o->AddComponent<Drain>();
        Frames(1);
        const std::vector<LineRenderer*> bars = o->GetComponentsInChildren<LineRenderer>();
        ASSERT_EQ(bars.size(), c.bars) << c.name;
        for (LineRenderer* bar : bars)
            for (const Vec3& end : bar->positions())
                EXPECT_TRUE(polygon->OverlapPoint(o->transform()->TransformPoint(end).xy())) << c.name << ": inside the drain";
    }
}

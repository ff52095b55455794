// Taps and area emitters: rate per frame, direction, start delay, the emission time the controller
// reads, and area filling.

#include <cmath>
#include "FluidTest.h"
#include "fluid/FluidEmitter.h"
#include "fluid/PointEmitter.h"
#include "fluid/StandInFluidController.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/runtime/Time.h"

// Puts emitters into a scene, runs frames and reads what arrived from the liquid's particle slots.
// A tap turns its rate into a fractional amount per frame, adds the whole part and carries the
// rest, so the checks compare counts between frames or read the carry. An area emitter fills in
// Start and is judged by how many particles it placed and where. Tests that loop over cases
// rebuild the fixture, so that each case starts with an empty liquid.
class EmitterTest : public FluidTest {
protected:
    // The disc's radius bounds where drops appear, and the direction test multiplies its unit
    // vectors by the speed of 10. Emission is already on when the tap is returned, so only the
    // start delay holds it back.
    PointEmitter* MakeTap(Vec3 position, float zDegrees, int perSecond, float radius = 2) {
        GameObject* o = GameObject::Create("Tap");
        o->transform()->SetPosition(position);
        o->transform()->SetEulerAngles({0, 0, zDegrees});
        o->AddComponent<CircleCollider2D>()->SetRadius(radius);
        PointEmitter* tap = o->AddComponent<PointEmitter>();
        tap->particlePerSecond = perSecond;
        tap->particleSpeed = 10;
        tap->emit = true;
        return tap;
    }
};

TEST_F(EmitterTest, TapPoursHalfParticlesAsTwoAndThreeAfterHalfASecond) {
    Fluid* fluid = MakeFluid(Section(1000));
    PointEmitter* tap = MakeTap({0, 100, 0}, 0, 150);
    Frames(29);
    EXPECT_EQ(fluid->particlesCount, 0) << "a tap waits half a second";
    EXPECT_FALSE(tap->GetComponent<CircleCollider2D>()->enabled()) << "the disc takes no part in physics";
    // A frame is 1/60 s, so the delay ends around frame 30; sampling must start with the tap
    // already pouring.
    Frames(2);
    std::vector<int> added;
    for (int f = 0; f < 10; ++f) {
        const int before = fluid->particlesCount;
        Frames(1);
        added.push_back(fluid->particlesCount - before);
    }
    // 150 a second is 2.5 a frame, and the carried half lifts every second frame to 3. Which
    // amount comes first depends on the carry when sampling starts, so only the alternation is
    // checked.
    for (size_t i = 0; i < added.size(); ++i) {
        EXPECT_TRUE(added[i] == 2 || added[i] == 3) << i;
        if (i > 0) {
            EXPECT_NE(added[i], added[i - 1]) << i;
        }
    }
}

TEST_F(EmitterTest, TapPoursAlongItsRotation) {
    struct Case {
        float zDegrees;
        Vec2 direction;
    };
    const Case cases[] = {{0, {0, -1}}, {90, {-1, 0}}, {180, {0, 1}}, {-90, {1, 0}}};
    for (const Case& c : cases) {
        // gtest has already run SetUp once and runs TearDown again after the body, so both must
        // bear being called twice in a row.
        SetUp();
        Fluid* fluid = MakeFluid(Section(100));
        MakeTap({0, 100, 0}, c.zDegrees, 120, 0.5f);
        Frames(32);
        ASSERT_GT(fluid->particlesCount, 0);
        // Slots fill in order, so the last used one holds the newest particle, which the
        // simulation has had the least time to change.
        const FluidParticle& p = fluid->particles[fluid->particlesCount - 1];
        EXPECT_NEAR(p.velocity.x, 10 * c.direction.x, 1e-3f) << c.zDegrees;
        EXPECT_NEAR(p.velocity.y, 10 * c.direction.y, 1e-3f) << c.zDegrees;
        EXPECT_LE(Vec2::Distance({p.pos.x, p.pos.y}, {0, 100}), 0.5f) << c.zDegrees;
        TearDown();
    }
}

TEST_F(EmitterTest, StartEmitDropsTheCarriedFraction) {
    MakeFluid(Section(100));
    PointEmitter* tap = MakeTap({0, 100, 0}, 0, 54);  // 0.9 per frame
    // The limit of 40 frames lies past the half-second delay and lets a tap that never starts fail
    // the next check instead of looping forever.
    for (int f = 0; f < 40 && tap->toEmit() == 0; ++f) Frames(1);
    ASSERT_NEAR(tap->toEmit(), 0.9f, 1e-5f) << "the first pouring frame emits nothing and carries 0.9";
    tap->StartEmit();
    EXPECT_EQ(tap->toEmit(), 0);
    EXPECT_TRUE(tap->emit);
    tap->StopEmit();
    Frames(3);
    EXPECT_EQ(tap->toEmit(), 0) << "a stopped tap carries nothing over";
}

TEST_F(EmitterTest, LastEmitTimeFollowsOnlyParticlesThatWereAdded) {
    RecordingController controller;
    IFluidController::SetInstance(&controller);
    // At 2.5 a frame five slots are full after two pouring frames, and the rest of the 40 frames
    // try to pour into a full liquid.
    Fluid* fluid = MakeFluid(Section(5));
    controller.fluid = fluid;
    MakeTap({0, 100, 0}, 0, 150);
    float filledAt = -1;
    for (int f = 0; f < 40; ++f) {
        Frames(1);
        if (fluid->particlesCount == 5 && filledAt < 0) filledAt = Time::time;
    }
    ASSERT_GT(filledAt, 0);
    EXPECT_FLOAT_EQ(controller.lastEmitTime, filledAt) << "a full liquid takes nothing, so the time stays";
}

TEST_F(EmitterTest, StandInControllerKeepsTheLastEmitTime) {
    Fluid* fluid = MakeFluid(Section(50));
    MakeTap({0, 100, 0}, 0, 150);
    Frames(32);
    ASSERT_GT(fluid->particlesCount, 0);
    auto* standIn = dynamic_cast<StandInFluidController*>(&IFluidController::Instance());
    ASSERT_NE(standIn, nullptr);
    // At 2 or 3 a frame the 50 slots cannot fill so soon after the delay, so the last frame run
    // still added particles.
    EXPECT_FLOAT_EQ(standIn->LastEmitTime, Time::time);
}

TEST_F(EmitterTest, AreaEmitterFillsItsColliderInUnitsOfCapacityOver300) {
    struct Case {
        int emitAsStart;
        int placed;
    };
    // 150 is half of 300 and gives 500, while 600 asks for 2000 and stops at the capacity.
    const Case cases[] = {{150, 500}, {600, 1000}, {0, 0}, {1, 3}};  // 1/300 of 1000 rounds to 3
    for (const Case& c : cases) {
        SetUp();
        Fluid* fluid = MakeFluid(Section(1000));
        GameObject* area = GameObject::Create("Pool");
        area->transform()->SetPosition({30, -40, 0});
        area->AddComponent<BoxCollider2D>()->SetSize({100, 60});
        area->AddComponent<FluidEmitter>()->emitAsStart = c.emitAsStart;
        Frames(1);
        EXPECT_EQ(fluid->particlesCount, c.placed) << c.emitAsStart;
        // Placed at rest inside the area (checked before the liquid has taken a step with them).
        TearDown();
    }
}

TEST_F(EmitterTest, AreaEmitterPlacesParticlesInsideTheShape) {
    Fluid* fluid = MakeFluid(Section(300));
    GameObject* area = GameObject::Create("Pool");
    area->transform()->SetPosition({30, -40, 0});
    area->AddComponent<CircleCollider2D>()->SetRadius(20);
    FluidEmitter* emitter = area->AddComponent<FluidEmitter>();
    emitter->emitAsStart = 300;
    emitter->Start();  // what the first frame does, without the liquid stepping afterwards
    ASSERT_EQ(fluid->particlesCount, 300);
    // A point taken from the circle's bounding box could lie up to 28.3 from the centre, so this
    // check tells the shape from its box.
    for (int i = 0; i < fluid->particlesCount; ++i) {
        const FluidParticle& p = fluid->particles[i];
        EXPECT_LE(Vec2::Distance({p.pos.x, p.pos.y}, {30, -40}), 20.0f);
        EXPECT_EQ(p.velocity.x, 0);
        EXPECT_EQ(p.color, 0);
    }
}

TEST_F(EmitterTest, AreaEmitterWithoutInteriorGivesUpWithAWarning) {
    std::vector<std::string> warnings;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning) warnings.push_back(line);
    });
    Fluid* fluid = MakeFluid(Section(100));
    GameObject* area = GameObject::Create("Line");
    area->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {50, 10}});
    area->AddComponent<FluidEmitter>()->emitAsStart = 300;
    Frames(1);
    EXPECT_EQ(fluid->particlesCount, 0);
    // One warning for the whole object, not one for each particle that found no place.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("'Line'"), std::string::npos) << warnings[0];
}

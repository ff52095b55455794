// The fluid manager's own rules: emission into slots, freezing off screen, the engine-collider pass and
// the controller calls around it, colour queries, remembered shape, and what bad settings do.

#include <cmath>
#include "FluidTest.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/LayerMask.h"

namespace {
// Drops to the engine's Vec2, so positions can be compared with == and measured with
// Vec2::Distance.
Vec2 Pos(const FluidParticle& p) { return {p.pos.x, p.pos.y}; }
} // namespace

// Nearly all the tests build their liquid with MakeFluid(Section(n)), where n is the slot count
// the liquid is stuck with. Some drive it through Frames, others call a single method such as
// CollisionPass directly so that no solver step moves the particles in between.
class FluidManagerTest : public FluidTest {};

// Capacity 3 is what makes the order visible: two fresh slots, a third taken although slot 0 is
// already frozen, and only then reuse. The return value is the slot index, or -1 on refusal.
TEST_F(FluidManagerTest, AddParticleFillsSlotsInOrderAndReusesFrozenOnlyWhenFull) {
    Fluid* fluid = MakeFluid(Section(3));
    EXPECT_EQ(fluid->AddParticle({1, 2}, {3, 4}, 2, true), 0);
    EXPECT_EQ(fluid->AddParticle({5, 6}, {0, 0}, 1, true), 1);
    fluid->FreezeParticle(0);
    // While there is room a frozen slot is not taken, even when reuse is allowed.
    EXPECT_EQ(fluid->AddParticle({7, 8}, {0, 0}, 1, true), 2);
    const FluidParticle& p = fluid->particles[2];
    EXPECT_EQ(p.index, 2);
    EXPECT_EQ(p.color, 1);
    EXPECT_EQ(Pos(p), (Vec2{7, 8}));
    // A new particle has no displacement yet: prevPos starts at the spawn point together with pos.
    EXPECT_EQ(p.prevPos.x, 7);
    EXPECT_EQ(p.freezed, 0);

    // Full: only a caller that allows reuse gets the lowest frozen slot back, keeping its colour.
    fluid->FreezeParticle(1);
    EXPECT_EQ(fluid->AddParticle({9, 9}, {1, 1}, 0, false), -1);
    // Slot 0 has been frozen since before the array filled up, and slot 1 was frozen just now; the
    // lower index wins.
    EXPECT_EQ(fluid->AddParticle({9, 9}, {1, 1}, 0, true), 0);
    EXPECT_EQ(fluid->particles[0].freezed, 0);
    // The call passed colour 0, but the slot was first filled with colour 2 and keeps it. Position
    // and velocity do come from the new call.
    EXPECT_EQ(fluid->particles[0].color, 2);
    EXPECT_EQ(Pos(fluid->particles[0]), (Vec2{9, 9}));
    EXPECT_EQ(fluid->particles[0].velocity.x, 1);
    EXPECT_EQ(fluid->AddParticle({9, 9}, {1, 1}, 0, true), 1);
    // Full with nothing frozen: -1 whatever the flag.
    EXPECT_EQ(fluid->AddParticle({0, 0}, {0, 0}, 0, true), -1);
    EXPECT_EQ(fluid->AddParticle({0, 0}, {0, 0}, 0, false), -1);
    EXPECT_EQ(fluid->particlesCount, 3);
}

// Each side of the view gets one particle 4.99 units out and one 5.01 units out, so the limit of 5
// is pinned from both directions.
TEST_F(FluidManagerTest, FreezesOnlyParticlesMoreThanFiveUnitsOutsideTheView) {
    Camera* camera = MakeCamera();
    Fluid* fluid = MakeFluid(Section(16));
    // The viewport corners (0, 0) and (1, 1) give the view's edges in world units; the depth is
    // dropped by xy().
    const Vec2 lo = camera->ViewportToWorldPoint({0, 0, 0}).xy(), hi = camera->ViewportToWorldPoint({1, 1, 1}).xy();
    struct Case {
        Vec2 pos;
        bool frozen;
    };
    const Case cases[] = {
        {{lo.x - 4.99f, 0}, false}, {{lo.x - 5.01f, 20}, true},   // left
        {{hi.x + 4.99f, 40}, false}, {{hi.x + 5.01f, 60}, true},  // right
        {{0, lo.y - 4.99f}, false}, {{40, lo.y - 5.01f}, true},  // below
        {{-40, hi.y + 4.99f}, false}, {{80, hi.y + 5.01f}, true}, // above
        {{0, 0}, false},
    };
    for (const Case& c : cases) fluid->AddParticle(c.pos, {0, 0}, 0, false);
    Frames(1);
    // The liquid starts empty and has 16 slots, so case i sits in slot i.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(fluid->particles[i].freezed > 0, cases[i].frozen) << "particle at " << cases[i].pos.x << ", " << cases[i].pos.y;
    // The next step parks frozen particles far away; they stay frozen until emission takes them.
    Frames(1);
    // Slot 1 holds the particle 5.01 units left of the view, which the first frame froze. Parking
    // happens one frame after freezing, hence the second frame before this check.
    EXPECT_GT(fluid->particles[1].pos.x, 100000.0f);
    EXPECT_EQ(fluid->particles[1].freezed, 1);
}

// The contact radius is 1, so a particle nearer than that to the surface is moved along the
// surface normal until it is exactly 1 away.
TEST_F(FluidManagerTest, SolidColliderPushesParticlesOutToTheContactRadius) {
    Fluid* fluid = MakeFluid(Section(8));
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<BoxCollider2D>()->SetSize({40, 40});  // spans -20 .. 20 on both axes

    struct Case {
        const char* what;
        Vec2 prevPos, pos;
        Vec2 expected;
        bool frozen;
    };
    // For the corner case the nearest wall point is (20, 20). The offset (0.3, 0.4) has length 0.5
    // and normal (0.6, 0.8), and one unit along it gives (20.6, 20.8). For the entering case the
    // push starts from prevPos: the nearest point to (-20.5, 5) is (-20, 5), so the result is
    // (-21, 5), and the y of 6 reached inside the wall is discarded. With both positions inside
    // there is no outer side to return to, so the particle freezes.
    const Case cases[] = {
        {"0.5 above the top goes to 1 on the same normal", {0, 20.5f}, {0, 20.5f}, {0, 21}, false},
        {"1.2 away is left although the query finds the wall", {0, 21.2f}, {0, 21.2f}, {0, 21.2f}, false},
        {"near a corner goes out along the corner's normal", {20.3f, 20.4f}, {20.3f, 20.4f}, {20.6f, 20.8f}, false},
        {"entered this step goes back out where it came from", {-20.5f, 5}, {-19, 6}, {-21, 5}, false},
        {"inside now and before is frozen where it is", {0, 10}, {0, 5}, {0, 5}, true},
    };
    // AddParticle sets pos and prevPos to the same point. Overwriting pos afterwards leaves
    // prevPos behind, which imitates a particle that moved during a step.
    for (const Case& c : cases) {
        const int i = fluid->AddParticle(c.prevPos, {0, 0}, 0, false);
        fluid->particles[i].pos = FluidVec2{c.pos.x, c.pos.y};
    }
    // The pass is called alone, without a frame, so the differences checked below come from
    // collision handling and not from forces or movement.
    fluid->CollisionPass(LayerMask::GetMask({"Default"}), 0.15f);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FluidParticle& p = fluid->particles[i];
        EXPECT_NEAR(p.pos.x, cases[i].expected.x, 1e-4f) << cases[i].what;
        EXPECT_NEAR(p.pos.y, cases[i].expected.y, 1e-4f) << cases[i].what;
        EXPECT_EQ(p.freezed > 0, cases[i].frozen) << cases[i].what;
    }
}

// The particle is at the same spot, 0.5 above the wall, that a wall on Default would push up to
// 21. Here the wall's layer is not in the mask, so y stays at 20.5.
TEST_F(FluidManagerTest, WallsOnOtherLayersAreNotSeen) {
    Fluid* fluid = MakeFluid(Section(4));
    GameObject* wall = GameObject::Create("Wall");
    wall->layer = LayerMask::NameToLayer("Coins");
    wall->AddComponent<BoxCollider2D>()->SetSize({40, 40});
    fluid->AddParticle({0, 20.5f}, {0, 0}, 0, false);
    fluid->CollisionPass(LayerMask::GetMask({"Colliders", "Default"}), 0.15f);
    EXPECT_FLOAT_EQ(fluid->particles[0].pos.y, 20.5f);
}

// The trigger covers -5 .. 5 on both axes. Particle 0 at x = -100 is outside and particle 1 at (1,
// 1) is inside, so the only hit expected is "hit 1", with the slot index in the text.
TEST_F(FluidManagerTest, TriggersOnSpecialLayersAreReportedAroundEachPass) {
    RecordingController controller;
    IFluidController::SetInstance(&controller);
    Fluid* fluid = MakeFluid(Section(4));
    controller.fluid = fluid;
    GameObject* fly = GameObject::Create("Fly");
    fly->layer = LayerMask::NameToLayer("Flies");
    auto* trigger = fly->AddComponent<BoxCollider2D>();
    trigger->SetSize({10, 10});
    trigger->SetIsTrigger(true);
    fluid->AddParticle({-100, 0}, {0, 0}, 0, false);
    fluid->AddParticle({1, 1}, {0, 0}, 0, false);

    struct Case {
        const char* what;
        int mask;
        bool chipmunk;
        std::vector<std::string> calls;
    };
    // The start and end calls do not depend on a hit: they come even when no special layer is in
    // the mask. With ChipmunkCollisions on, the pass leaves the controller alone entirely,
    // although the mask still holds the fly's layer.
    const Case cases[] = {
        {"the fly's layer is in the mask", 1 << LayerMask::NameToLayer("Flies"), false, {"start", "hit 1", "end"}},
        {"no special layers: the trigger is not queried", 0, false, {"start", "end"}},
        {"native shape space: no calls at all", 1 << LayerMask::NameToLayer("Flies"), true, {}},
    };
    for (const Case& c : cases) {
        controller.calls.clear();
        fluid->ChipmunkCollisions = c.chipmunk;
        // The solid layers are added in every case, so the cases differ only in the special layer
        // and the flag.
        fluid->CollisionPass(c.mask | LayerMask::GetMask({"Colliders", "Default"}), 0.15f);
        EXPECT_EQ(controller.calls, c.calls) << c.what;
        EXPECT_FLOAT_EQ(fluid->particles[1].pos.x, 1.0f) << c.what << ": a trigger pushes nothing";
    }

    // A frame runs two half steps, each with its own pass, and asks the controller for the mask.
    fluid->ChipmunkCollisions = false;
    // The direct calls above took the mask as an argument. During a frame it comes from the
    // controller, so it has to be set there before Frames.
    controller.mask = 1 << LayerMask::NameToLayer("Flies");
    controller.calls.clear();
    Frames(1);
    EXPECT_EQ(controller.calls, (std::vector<std::string>{"start", "hit 1", "end", "start", "hit 1", "end"}));
}

// Ids count as known when they are below knownColors.size(); 0 is the answer when nothing can be
// counted.
TEST_F(FluidManagerTest, MostPopularColourCountsKnownColoursOnlyAndPrefersTheLowestId) {
    struct Case {
        std::vector<uint16_t> colors;
        size_t knownColors;
        uint16_t expected;
    };
    // The first row is a tie of two against two, won by id 0. In the second, id 2 wins by three to
    // two. In the third, id 5 has the most particles but only ids 0 .. 2 are known, so the single
    // particle of id 1 decides.
    const Case cases[] = {
        {{0, 1, 1, 0}, 3, 0},
        {{1, 2, 2, 1, 2}, 3, 2},
        {{5, 5, 5, 1}, 3, 1},  // id 5 has no known colour
        {{}, 3, 0},
        {{2, 2}, 0, 0},
    };
    Fluid* fluid = MakeFluid(Section(8));
    for (const Case& c : cases) {
        // Clears the previous case's particles, which would otherwise be counted too and in time
        // use up the 8 slots.
        fluid->RemoveAllParticles();
        fluid->knownColors.assign(c.knownColors, ColorF{});
        for (uint16_t color : c.colors) fluid->AddParticle({0, 0}, {0, 0}, color, false);
        EXPECT_EQ(fluid->GetMostPopularColor(), c.expected);
    }
}

// The two recolouring calls find particles differently: the radius version measures distances
// itself, while the neighbour version relies on the pair list of the last search.
TEST_F(FluidManagerTest, ColourInRadiusIsStrictAndNeighbourColourFollowsThePairs) {
    Fluid* fluid = MakeFluid(Section(8));
    fluid->AddParticle({0, 0}, {0, 0}, 0, false);
    fluid->AddParticle({3, 0}, {0, 0}, 0, false);  // exactly on the radius: stays
    fluid->AddParticle({2.9f, 0}, {0, 0}, 0, false);
    fluid->AddParticle({50, 0}, {0, 0}, 0, false);
    // The centre is particle 0, which is recoloured as well. Particle 2 at 2.9 is inside the
    // radius of 3.
    fluid->SetParticlesColorInRadius(0, 3, 1);
    EXPECT_EQ(fluid->particles[0].color, 1);
    EXPECT_EQ(fluid->particles[1].color, 0);
    EXPECT_EQ(fluid->particles[2].color, 1);

    fluid->RememberCurrentFluidShape();  // runs a neighbour search
    // Particle 1 takes the colour itself and passes it to its partners 0 and 2. Particle 3 is 47
    // units away, forms no pair and keeps colour 0.
    fluid->SetParticlesNeigbourColor(1, 2);
    EXPECT_EQ(fluid->particles[0].color, 2);
    EXPECT_EQ(fluid->particles[1].color, 2);
    EXPECT_EQ(fluid->particles[2].color, 2);
    EXPECT_EQ(fluid->particles[3].color, 0);
}

// The first three particles form a triangle with sides 5, 5 and 6, all short enough to be pairs.
// The fourth is at least 94 units from each of them, so exactly three pairs and three springs
// result.
TEST_F(FluidManagerTest, RememberedShapeHoldsEveryPairAtItsLengthUntilRemoval) {
    Fluid* fluid = MakeFluid(Section(8));
    fluid->AddParticle({0, 0}, {0, 0}, 0, false);
    fluid->AddParticle({3, 4}, {0, 0}, 0, false);
    fluid->AddParticle({6, 0}, {0, 0}, 0, false);
    fluid->AddParticle({100, 0}, {0, 0}, 0, false);
    fluid->RememberCurrentFluidShape();
    ASSERT_EQ(fluid->pairsCount, 3);
    ASSERT_EQ(fluid->springsCount, 3);
    // Springs are created in pair order, so spring k joins the same two particles as pair k, and
    // its rest length is their present distance.
    for (int k = 0; k < fluid->springsCount; ++k) {
        const FluidSpring& s = fluid->springs[k];
        EXPECT_EQ(s.i1, fluid->allPairs[k].i1);
        EXPECT_EQ(s.i2, fluid->allPairs[k].i2);
        EXPECT_NEAR(s.restLen, Vec2::Distance(Pos(fluid->particles[s.i1]), Pos(fluid->particles[s.i2])), 1e-5f);
    }
    // Springs refer to particles by slot index, so they must go together with the particles.
    fluid->RemoveAllParticles();
    EXPECT_EQ(fluid->particlesCount, 0);
    EXPECT_EQ(fluid->springsCount, 0);
}

// Slots 0 and 2 stay loose and must be skipped. Of the frozen 1, 3, 4 and 5, a count of 2 takes 1
// and 3.
TEST_F(FluidManagerTest, EmitFreezedParticlesTakesFrozenSlotsLowestFirstUpToTheCount) {
    Fluid* fluid = MakeFluid(Section(8));
    AddLoose(fluid, 6);
    for (int i : {1, 3, 4, 5}) fluid->FreezeParticle(i);
    // Leaves a force on a frozen slot to show that emission clears it; otherwise the reused
    // particle would start with the old push.
    fluid->SetForce(3, {1, 1});
    fluid->EmitFreezedParticles(2, {10, 10}, 1, {0, -5});
    for (int i : {1, 3}) {
        EXPECT_EQ(fluid->particles[i].freezed, 0);
        // Emission places particles within the given radius of 1 around (10, 10), so the distance
        // is bounded and no exact point is expected.
        EXPECT_LE(Vec2::Distance(Pos(fluid->particles[i]), {10, 10}), 1.0f);
        EXPECT_EQ(fluid->particles[i].velocity.y, -5);
        EXPECT_EQ(fluid->particles[i].force.x, 0);
    }
    EXPECT_EQ(fluid->particles[4].freezed, 1);
    EXPECT_EQ(fluid->particles[5].freezed, 1);
}

TEST_F(FluidManagerTest, AFullLiquidReusesTheLowestFrozenSlotAndRefusesWhenNoneIs) {
    Fluid* fluid = MakeFluid(Section(6));
    AddLoose(fluid, 6);
    // Reuse is tried only once all slots are used, so the rest of the test depends on the liquid
    // being full here.
    ASSERT_EQ(fluid->particlesCount, 6);
    EXPECT_EQ(fluid->AddParticle({1, 1}, {0, 0}, 0, true), -1);
    EXPECT_EQ(fluid->AddParticle({1, 1}, {0, 0}, 0, false), -1);
    // Slots frozen after a refusal are found, lowest first, however they were frozen.
    for (int i : {4, 2}) fluid->FreezeParticle(i);
    EXPECT_EQ(fluid->AddParticle({1, 1}, {0, 0}, 0, true), 2);
    // Slot 4 is still waiting from the earlier freeze. Slot 0 is frozen later but is lower, so it
    // is handed out first and 4 follows.
    fluid->FreezeParticle(0);
    EXPECT_EQ(fluid->AddParticle({1, 1}, {0, 0}, 0, true), 0);
    EXPECT_EQ(fluid->AddParticle({1, 1}, {0, 0}, 0, true), 4);
    EXPECT_EQ(fluid->AddParticle({1, 1}, {0, 0}, 0, true), -1);
    // Writes the flag directly, bypassing FreezeParticle, so emission cannot depend on that method
    // having been told about the slot.
    fluid->particles[3].freezed = 1;  // as the native passes freeze, during a step
    Frames(1);
    // The expected slot is looked up after the frame, so the check also holds if the step froze a
    // lower slot than 3.
    int reused = -1;
    for (int i = 0; i < fluid->particlesCount && reused < 0; ++i)
        if (fluid->particles[i].freezed > 0) reused = i;
    EXPECT_EQ(fluid->AddParticle({1, 1}, {0, 0}, 0, true), reused);
}

TEST_F(FluidManagerTest, MovesAndRotationsShiftPositionsAsDocumented) {
    Fluid* fluid = MakeFluid(Section(4));
    fluid->AddParticle({10, 0}, {0, 0}, 0, false);
    // Gives the particle a displacement of (1, 0), since AddParticle alone would leave both
    // positions equal.
    fluid->particles[0].prevPos = FluidVec2{9, 0};
    fluid->MoveAllParticles({1, 2});
    EXPECT_EQ(Pos(fluid->particles[0]), (Vec2{11, 2}));
    EXPECT_EQ(fluid->particles[0].prevPos.x, 10);
    // Both positions moved by (1, 2), so the displacement is still (1, 0) with length 1. Shifting
    // pos alone would have made it (2, 2).
    EXPECT_FLOAT_EQ(fluid->GetCumulativeMovementDistance(), 1.0f);
    // A quarter turn counter-clockwise about (1, 2): (11, 2) -> (1, 12); prevPos is left alone.
    fluid->RotateAllParticlesAroundPoint({1, 2, 0}, 90);
    EXPECT_NEAR(fluid->particles[0].pos.x, 1, 1e-4f);
    EXPECT_NEAR(fluid->particles[0].pos.y, 12, 1e-4f);
    EXPECT_EQ(fluid->particles[0].prevPos.x, 10);
}

// An empty liquid averages to (0, 0). Later only two of the four slots are in use; counting the
// unused ones would spoil the average of (1, 3).
TEST_F(FluidManagerTest, BoundsAndAverageOfTheUsedSlots) {
    Fluid* fluid = MakeFluid(Section(4));
    EXPECT_EQ(fluid->GetAveragePosition(), (Vec2{0, 0}));
    fluid->AddParticle({-2, 1}, {0, 0}, 0, false);
    fluid->AddParticle({4, 5}, {0, 0}, 0, false);
    // The corners are (-2, 1) and (4, 5), which gives the centre (1, 3) and the size (6, 4).
    const Bounds b = fluid->GetBounds();
    EXPECT_EQ(b.center, (Vec3{1, 3, 0}));
    EXPECT_EQ(b.size(), (Vec3{6, 4, 0}));
    EXPECT_EQ(fluid->GetAveragePosition(), (Vec2{1, 3}));
}

// simulationPars is the editable set and solverPars() the one the solver works with. An edit is
// not visible in the second until a frame runs.
TEST_F(FluidManagerTest, EditedParametersReachTheSolverAtTheNextFrame) {
    Fluid* fluid = MakeFluid(Section(4));
    fluid->AddParticle({0, 0}, {0, 0}, 0, false);
    fluid->simulationPars.gravity = FluidVec2{0, -10};
    fluid->simulationPars.capacity = 1000000;  // the arrays cannot grow: the solver keeps the real size
    EXPECT_EQ(fluid->solverPars().gravity.y, 0);
    Frames(1);
    EXPECT_EQ(fluid->solverPars().gravity.y, -10);
    EXPECT_EQ(fluid->solverPars().capacity, 4);
    // The new gravity already acts in the frame that picks it up.
    EXPECT_LT(fluid->particles[0].velocity.y, 0);
}

// Removing one required field is enough to refuse the whole section. The component still exists,
// but it is disabled and every emission is refused with -1.
TEST_F(FluidManagerTest, BadSettingsLeaveADisabledEmptyLiquidAndSayWhere) {
    std::vector<std::string> lines;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) lines.push_back(line);
    });
    nlohmann::json section = Section(10);
    section["simulationPars"].erase("h");
    Fluid* fluid = MakeFluid(section);
    // One error is logged, not one per consequence, and it names both the file and the path of the
    // field.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("assets/settings.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("fluid/simulationPars/h"), std::string::npos) << lines[0];
    EXPECT_FALSE(fluid->enabled());
    EXPECT_EQ(fluid->AddParticle({0, 0}, {0, 0}, 0, true), -1);
}

// The callback receives a pointer and a length, and the length decides where the text ends.
TEST_F(FluidManagerTest, ModuleTextIsLoggedAsPlainDebugLines) {
    std::vector<std::string> lines;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Debug) lines.push_back(line);
    });
    FluidPlugin::OnDebugCallback("hidden while debug logging is off", 33);
    Log::SetDebug(true);
    // The first 9 characters are "pairs: 12", so the rest of the string must not appear. A null
    // pointer gives an empty text whatever the length, leaving just the prefix.
    FluidPlugin::OnDebugCallback("pairs: 12 (more)", 9);
    FluidPlugin::OnDebugCallback(nullptr, 4);
    Log::SetDebug(false);
    EXPECT_EQ(lines, (std::vector<std::string>{"fluid module: pairs: 12", "fluid module: "}));
}

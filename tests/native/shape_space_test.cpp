// The rigid-shape space: push-out of particles from solid shapes, per-body contact records, and the
// broadphase that decides which shapes a particle is tested against.

#include "native/FluidPlugin.h"
#include "native/ShapeSpaceIndex.h"
#include "native/ShapeSpaceBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace {

constexpr float Radius = 1.0f; // particle radius against shapes, world units

FluidSimulationPars Pars(int32_t capacity, float r = Radius) {
    FluidSimulationPars pars{};
    pars.capacity = capacity;
    pars.h = 2.0f;
    pars.r = r;
    return pars;
}

FluidParticle Particle(int32_t slot, FluidVec2 pos, FluidVec2 prevPos) {
    FluidParticle p{};
    p.index = static_cast<uint16_t>(slot);
    p.pos = pos;
    p.prevPos = prevPos;
    return p;
}

FluidParticle Particle(int32_t slot, FluidVec2 pos) { return Particle(slot, pos, pos); }

std::vector<int32_t> Contacts(ShapeSpaceBody* body) {
    std::vector<int32_t> pids(static_cast<size_t>(GetCollidedBodyParticles(body, nullptr)));
    EXPECT_EQ(GetCollidedBodyParticles(body, pids.data()), static_cast<int32_t>(pids.size()));
    return pids;
}

// 4 x 4 square centred on the body origin.
const FluidVec2 Square[] = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};

// The space is module state shared with the solver's own tests: leave an empty one behind.
class SpaceTest : public ::testing::Test {
protected:
    void TearDown() override { RecreateChipmunkSpace(); }
};
using ShapeSpacePushOut = SpaceTest;
using ShapeSpaceTriggers = SpaceTest;
using ShapeSpaceHandles = SpaceTest;
using ShapeSpaceSolver = SpaceTest;

enum class Kind { Circle, Segment, Polygon };

ShapeSpaceShape* AddShape(ShapeSpaceBody* body, Kind kind, bool trigger) {
    switch (kind) {
    case Kind::Circle: return AddChipmunkCircleShape(body, 2.0f, {0, 0}, trigger);
    case Kind::Segment: return AddChipmunkSegmentShape(body, {-5, 0}, {5, 0}, 0.5f, trigger);
    case Kind::Polygon: return AddChipmunkPolyShape(body, Square, 4, {0, 0}, trigger);
    }
    return nullptr;
}

struct PushCase {
    const char* name;
    Kind kind;
    FluidVec2 pos;
    FluidVec2 prevPos;
    FluidVec2 expected;
    bool recorded;
    bool frozen;
};

// Circle radius 2 and square half-size 2 at the origin; segment (-5, 0)-(5, 0) with radius 0.5; R = 1.
const PushCase PushCases[] = {
    {"circle: exactly R from the surface stays", Kind::Circle, {3, 0}, {3, 0}, {3, 0}, false, false},
    {"circle: 0.5 R from the surface goes to R", Kind::Circle, {2.5f, 0}, {2.5f, 0}, {3, 0}, true, false},
    {"circle: diagonal keeps its normal", Kind::Circle, {1.5f, 2}, {1.5f, 2}, {1.8f, 2.4f}, true, false},
    {"circle: beyond R is untouched", Kind::Circle, {0, 3.5f}, {0, 3.5f}, {0, 3.5f}, false, false},
    {"circle: inside, came from outside", Kind::Circle, {0, 1}, {0, 2.5f}, {0, 3}, true, false},
    {"circle: on the border, came from outside", Kind::Circle, {2, 0}, {2.5f, 0}, {3, 0}, true, false},
    {"circle: inside before and after freezes", Kind::Circle, {0, 1}, {0, 0.5f}, {0, 1}, false, true},
    {"circle: inside, came from beyond reach", Kind::Circle, {0, 1}, {0, 10}, {0, 1}, false, false},
    {"segment: above the side", Kind::Segment, {1, 0.9f}, {1, 0.9f}, {1, 1.5f}, true, false},
    {"segment: below the side", Kind::Segment, {-3, -1}, {-3, -1}, {-3, -1.5f}, true, false},
    {"segment: past the end cap", Kind::Segment, {5.6f, 0}, {5.6f, 0}, {6.5f, 0}, true, false},
    {"segment: exactly R from the side stays", Kind::Segment, {0, 1.5f}, {0, 1.5f}, {0, 1.5f}, false, false},
    {"segment: inside, came from above", Kind::Segment, {2, 0.2f}, {2, 0.7f}, {2, 1.5f}, true, false},
    {"polygon: near a side", Kind::Polygon, {2.5f, 0}, {2.5f, 0}, {3, 0}, true, false},
    {"polygon: near a corner", Kind::Polygon, {2.3f, 2.4f}, {2.3f, 2.4f}, {2.6f, 2.8f}, true, false},
    {"polygon: exactly R from a side stays", Kind::Polygon, {0, -3}, {0, -3}, {0, -3}, false, false},
    {"polygon: inside goes out nearest the previous position", Kind::Polygon, {1.5f, 0}, {0.5f, 2.5f},
     {0.5f, 3}, true, false},
    {"polygon: on the border, came from outside", Kind::Polygon, {2, 0}, {2.5f, 0.5f}, {3, 0.5f}, true, false},
    {"polygon: inside before and after freezes", Kind::Polygon, {1, 1}, {-1, -1}, {1, 1}, false, true},
};

TEST_F(ShapeSpacePushOut, SolidShapesTable) {
    for (const PushCase& c : PushCases) {
        SCOPED_TRACE(c.name);
        RecreateChipmunkSpace();
        ShapeSpaceBody* body = AddChipmunkBody();
        ASSERT_NE(AddShape(body, c.kind, false), nullptr);
        FluidSimulationPars pars = Pars(8);
        FluidParticle p = Particle(5, c.pos, c.prevPos);
        ResolveFluidChipmunkCollisions(&p, 1, &pars, 0.0f);
        EXPECT_NEAR(p.pos.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.pos.y, c.expected.y, 1e-5f);
        EXPECT_EQ(p.freezed, c.frozen ? 1 : 0);
        EXPECT_EQ(Contacts(body), c.recorded ? std::vector<int32_t>{5} : std::vector<int32_t>{});
    }
}

// A body moved to (10, 5) and turned a quarter turn carries its shape with it: the 2 x 4 rectangle
// (2..4, -2..2 locally, after its offset) covers x 8..12, y 7..9 in the world.
TEST_F(ShapeSpacePushOut, FollowsBodyPose) {
    const FluidVec2 rect[] = {{-1, -2}, {-1, 2}, {1, 2}, {1, -2}};
    struct Case {
        FluidVec2 pos;
        FluidVec2 expected;
    } cases[] = {
        {{10, 9.5f}, {10, 10}},  // above the rotated rectangle
        {{7.5f, 8}, {7, 8}},     // left of it
        {{13, 5}, {13, 5}},      // where the unrotated rectangle would be: free
    };
    for (const Case& c : cases) {
        RecreateChipmunkSpace();
        ShapeSpaceBody* body = AddChipmunkBody();
        ASSERT_NE(AddChipmunkPolyShape(body, rect, 4, {3, 0}, false), nullptr);
        UpdateChipmunkBodyTransform(body, {10, 5}, 1.5707964f, true);
        FluidSimulationPars pars = Pars(4);
        FluidParticle p = Particle(0, c.pos);
        ResolveFluidChipmunkCollisions(&p, 1, &pars, 0.0f);
        EXPECT_NEAR(p.pos.x, c.expected.x, 1e-5f) << c.pos.x << "," << c.pos.y;
        EXPECT_NEAR(p.pos.y, c.expected.y, 1e-5f) << c.pos.x << "," << c.pos.y;
    }
}

// The pose given before a pass is used by that pass, even though the shapes were made at the old pose.
TEST_F(ShapeSpacePushOut, MovingABodyBetweenPassesMovesItsShapes) {
    RecreateChipmunkSpace();
    ShapeSpaceBody* body = AddChipmunkBody();
    AddChipmunkCircleShape(body, 2.0f, {0, 0}, false);
    FluidSimulationPars pars = Pars(4);
    FluidParticle p = Particle(0, {52.5f, 0});
    ResolveFluidChipmunkCollisions(&p, 1, &pars, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.x, 52.5f);
    UpdateChipmunkBodyTransform(body, {50, 0}, 0.0f, true);
    ResolveFluidChipmunkCollisions(&p, 1, &pars, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.x, 53.0f);
}

TEST_F(ShapeSpacePushOut, InactiveBodiesAndFrozenParticlesAreLeftAlone) {
    for (Kind kind : {Kind::Circle, Kind::Segment, Kind::Polygon}) {
        RecreateChipmunkSpace();
        ShapeSpaceBody* body = AddChipmunkBody();
        AddShape(body, kind, false);
        ShapeSpaceBody* trigger = AddChipmunkBody();
        AddChipmunkCircleShape(trigger, 3.0f, {0, 0}, true);
        FluidSimulationPars pars = Pars(4);

        UpdateChipmunkBodyTransform(body, {0, 0}, 0.0f, false);
        UpdateChipmunkBodyTransform(trigger, {0, 0}, 0.0f, 2); // bit 0 clear: inactive
        FluidParticle live = Particle(0, {1.5f, 0.2f}, {1.5f, 3});
        ResolveFluidChipmunkCollisions(&live, 1, &pars, 0.0f);
        EXPECT_FLOAT_EQ(live.pos.x, 1.5f);
        EXPECT_FLOAT_EQ(live.pos.y, 0.2f);
        EXPECT_TRUE(Contacts(body).empty());
        EXPECT_TRUE(Contacts(trigger).empty());

        UpdateChipmunkBodyTransform(body, {0, 0}, 0.0f, true);
        UpdateChipmunkBodyTransform(trigger, {0, 0}, 0.0f, 3); // bit 0 set: active
        FluidParticle frozen = Particle(0, {1.5f, 0.2f}, {1.5f, 3});
        frozen.freezed = 1;
        ResolveFluidChipmunkCollisions(&frozen, 1, &pars, 0.0f);
        EXPECT_FLOAT_EQ(frozen.pos.y, 0.2f);
        EXPECT_TRUE(Contacts(body).empty());
        EXPECT_TRUE(Contacts(trigger).empty());
    }
}

// Of two solid shapes the nearer surface wins; a particle inside one shape and near another is put out
// of the one it is inside.
TEST_F(ShapeSpacePushOut, NearestSolidShapeWins) {
    RecreateChipmunkSpace();
    ShapeSpaceBody* left = AddChipmunkBody();
    ShapeSpaceBody* right = AddChipmunkBody();
    AddChipmunkCircleShape(left, 1.0f, {-2, 0}, false);
    AddChipmunkCircleShape(right, 1.0f, {2.2f, 0}, false);
    FluidSimulationPars pars = Pars(4);
    FluidParticle p = Particle(0, {0.5f, 0});
    ResolveFluidChipmunkCollisions(&p, 1, &pars, 0.0f);
    EXPECT_NEAR(p.pos.x, 0.2f, 1e-5f); // 1.2 - R from the right circle's surface at x = 1.2
    EXPECT_TRUE(Contacts(left).empty());
    EXPECT_EQ(Contacts(right), std::vector<int32_t>{0});
}

TEST_F(ShapeSpaceTriggers, RecordWithoutPushing) {
    struct Case {
        const char* name;
        FluidVec2 pos;
        int32_t expected; // contacts recorded for the body
    } cases[] = {
        {"inside both triangles", {0.5f, 0.2f}, 2},
        {"inside one triangle", {1.5f, -0.5f}, 1},
        {"R outside the square exactly", {3, 0}, 1},
        {"just beyond R", {3.01f, 0}, 0},
    };
    // Two triangles splitting the square along its rising diagonal, both triggers of one body.
    const FluidVec2 lower[] = {{-2, -2}, {2, 2}, {2, -2}};
    const FluidVec2 upper[] = {{-2, -2}, {-2, 2}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecreateChipmunkSpace();
        ShapeSpaceBody* body = AddChipmunkBody();
        AddChipmunkPolyShape(body, lower, 3, {0, 0}, true);
        AddChipmunkPolyShape(body, upper, 3, {0, 0}, true);
        FluidSimulationPars pars = Pars(8);
        FluidParticle p = Particle(3, c.pos);
        ResolveFluidChipmunkCollisions(&p, 1, &pars, 0.0f);
        EXPECT_FLOAT_EQ(p.pos.x, c.pos.x);
        EXPECT_FLOAT_EQ(p.pos.y, c.pos.y);
        EXPECT_EQ(Contacts(body), std::vector<int32_t>(static_cast<size_t>(c.expected), 3));
    }
}

TEST_F(ShapeSpaceTriggers, TriggerSegmentsNeverRecord) {
    RecreateChipmunkSpace();
    ShapeSpaceBody* body = AddChipmunkBody();
    AddChipmunkSegmentShape(body, {-5, 0}, {5, 0}, 2.0f, true);
    FluidSimulationPars pars = Pars(4);
    FluidParticle p = Particle(0, {0, 0.5f});
    ResolveFluidChipmunkCollisions(&p, 1, &pars, 0.0f);
    EXPECT_EQ(GetCollidedBodyParticles(body, nullptr), 0);
    EXPECT_FLOAT_EQ(p.pos.y, 0.5f);
}

// One body with a trigger circle and a solid square: a particle's trigger contact comes before its
// push-out, particles in slot order; the next pass starts from empty lists.
TEST_F(ShapeSpaceTriggers, OrderAndResetBetweenPasses) {
    RecreateChipmunkSpace();
    ShapeSpaceBody* body = AddChipmunkBody();
    AddChipmunkCircleShape(body, 10.0f, {0, 20}, true);
    AddChipmunkPolyShape(body, Square, 4, {0, 8}, false); // y 6..10, just below the circle
    FluidSimulationPars pars = Pars(8);
    FluidParticle particles[] = {
        Particle(0, {0, 25}),     // trigger only
        Particle(1, {500, 500}),  // nothing
        Particle(2, {0, 10.5f}),  // inside the circle and 0.5 above the square
        Particle(3, {0, -20}),    // nothing
        Particle(4, {2.5f, 4}),   // nothing: below the circle, off the square's corner
        Particle(5, {-2.5f, 7}),  // solid only: left of the square, far from the circle
    };
    ResolveFluidChipmunkCollisions(particles, 6, &pars, 0.0f);
    EXPECT_EQ(Contacts(body), (std::vector<int32_t>{0, 2, 2, 5}));

    for (FluidParticle& p : particles) p.pos = p.prevPos = {-300, -300};
    ResolveFluidChipmunkCollisions(particles, 6, &pars, 0.0f);
    EXPECT_TRUE(Contacts(body).empty());
}

// A list never holds more than the capacity, so a caller's buffer of `capacity` entries always
// suffices, even when every particle touches two triggers of the body.
TEST_F(ShapeSpaceTriggers, ListsStopAtCapacity) {
    const FluidVec2 lower[] = {{-20, -20}, {20, 20}, {20, -20}};
    const FluidVec2 upper[] = {{-20, -20}, {-20, 20}, {20, 20}};
    struct Case {
        int32_t particles, capacity, expected;
    } cases[] = {{5, 3, 3}, {300, 1000, 600}, {300, 300, 300}};
    for (const Case& c : cases) {
        RecreateChipmunkSpace();
        ShapeSpaceBody* body = AddChipmunkBody();
        AddChipmunkPolyShape(body, lower, 3, {0, 0}, true);
        AddChipmunkPolyShape(body, upper, 3, {0, 0}, true);
        std::vector<FluidParticle> particles;
        for (int32_t i = 0; i < c.particles; ++i) particles.push_back(Particle(i, {0.5f, 0.0f}));
        FluidSimulationPars pars = Pars(c.capacity);
        ResolveFluidChipmunkCollisions(particles.data(), c.particles, &pars, 0.0f);
        std::vector<int32_t> buffer(static_cast<size_t>(c.capacity) + 1, -1);
        EXPECT_EQ(GetCollidedBodyParticles(body, buffer.data()), c.expected);
        EXPECT_EQ(buffer[static_cast<size_t>(c.expected)], -1); // nothing written past the count
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(buffer[1], 0); // both triangles of slot 0 first
    }
}

TEST_F(ShapeSpaceHandles, StaleOrNullHandlesAreRefused) {
    RecreateChipmunkSpace();
    ShapeSpaceBody* old = AddChipmunkBody();
    AddChipmunkCircleShape(old, 2.0f, {0, 0}, true);
    RecreateChipmunkSpace();
    int32_t pid = -1;
    EXPECT_EQ(GetCollidedBodyParticles(old, &pid), 0);
    UpdateChipmunkBodyTransform(old, {1, 1}, 0.0f, true);
    EXPECT_EQ(AddChipmunkCircleShape(old, 1.0f, {0, 0}, false), nullptr);
    EXPECT_EQ(AddChipmunkSegmentShape(nullptr, {0, 0}, {1, 0}, 1.0f, false), nullptr);
    ShapeSpaceBody* body = AddChipmunkBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(AddChipmunkPolyShape(body, Square, 0, {0, 0}, false), nullptr);
    EXPECT_EQ(GetCollidedBodyParticles(nullptr, nullptr), 0);
    EXPECT_EQ(pid, -1);
}

// The caller's vertex buffer may be reused right after the call.
TEST_F(ShapeSpaceHandles, VerticesAreCopied) {
    RecreateChipmunkSpace();
    ShapeSpaceBody* body = AddChipmunkBody();
    FluidVec2 verts[] = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};
    AddChipmunkPolyShape(body, verts, 4, {0, 0}, false);
    for (FluidVec2& v : verts) v = {1000, 1000};
    FluidSimulationPars pars = Pars(4);
    FluidParticle p = Particle(0, {2.5f, 0});
    ResolveFluidChipmunkCollisions(&p, 1, &pars, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.x, 3.0f);
}

// The module's own frame step resolves shape contacts in each half step.
TEST_F(ShapeSpaceSolver, FullStepRunsTheShapePass) {
    RecreateChipmunkSpace();
    ShapeSpaceBody* body = AddChipmunkBody();
    AddChipmunkCircleShape(body, 2.0f, {0, 0}, false);
    FluidSimulationPars pars = Pars(1);
    pars.velocityLimit = 100.0f;
    FluidInit(1, &pars);
    FluidParticle p = Particle(0, {2.5f, 0});
    FluidPair pairs[1];
    FluidFullStep2Iterations(&p, 1, pairs, 1, &pars, 0.1f, 0.0f);
    // Pushed from 2.5 to 3 in the first half step (0.05 s), it leaves at 10 units/s and is clear of the
    // circle, so unrecorded, in the second.
    EXPECT_NEAR(p.pos.x, 3.5f, 1e-4f);
    EXPECT_NEAR(p.velocity.x, 10.0f, 1e-3f);
    EXPECT_EQ(Contacts(body), std::vector<int32_t>{});
}

// Shapes spanning many cells, cell borders and far-away boxes: the index must report exactly the shapes
// whose boxes overlap the query, each once. Checked against a plain scan over random boxes.
TEST(ShapeSpaceIndexTest, ReportsEveryOverlapOnce) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> centre(-1500.0f, 1500.0f);
    std::uniform_real_distribution<float> size(0.0f, 1.0f);
    ShapeSpaceBody body;
    std::vector<ShapeSpaceShape> shapes;
    for (int32_t i = 0; i < 300; ++i) {
        const float s = size(rng);
        // Mostly small shapes, some across several cells, a few wider than the whole bucket table.
        const float half = s < 0.8f ? 30.0f * s : (s < 0.97f ? 600.0f * s : 1.0e6f * s);
        const FluidVec2 c{centre(rng), centre(rng)};
        const FluidVec2 quad[] = {{c.x - half, c.y - 5}, {c.x - half, c.y + half}, {c.x + half, c.y + 5}};
        shapes.push_back(ShapeSpaceShape::Polygon(&body, i, quad, 3, {0, 0}));
    }
    ShapeSpaceIndex index(200.0f);
    for (ShapeSpaceShape& s : shapes) index.Add(&s);
    index.Rebuild();
    for (int32_t q = 0; q < 2000; ++q) {
        const float reach = q % 10 == 0 ? 500.0f : 4.0f;
        const ShapeSpaceBox box = ShapeSpaceBox::Around({centre(rng), centre(rng)}, reach);
        std::multiset<int32_t> found;
        index.Query(box, [&](const ShapeSpaceShape& s) { found.insert(s.Id()); });
        std::multiset<int32_t> expected;
        for (const ShapeSpaceShape& s : shapes)
            if (s.Box().Overlaps(box)) expected.insert(s.Id());
        ASSERT_EQ(found, expected) << "query " << q;
    }
}

} // namespace

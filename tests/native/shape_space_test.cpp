// The rigid-shape space: push-out of particles from solid shapes, per-body contact records, and the
// broadphase that decides which shapes a particle is tested against.

#include "native/FluidPlugin.h"
#include "native/ShapeSpaceIndex.h"
#include "native/ShapeSpaceBody.h"
#include "native/ShapeSpaceMath.h"
#include "native/ShapeSpaceShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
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
    void TearDown() override { RecreateShapeSpace(); }
};
using ShapeSpacePushOut = SpaceTest;
using ShapeSpaceTriggers = SpaceTest;
using ShapeSpaceHandles = SpaceTest;
using ShapeSpaceSolver = SpaceTest;

enum class Kind { Circle, Segment, Polygon };

ShapeSpaceShape* AddShape(ShapeSpaceBody* body, Kind kind, bool trigger) {
    switch (kind) {
    case Kind::Circle: return AddShapeSpaceCircle(body, 2.0f, {0, 0}, trigger);
    case Kind::Segment: return AddShapeSpaceSegment(body, {-5, 0}, {5, 0}, 0.5f, trigger);
    case Kind::Polygon: return AddShapeSpacePolygon(body, Square, 4, {0, 0}, trigger);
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
        RecreateShapeSpace();
        ShapeSpaceBody* body = AddShapeSpaceBody();
        ASSERT_NE(AddShape(body, c.kind, false), nullptr);
        FluidSimulationPars pars = Pars(8);
        FluidParticle p = Particle(5, c.pos, c.prevPos);
        ResolveFluidShapeSpaceCollisions(&p, 1, &pars, 0.0f);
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
        RecreateShapeSpace();
        ShapeSpaceBody* body = AddShapeSpaceBody();
        ASSERT_NE(AddShapeSpacePolygon(body, rect, 4, {3, 0}, false), nullptr);
        UpdateShapeSpaceBodyTransform(body, {10, 5}, 1.5707964f, true);
        FluidSimulationPars pars = Pars(4);
        FluidParticle p = Particle(0, c.pos);
        ResolveFluidShapeSpaceCollisions(&p, 1, &pars, 0.0f);
        EXPECT_NEAR(p.pos.x, c.expected.x, 1e-5f) << c.pos.x << "," << c.pos.y;
        EXPECT_NEAR(p.pos.y, c.expected.y, 1e-5f) << c.pos.x << "," << c.pos.y;
    }
}

// The pose given before a pass is used by that pass, even though the shapes were made at the old pose.
TEST_F(ShapeSpacePushOut, MovingABodyBetweenPassesMovesItsShapes) {
    RecreateShapeSpace();
    ShapeSpaceBody* body = AddShapeSpaceBody();
    AddShapeSpaceCircle(body, 2.0f, {0, 0}, false);
    FluidSimulationPars pars = Pars(4);
    FluidParticle p = Particle(0, {52.5f, 0});
    ResolveFluidShapeSpaceCollisions(&p, 1, &pars, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.x, 52.5f);
    UpdateShapeSpaceBodyTransform(body, {50, 0}, 0.0f, true);
    ResolveFluidShapeSpaceCollisions(&p, 1, &pars, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.x, 53.0f);
}

TEST_F(ShapeSpacePushOut, InactiveBodiesAndFrozenParticlesAreLeftAlone) {
    for (Kind kind : {Kind::Circle, Kind::Segment, Kind::Polygon}) {
        RecreateShapeSpace();
        ShapeSpaceBody* body = AddShapeSpaceBody();
        AddShape(body, kind, false);
        ShapeSpaceBody* trigger = AddShapeSpaceBody();
        AddShapeSpaceCircle(trigger, 3.0f, {0, 0}, true);
        FluidSimulationPars pars = Pars(4);

        UpdateShapeSpaceBodyTransform(body, {0, 0}, 0.0f, false);
        UpdateShapeSpaceBodyTransform(trigger, {0, 0}, 0.0f, 2); // bit 0 clear: inactive
        FluidParticle live = Particle(0, {1.5f, 0.2f}, {1.5f, 3});
        ResolveFluidShapeSpaceCollisions(&live, 1, &pars, 0.0f);
        EXPECT_FLOAT_EQ(live.pos.x, 1.5f);
        EXPECT_FLOAT_EQ(live.pos.y, 0.2f);
        EXPECT_TRUE(Contacts(body).empty());
        EXPECT_TRUE(Contacts(trigger).empty());

        UpdateShapeSpaceBodyTransform(body, {0, 0}, 0.0f, true);
        UpdateShapeSpaceBodyTransform(trigger, {0, 0}, 0.0f, 3); // bit 0 set: active
        FluidParticle frozen = Particle(0, {1.5f, 0.2f}, {1.5f, 3});
        frozen.freezed = 1;
        ResolveFluidShapeSpaceCollisions(&frozen, 1, &pars, 0.0f);
        EXPECT_FLOAT_EQ(frozen.pos.y, 0.2f);
        EXPECT_TRUE(Contacts(body).empty());
        EXPECT_TRUE(Contacts(trigger).empty());
    }
}

// Of two solid shapes the nearer surface wins; a particle inside one shape and near another is put out
// of the one it is inside.
TEST_F(ShapeSpacePushOut, NearestSolidShapeWins) {
    RecreateShapeSpace();
    ShapeSpaceBody* left = AddShapeSpaceBody();
    ShapeSpaceBody* right = AddShapeSpaceBody();
    AddShapeSpaceCircle(left, 1.0f, {-2, 0}, false);
    AddShapeSpaceCircle(right, 1.0f, {2.2f, 0}, false);
    FluidSimulationPars pars = Pars(4);
    FluidParticle p = Particle(0, {0.5f, 0});
    ResolveFluidShapeSpaceCollisions(&p, 1, &pars, 0.0f);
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
        RecreateShapeSpace();
        ShapeSpaceBody* body = AddShapeSpaceBody();
        AddShapeSpacePolygon(body, lower, 3, {0, 0}, true);
        AddShapeSpacePolygon(body, upper, 3, {0, 0}, true);
        FluidSimulationPars pars = Pars(8);
        FluidParticle p = Particle(3, c.pos);
        ResolveFluidShapeSpaceCollisions(&p, 1, &pars, 0.0f);
        EXPECT_FLOAT_EQ(p.pos.x, c.pos.x);
        EXPECT_FLOAT_EQ(p.pos.y, c.pos.y);
        EXPECT_EQ(Contacts(body), std::vector<int32_t>(static_cast<size_t>(c.expected), 3));
    }
}

TEST_F(ShapeSpaceTriggers, TriggerSegmentsNeverRecord) {
    RecreateShapeSpace();
    ShapeSpaceBody* body = AddShapeSpaceBody();
    AddShapeSpaceSegment(body, {-5, 0}, {5, 0}, 2.0f, true);
    FluidSimulationPars pars = Pars(4);
    FluidParticle p = Particle(0, {0, 0.5f});
    ResolveFluidShapeSpaceCollisions(&p, 1, &pars, 0.0f);
    EXPECT_EQ(GetCollidedBodyParticles(body, nullptr), 0);
    EXPECT_FLOAT_EQ(p.pos.y, 0.5f);
}

// One body with a trigger circle and a solid square: a particle's trigger contact comes before its
// push-out, particles in slot order; the next pass starts from empty lists.
TEST_F(ShapeSpaceTriggers, OrderAndResetBetweenPasses) {
    RecreateShapeSpace();
    ShapeSpaceBody* body = AddShapeSpaceBody();
    AddShapeSpaceCircle(body, 10.0f, {0, 20}, true);
    AddShapeSpacePolygon(body, Square, 4, {0, 8}, false); // y 6..10, just below the circle
    FluidSimulationPars pars = Pars(8);
    FluidParticle particles[] = {
        Particle(0, {0, 25}),     // trigger only
        Particle(1, {500, 500}),  // nothing
        Particle(2, {0, 10.5f}),  // inside the circle and 0.5 above the square
        Particle(3, {0, -20}),    // nothing
        Particle(4, {2.5f, 4}),   // nothing: below the circle, off the square's corner
        Particle(5, {-2.5f, 7}),  // solid only: left of the square, far from the circle
    };
    ResolveFluidShapeSpaceCollisions(particles, 6, &pars, 0.0f);
    EXPECT_EQ(Contacts(body), (std::vector<int32_t>{0, 2, 2, 5}));

    for (FluidParticle& p : particles) p.pos = p.prevPos = {-300, -300};
    ResolveFluidShapeSpaceCollisions(particles, 6, &pars, 0.0f);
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
        RecreateShapeSpace();
        ShapeSpaceBody* body = AddShapeSpaceBody();
        AddShapeSpacePolygon(body, lower, 3, {0, 0}, true);
        AddShapeSpacePolygon(body, upper, 3, {0, 0}, true);
        std::vector<FluidParticle> particles;
        for (int32_t i = 0; i < c.particles; ++i) particles.push_back(Particle(i, {0.5f, 0.0f}));
        FluidSimulationPars pars = Pars(c.capacity);
        ResolveFluidShapeSpaceCollisions(particles.data(), c.particles, &pars, 0.0f);
        std::vector<int32_t> buffer(static_cast<size_t>(c.capacity) + 1, -1);
        EXPECT_EQ(GetCollidedBodyParticles(body, buffer.data()), c.expected);
        EXPECT_EQ(buffer[static_cast<size_t>(c.expected)], -1); // nothing written past the count
        EXPECT_EQ(buffer[0], 0);
        EXPECT_EQ(buffer[1], 0); // both triangles of slot 0 first
    }
}

TEST_F(ShapeSpaceHandles, StaleOrNullHandlesAreRefused) {
    RecreateShapeSpace();
    ShapeSpaceBody* old = AddShapeSpaceBody();
    AddShapeSpaceCircle(old, 2.0f, {0, 0}, true);
    RecreateShapeSpace();
    int32_t pid = -1;
    EXPECT_EQ(GetCollidedBodyParticles(old, &pid), 0);
    UpdateShapeSpaceBodyTransform(old, {1, 1}, 0.0f, true);
    EXPECT_EQ(AddShapeSpaceCircle(old, 1.0f, {0, 0}, false), nullptr);
    EXPECT_EQ(AddShapeSpaceSegment(nullptr, {0, 0}, {1, 0}, 1.0f, false), nullptr);
    ShapeSpaceBody* body = AddShapeSpaceBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(AddShapeSpacePolygon(body, Square, 0, {0, 0}, false), nullptr);
    EXPECT_EQ(GetCollidedBodyParticles(nullptr, nullptr), 0);
    EXPECT_EQ(pid, -1);
}

// The caller's vertex buffer may be reused right after the call.
TEST_F(ShapeSpaceHandles, VerticesAreCopied) {
    RecreateShapeSpace();
    ShapeSpaceBody* body = AddShapeSpaceBody();
    FluidVec2 verts[] = {{-2, -2}, {-2, 2}, {2, 2}, {2, -2}};
    AddShapeSpacePolygon(body, verts, 4, {0, 0}, false);
    for (FluidVec2& v : verts) v = {1000, 1000};
    FluidSimulationPars pars = Pars(4);
    FluidParticle p = Particle(0, {2.5f, 0});
    ResolveFluidShapeSpaceCollisions(&p, 1, &pars, 0.0f);
    EXPECT_FLOAT_EQ(p.pos.x, 3.0f);
}

// The module's own frame step resolves shape contacts in each half step.
TEST_F(ShapeSpaceSolver, FullStepRunsTheShapePass) {
    RecreateShapeSpace();
    ShapeSpaceBody* body = AddShapeSpaceBody();
    AddShapeSpaceCircle(body, 2.0f, {0, 0}, false);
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

// The collision pass written out plainly: every shape of the space tested against every particle in the
// order the shapes were added, each query within the full 2R. The space's pass must give the same
// positions, freezes and contact lists, bit for bit, whatever its broadphase skips.
class ReferencePass {
public:
    void Add(ShapeSpaceShape* shape, bool isTrigger) { _shapes.push_back({shape, isTrigger}); }

    // Run after the space's own pass, which refreshed the shapes' world forms for the current poses.
    void Resolve(std::vector<FluidParticle>& particles, const FluidSimulationPars& pars) {
        using namespace ShapeSpaceMath;
        const float r = pars.r;
        contacts.clear();
        const auto record = [&](const ShapeSpaceShape& shape, const FluidParticle& p) {
            std::vector<int32_t>& list = contacts[shape.Body()];
            if (list.size() < static_cast<size_t>(pars.capacity)) list.push_back(p.index);
        };
        const auto candidates = [&](FluidVec2 p, bool triggers, auto&& visit) {
            const ShapeSpaceBox box = ShapeSpaceBox::Around(p, 2.0f * r);
            for (const Filed& f : _shapes)
                if (f.isTrigger == triggers && f.shape->Body()->IsActive() && f.shape->Box().Overlaps(box))
                    visit(*f.shape);
        };
        struct Nearest {
            const ShapeSpaceShape* shape = nullptr;
            FluidVec2 point{0, 0};
        };
        const auto nearest = [&](FluidVec2 p) {
            Nearest n;
            float bestSq = 1e8f;
            candidates(p, false, [&](const ShapeSpaceShape& shape) {
                const ShapeSpaceClosest c = shape.Closest(p);
                if (c.inside) {
                    bestSq = 0.0f;
                    n = {&shape, p};
                } else if (LengthSquared(p - c.point) < bestSq) {
                    bestSq = LengthSquared(p - c.point);
                    n = {&shape, c.point};
                }
            });
            if (bestSq < 1e-5f) n.point = p;
            return n;
        };
        for (FluidParticle& p : particles) {
            if (p.freezed != 0) continue;
            candidates(p.pos, true, [&](const ShapeSpaceShape& shape) {
                if (shape.Kind() == ShapeSpaceShapeKind::Segment) return;
                const ShapeSpaceClosest c = shape.Closest(p.pos);
                if (c.inside || LengthSquared(p.pos - c.point) <= r * r) record(shape, p);
            });
            const Nearest hit = nearest(p.pos);
            if (hit.shape == nullptr) continue;
            FluidVec2 c = hit.point;
            FluidVec2 d = p.pos - c;
            float sq = LengthSquared(d);
            if (sq < 1e-5f) {
                const Nearest from = nearest(p.prevPos);
                if (from.shape == nullptr) continue;
                c = from.point;
                d = p.prevPos - c;
                if (LengthSquared(d) < 1e-5f) {
                    p.freezed = 1;
                    continue;
                }
                sq = r * r - 1e-5f;
            }
            if (sq > 1e-5f && sq < r * r) {
                p.pos = c + (d * r) / std::sqrt(LengthSquared(d));
                record(*hit.shape, p);
            }
        }
    }

    std::map<const ShapeSpaceBody*, std::vector<int32_t>> contacts;

private:
    struct Filed {
        ShapeSpaceShape* shape;
        bool isTrigger;
    };
    std::vector<Filed> _shapes;
};

// Runs one pass through the space and through the reference on copies of the same particles, compares
// them, and leaves the space's result in `particles`.
void ExpectSameAsReference(ReferencePass& reference, const std::vector<ShapeSpaceBody*>& bodies,
                           std::vector<FluidParticle>& particles, const FluidSimulationPars& pars) {
    std::vector<FluidParticle> expected = particles;
    FluidSimulationPars p = pars;
    ResolveFluidShapeSpaceCollisions(particles.data(), static_cast<int32_t>(particles.size()), &p, 0.0f);
    reference.Resolve(expected, pars);
    size_t moved = 0;
    for (size_t i = 0; i < particles.size(); ++i) {
        ASSERT_EQ(particles[i].pos.x, expected[i].pos.x) << "particle " << i;
        ASSERT_EQ(particles[i].pos.y, expected[i].pos.y) << "particle " << i;
        ASSERT_EQ(particles[i].freezed, expected[i].freezed) << "particle " << i;
        moved += expected[i].pos.x != expected[i].prevPos.x || expected[i].pos.y != expected[i].prevPos.y;
    }
    for (size_t b = 0; b < bodies.size(); ++b)
        ASSERT_EQ(Contacts(bodies[b]), reference.contacts[bodies[b]]) << "body " << b;
    EXPECT_GT(moved, 0u); // the scene does exercise the push-out
}

FluidVec2 Jitter(std::mt19937& rng, FluidVec2 p, float by) {
    std::uniform_real_distribution<float> u(-by, by);
    return {p.x + u(rng), p.y + u(rng)};
}

// A level's container as the collider export hands it over: a floor of slabs, wall pieces up the sides
// and tilted ledges, each a body with its quad split into two triangles; a few trigger items; a pool of
// particles resting on the floor, some pushed into the walls.
TEST_F(ShapeSpacePushOut, LevelSceneMatchesThePlainPass) {
    RecreateShapeSpace();
    ReferencePass reference;
    std::vector<ShapeSpaceBody*> bodies;
    const auto quad = [&](FluidVec2 a, FluidVec2 b, FluidVec2 c, FluidVec2 d, bool trigger) {
        bodies.push_back(AddShapeSpaceBody());
        const FluidVec2 t1[] = {a, b, c}, t2[] = {a, c, d};
        reference.Add(AddShapeSpacePolygon(bodies.back(), t1, 3, {0, 0}, trigger), trigger);
        reference.Add(AddShapeSpacePolygon(bodies.back(), t2, 3, {0, 0}, trigger), trigger);
    };
    constexpr float left = -150, right = 150, floor = -270, thick = 10;
    for (int32_t i = 0; i < 8; ++i) {
        const float x0 = left + 37.5f * static_cast<float>(i), x1 = x0 + 37.5f;
        quad({x0, floor - thick}, {x0, floor}, {x1, floor}, {x1, floor - thick}, false);
    }
    for (int32_t i = 0; i < 4; ++i) {
        const float y0 = floor - thick + 100.0f * static_cast<float>(i), y1 = y0 + 100;
        quad({left - thick, y0}, {left - thick, y1}, {left, y1}, {left, y0}, false);
        quad({right, y0}, {right, y1}, {right + thick, y1}, {right + thick, y0}, false);
    }
    for (int32_t i = 0; i < 4; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f, x = side * 110, y = 40.0f + 60.0f * static_cast<float>(i);
        quad({x - 30, y + 10 * side}, {x - 30, y + 10 * side + 4}, {x + 30, y - 10 * side + 4},
             {x + 30, y - 10 * side}, false);
    }
    quad({-20, -250}, {-20, -240}, {-10, -240}, {-10, -250}, true); // a key in the pool
    bodies.push_back(AddShapeSpaceBody());
    reference.Add(AddShapeSpaceCircle(bodies.back(), 6.0f, {60, -255}, true), true);

    std::mt19937 rng(5);
    std::vector<FluidParticle> particles;
    for (int32_t i = 0; i < 4000; ++i) {
        // Rows R above the floor and R inside the side walls, 2 apart, the lower rows shaken into the floor.
        const FluidVec2 rest{left + 1 + 2.0f * static_cast<float>(i % 150),
                             floor + 1 + 2.0f * static_cast<float>(i / 150)};
        particles.push_back(Particle(i, i < 600 ? Jitter(rng, rest, 1.5f) : rest, rest));
    }
    const FluidSimulationPars pars = Pars(4000);
    for (int32_t pass = 0; pass < 2; ++pass) ExpectSameAsReference(reference, bodies, particles, pars);
}

// Overlapping circles, capsules and polygons (some concave) of many bodies, solids and triggers mixed,
// bodies moved, turned and switched off between passes, and the radius changed, down to one below the
// contact epsilon's square root. With several threads, ranges of particles are pushed side by side and
// their contacts recorded range after range: the same particles and the same lists.
TEST_F(ShapeSpacePushOut, RandomScenesMatchThePlainPass) {
    for (uint32_t run = 0; run < 8; ++run) {
        const uint32_t seed = 1 + run % 4;
        const int32_t threads = run < 4 ? 1 : 4;
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", threads " << threads);
        FluidSetThreadCount(threads);
        RecreateShapeSpace();
        ReferencePass reference;
        std::vector<ShapeSpaceBody*> bodies;
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(0.0f, 1.0f);
        for (int32_t b = 0; b < 30; ++b) {
            bodies.push_back(AddShapeSpaceBody());
            for (int32_t k = 0; k < 3; ++k) {
                const bool trigger = u(rng) < 0.3f;
                const FluidVec2 c{100 * u(rng), 100 * u(rng)};
                const float kind = u(rng);
                if (kind < 0.3f) {
                    reference.Add(AddShapeSpaceCircle(bodies.back(), 1 + 10 * u(rng), c, trigger), trigger);
                } else if (kind < 0.5f) {
                    const FluidVec2 e{c.x + 30 * u(rng) - 15, c.y + 30 * u(rng) - 15};
                    reference.Add(AddShapeSpaceSegment(bodies.back(), c, e, 3 * u(rng), trigger), trigger);
                } else {
                    std::vector<FluidVec2> verts(3 + static_cast<size_t>(6 * u(rng)));
                    for (size_t v = 0; v < verts.size(); ++v) {
                        const float angle = 6.2831853f * static_cast<float>(v) / static_cast<float>(verts.size());
                        const float reach = 3 + 15 * u(rng);
                        verts[v] = {reach * std::cos(angle), reach * std::sin(angle)};
                    }
                    reference.Add(AddShapeSpacePolygon(bodies.back(), verts.data(), static_cast<int32_t>(verts.size()),
                                                       c, trigger),
                                  trigger);
                }
            }
        }
        std::vector<FluidParticle> particles;
        for (int32_t i = 0; i < 6000; ++i) {
            const FluidVec2 p{-20 + 140 * u(rng), -20 + 140 * u(rng)};
            particles.push_back(Particle(i, p, Jitter(rng, p, 2.0f)));
        }
        FluidSimulationPars pars = Pars(6000);
        for (const float r : {1.0f, 1.0f, 1.7f, 0.4f, 0.002f}) {
            pars.r = r;
            ExpectSameAsReference(reference, bodies, particles, pars);
            for (ShapeSpaceBody* body : bodies)
                if (u(rng) < 0.3f)
                    UpdateShapeSpaceBodyTransform(body, {20 * u(rng) - 10, 20 * u(rng) - 10}, 6 * u(rng), u(rng) < 0.8f);
            for (FluidParticle& p : particles) {
                p.prevPos = p.pos;
                p.pos = Jitter(rng, p.pos, 1.0f);
                p.freezed = 0;
            }
        }
    }
    FluidSetThreadCount(1);
}

// Shapes spanning many cells, cell borders and far-away boxes: the index must report exactly the shapes
// whose boxes overlap the query, each once and in the order they were added. Checked against a plain scan
// over random points, some of them exactly on the border of a shape's box grown by the query reach.
TEST(ShapeSpaceIndexTest, ReportsEveryOverlapOnceInOrder) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> centre(-1500.0f, 1500.0f);
    std::uniform_real_distribution<float> size(0.0f, 1.0f);
    ShapeSpaceBody body;
    std::vector<ShapeSpaceShape> shapes;
    for (int32_t i = 0; i < 300; ++i) {
        const float s = size(rng);
        // Mostly small shapes, some across many cells, a few far wider than the rest of the scene.
        const float half = s < 0.8f ? 30.0f * s : (s < 0.97f ? 600.0f * s : 1.0e6f * s);
        const FluidVec2 c{centre(rng), centre(rng)};
        const FluidVec2 quad[] = {{c.x - half, c.y - 5}, {c.x - half, c.y + half}, {c.x + half, c.y + 5}};
        shapes.push_back(ShapeSpaceShape::Polygon(&body, i, quad, 3, {0, 0}));
    }
    struct Reaches {
        float filed, near;
    };
    for (const Reaches reaches : {Reaches{500.0f, 4.0f}, Reaches{4.0f, 1.0f}, Reaches{2.0f, 2.0f}}) {
        ShapeSpaceIndex index;
        for (ShapeSpaceShape& s : shapes) index.Add(&s);
        index.Update(reaches.filed, reaches.near);
        for (int32_t q = 0; q < 4000; ++q) {
            // Odd queries stay within the near reach and look through the near cells.
            const bool near = q % 2 == 1;
            const float limit = near ? reaches.near : reaches.filed;
            const float reach = q % 10 < 2 ? limit : limit * size(rng);
            FluidVec2 p{centre(rng), centre(rng)};
            if (q % 3 == 0) { // on a corner of some shape's box grown by the reach, or a float step beyond
                const ShapeSpaceBox& b = shapes[static_cast<size_t>(q) % shapes.size()].Box();
                const bool low = q % 4 < 2;
                p = {low ? b.left - reach : b.right + reach, q % 5 < 2 ? b.bottom - reach : b.top + reach};
                if (q % 7 < 3) p.x = std::nextafter(p.x, low ? -1e30f : 1e30f);
            }
            const ShapeSpaceBox box = ShapeSpaceBox::Around(p, reach);
            std::vector<int32_t> found;
            const int32_t cell = near ? index.Cells().NearCellAt(p) : index.Cells().OccupiedCellAt(p);
            if (cell >= 0)
                index.VisitAround(cell, p, reach, [&](const ShapeSpaceShape& s) { found.push_back(s.Id()); });
            std::vector<int32_t> expected;
            for (const ShapeSpaceShape& s : shapes)
                if (s.Box().Overlaps(box)) expected.push_back(s.Id());
            ASSERT_EQ(found, expected) << "filed " << reaches.filed << ", query " << q;
        }
    }
}

} // namespace

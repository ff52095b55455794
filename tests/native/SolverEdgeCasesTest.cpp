// Edge cases of the solver passes that decide what the player sees: caps, skips and dropped neighbours.

#include "PlainSolver.h"
#include "TestClouds.h"

#include "native/FluidPlugin.h"
#include "native/FluidSolver.h"
#include "native/NeighbourIndex.h"
#include "native/Viscosity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

TEST(SolverEdgeCases, EmptyLiquidDoesNothing) {
    FluidSimulationPars pars = LiquidPars(16);
    FluidInit(16, &pars);
    FluidPair pair{};
    EXPECT_EQ(FluidUpdateNeighbours(nullptr, 0, &pair, 1, &pars), 0);
    FluidStepBeforeCollisions(nullptr, 0, &pars, nullptr, 0, 0.075f);
    FluidStepAfterCollisions(nullptr, 0, &pars, 0.075f, 0.0f);
    EXPECT_EQ(FluidFullStep2Iterations(nullptr, 0, &pair, 1, &pars, 0.15f, 0.0f), 0);
}

// The squared distance is compared strictly with h^2.
TEST(SolverEdgeCases, NeighbourDistanceIsStrictlyBelowH) {
    struct Case {
        float gap;
        int32_t pairs;
    } cases[] = {{2.0f, 0}, {1.9999f, 1}, {2.0001f, 0}, {0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        FluidSimulationPars pars = LiquidPars(2, 2.0f);
        FluidParticle particles[2] = {MakeParticle(0, 10, 3), MakeParticle(1, 10 + c.gap, 3)};
        FluidPair pairs[1];
        FluidInit(2, &pars);
        EXPECT_EQ(FluidUpdateNeighbours(particles, 2, pairs, 1, &pars), c.pairs);
        EXPECT_EQ(particles[0].neighboursCount, c.pairs);
        EXPECT_EQ(particles[1].neighboursCount, c.pairs);
    }
}

TEST(SolverEdgeCases, PairRecordsUnitVectorAndQ) {
    FluidSimulationPars pars = LiquidPars(2, 10.0f);
    FluidParticle particles[2] = {MakeParticle(0, 3, 4), MakeParticle(1, 0, 0)};
    FluidPair pair{};
    pair.cachedValues.Q = 42.0f;
    FluidInit(2, &pars);
    ASSERT_EQ(FluidUpdateNeighbours(particles, 2, &pair, 1, &pars), 1);
    // Slot 1 is nearer the reference point, so it comes first.
    EXPECT_EQ(pair.i1, 1);
    EXPECT_EQ(pair.i2, 0);
    EXPECT_NEAR(pair.cachedValues.rNx, 0.6f, 2e-3f);
    EXPECT_NEAR(pair.cachedValues.rNy, 0.8f, 2e-3f);
    EXPECT_NEAR(pair.cachedValues.q, 0.5f, 1e-3f);
    EXPECT_EQ(pair.cachedValues.Q, 42.0f);
}

// A centre surrounded by more than 201 particles keeps exactly 201; the pairs it would have formed are
// missing from the pair array and from both lists.
TEST(SolverEdgeCases, FullListTakesNoMoreNeighbours) {
    const int32_t ring = 230;
    std::vector<FluidParticle> particles{MakeParticle(0, 0, 0)};
    for (int32_t i = 0; i < ring; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / ring;
        particles.push_back(MakeParticle(i + 1, 5.0f * std::cos(a), 5.0f * std::sin(a)));
    }
    const int32_t n = ring + 1;
    FluidSimulationPars pars = LiquidPars(n, 5.5f);
    std::vector<FluidPair> pairs(static_cast<size_t>(ManagerPairCapacity(n)));
    FluidInit(n, &pars);
    const int32_t count = FluidUpdateNeighbours(particles.data(), n, pairs.data(), ManagerPairCapacity(n), &pars);
    EXPECT_EQ(particles[0].neighboursCount, 201);
    int32_t withCentre = 0;
    for (int32_t p = 0; p < count; ++p) withCentre += pairs[p].i1 == 0 || pairs[p].i2 == 0;
    EXPECT_EQ(withCentre, 201);
}

struct Approach {
    float viscocityA, viscocityB, maxDisplacement;
    bool changed;
};

// Two particles closing at 10 units/s along x, half a radius apart.
TEST(SolverEdgeCases, ViscosityZeroOrOverLimitGivesNoImpulse) {
    const Approach cases[] = {
        {0.0f, 0.0f, 1e9f, false}, // no viscosity at all
        {1.0f, 1.0f, 1.0f, false}, // impulse 0.5 * 0.1 * 0.5 * (10 + 100) = 2.75 > 1: skipped, not clamped
        {1.0f, 1.0f, -1.0f, true}, // limit = the impulse itself: applied
        {1.0f, 0.0f, 1e9f, true},
    };
    for (const Approach& c : cases) {
        SCOPED_TRACE(c.maxDisplacement);
        FluidSimulationPars pars = LiquidPars(2, 4.0f);
        pars.viscocityA = c.viscocityA;
        pars.viscocityB = c.viscocityB;
        const float expected = 0.5f * 0.1f * 0.5f * (c.viscocityA * 10 + c.viscocityB * 100);
        pars.maxDisplacement = c.maxDisplacement < 0 ? expected : c.maxDisplacement;
        FluidParticle particles[2] = {MakeParticle(0, 0, 0, 5, 0), MakeParticle(1, 2, 0, -5, 0)};
        FluidPair pair{};
        pair.i1 = 0;
        pair.i2 = 1;
        pair.cachedValues = fgCachedValues{1.0f, 0.0f, 0.5f, 0.0f};
        Viscosity viscosity;
        viscosity.Reserve(2);
        ViscosityBySlot(viscosity, particles, 2, &pair, 1, pars, 0.1f);
        EXPECT_EQ(particles[0].velocity.x, c.changed ? 5 - expected : 5.0f);
        EXPECT_EQ(particles[1].velocity.x, c.changed ? -5 + expected : -5.0f);
    }
}

TEST(SolverEdgeCases, FrozenParticleIsParkedByItsSlot) {
    FluidParticle particles[4];
    for (int32_t i = 0; i < 4; ++i) particles[i] = MakeParticle(i, 1, 2, 3, 4);
    particles[3].freezed = 1;
    particles[3].force = FluidVec2{7, 8};
    particles[3].prevPos = FluidVec2{-9, -9};
    JobPool jobs;
    FluidSolver::ParkFrozen(particles, 4, jobs);
    EXPECT_EQ(particles[3].pos.x, 103000.0f);
    EXPECT_EQ(particles[3].pos.y, 103000.0f);
    EXPECT_EQ(particles[3].prevPos.x, 103000.0f);
    EXPECT_EQ(particles[3].velocity.x, 0.0f);
    EXPECT_EQ(particles[3].velocity.y, 0.0f);
    EXPECT_EQ(particles[3].force.x, 0.0f);
    EXPECT_EQ(particles[3].force.y, 0.0f);
    EXPECT_EQ(particles[2].pos.x, 1.0f); // live ones are left alone
}

TEST(SolverEdgeCases, SpeedLimitScalesOnlyAboveTheLimit) {
    struct Case {
        float vx, vy, force, wantX, wantY;
    } cases[] = {{3, 4, 0, 3, 4}, {6, 8, 0, 3, 4}, {3, 0, 10, 3, 1}};
    for (const Case& c : cases) {
        FluidSimulationPars pars = LiquidPars(1);
        pars.gravity = FluidVec2{0, 0};
        pars.velocityLimit = 5.0f;
        FluidParticle p = MakeParticle(0, 0, 0, c.vx, c.vy);
        p.force = FluidVec2{0, c.force};
        JobPool jobs;
        FluidSolver::Accelerate(&p, 1, pars, 0.1f, jobs);
        EXPECT_FLOAT_EQ(p.velocity.x, c.wantX);
        EXPECT_FLOAT_EQ(p.velocity.y, c.wantY);
        EXPECT_EQ(p.force.y, 0.0f); // applied once
    }
}

// After the search, one neighbour is moved beyond h: relaxation drops it from the other's list and it
// exerts no pressure; a neighbour still within h pushes.
TEST(SolverEdgeCases, NeighbourBeyondHIsDroppedAndExertsNothing) {
    FluidSimulationPars pars = LiquidPars(3, 4.0f);
    pars.restDensity = 0.0f;
    FluidParticle particles[3] = {MakeParticle(0, 0, 0), MakeParticle(1, 1, 0), MakeParticle(2, 0, 100)};
    NeighbourIndex index;
    index.Init(3, pars.h);
    FluidPair pairs[3];
    ASSERT_EQ(index.Search(particles, 3, pairs, 3, pars.h), 1);
    particles[1].pos.x = 4.0f; // exactly h: q = 1 is out
    RankedParticles ranked;
    ranked.Reserve(3);
    JobPool jobs;
    FluidSolver::Relax(particles, 3, index, ranked, pars, 0.1f, StripRegions{}, jobs);
    EXPECT_EQ(index.Count(0), 0);
    EXPECT_EQ(index.Count(1), 0); // each side drops it on its own turn
    EXPECT_EQ(particles[0].pos.x, 0.0f);
    EXPECT_EQ(particles[1].pos.x, 4.0f);

    FluidParticle close[2] = {MakeParticle(0, 0, 0), MakeParticle(1, 1, 0)};
    index.Search(close, 2, pairs, 3, pars.h);
    FluidSolver::Relax(close, 2, index, ranked, pars, 0.1f, StripRegions{}, jobs);
    EXPECT_LT(close[0].pos.x, 0.0f);
    EXPECT_GT(close[1].pos.x, 1.0f);
}

TEST(SolverEdgeCases, SpringsRestoreTheirLength) {
    struct Case {
        float gap, restLen;
        int sign; // +1: ends move apart
    } cases[] = {{1.0f, 3.0f, +1}, {5.0f, 3.0f, -1}, {0.0f, 0.0f, 0}};
    for (const Case& c : cases) {
        FluidSimulationPars pars = LiquidPars(2);
        FluidParticle particles[2] = {MakeParticle(0, 0, 0), MakeParticle(1, c.gap, 0)};
        const FluidSpring spring{c.restLen, 0, 1};
        FluidSolver::ApplySprings(particles, &spring, 1, pars, 0.5f);
        const float gap = particles[1].pos.x - particles[0].pos.x;
        EXPECT_TRUE(std::isfinite(gap));
        if (c.sign > 0) {
            EXPECT_GT(gap, c.gap);
        } else if (c.sign < 0) {
            EXPECT_LT(gap, c.gap);
        } else {
            EXPECT_EQ(gap, 0.0f);
        }
    }
}

// A lone particle in a full step falls like the two half steps say, and a frozen one is parked first.
TEST(SolverEdgeCases, FullStepRunsTwoHalfSteps) {
    FluidSimulationPars pars = LiquidPars(2);
    pars.gravity = FluidVec2{0, -10};
    FluidParticle particles[2] = {MakeParticle(0, 0, 0), MakeParticle(1, 50, 50)};
    particles[1].freezed = 1;
    FluidPair pairs[3];
    FluidInit(2, &pars);
    EXPECT_EQ(FluidFullStep2Iterations(particles, 2, pairs, 3, &pars, 0.2f, 0.0f), 0);
    // v: -1 then -2; y: -0.1 then -0.3.
    EXPECT_FLOAT_EQ(particles[0].velocity.y, -2.0f);
    EXPECT_FLOAT_EQ(particles[0].pos.y, -0.3f);
    EXPECT_EQ(particles[1].pos.x, 101000.0f);
}

} // namespace

/*
 * Checks the particle simulation without drawing anything: counts, positions and colours are read
 * straight from the effect after a chosen number of frames. The tests start from the burst that
 * MakeBurst builds and change its fields before calling Play or Emit. Frames run at 60 to the
 * second, so frame counts stand for times, and reseeding Random makes separate runs comparable.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include "../EngineTest.h"
#include "platform/render/ParticleEffect.h"
#include "platform/runtime/Random.h"
#include "platform/scene/GameObject.h"

using ParticleEffectTest = EngineTest;

namespace {
// The effect comes back set up but not started, so a caller can still change fields before Play.
// The two colours are pure red and pure blue, which makes a wrongly mixed colour easy to detect.
ParticleEffect* MakeBurst() {
    auto* e = GameObject::Create("burst")->AddComponent<ParticleEffect>();
    e->burstCount = 20;
    e->lifetime = {0.5f, 1.0f};
    e->startSpeed = {1, 3};
    e->gravity = 10;
    e->colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    e->transform()->SetPosition({5, 5, 0});
    return e;
}
} // namespace

TEST_F(ParticleEffectTest, SameSeedSameParticles) {
    std::vector<ParticleEffect::Particle> runs[2];
    for (auto& run : runs) {
        Random::InitState(42);
        auto* e = MakeBurst();
        e->Play();
        Frames(10);
        // Copied out now, because the effect that holds the particles is destroyed right after.
        run = e->particles();
        GameObject::Destroy(e->gameObject());
        Frames(1);
    }
    ASSERT_EQ(runs[0].size(), 20u);
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (size_t i = 0; i < runs[0].size(); ++i) {
        EXPECT_EQ(runs[0][i].position, runs[1][i].position);
        EXPECT_EQ(runs[0][i].color, runs[1][i].color);
    }
}

TEST_F(ParticleEffectTest, BurstFallsFadesAndEnds) {
    auto* e = MakeBurst();
    e->startSpeed = {0, 0};
    e->Play();
    EXPECT_TRUE(e->isPlaying());
    EXPECT_EQ(e->particleCount(), 20);
    Frames(15);  // a quarter second: every particle still alive, pulled down by gravity
    EXPECT_EQ(e->particleCount(), 20);
    for (auto& p : e->particles()) {
        EXPECT_LT(p.position.y, 5);
        EXPECT_TRUE(p.color == ColorF(1, 0, 0, 1) || p.color == ColorF(0, 0, 1, 1));
    }
    // 15 + 50 = 65 frames, about 1.08 s against a lifetime of at most 1 s.
    Frames(50);  // past the longest lifetime
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isPlaying());
}

TEST_F(ParticleEffectTest, StopEndsEmissionAndClearRemovesParticles) {
    auto* e = MakeBurst();
    e->burstCount = 0;
    e->rateOverTime = 60;  // one a frame
    e->loop = true;
    e->lifetime = {10, 10};
    e->Play();
    Frames(30);
    EXPECT_NEAR(e->particleCount(), 30, 1);
    e->Stop();
    EXPECT_FALSE(e->isPlaying());
    int n = e->particleCount();
    Frames(10);
    EXPECT_EQ(e->particleCount(), n);  // the living ones stay
    e->Stop(true);
    EXPECT_EQ(e->particleCount(), 0);
    e->maxParticles = 3;
    e->Emit(10);
    EXPECT_EQ(e->particleCount(), 3);
}

TEST_F(ParticleEffectTest, ARectangularShapeSpreadsTheStartsOverItsWholeWidth) {
    auto* e = MakeBurst();
    e->burstCount = 400;
    e->maxParticles = 400;
    e->shapeSize = {600, 20};
    e->shapeRadius = 50;  // the rectangle wins over the disc
    // No frame runs after this, so the positions read below are the starting ones, before speed or
    // gravity moves them.
    e->Emit(e->burstCount);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : e->particles()) {
        EXPECT_LE(std::fabs(p.position.x - 5), 300.0f);
        EXPECT_LE(std::fabs(p.position.y - 5), 10.0f);
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    // A disc of radius 50 could span 100 units at most.
    EXPECT_GT(maxX - minX, 500.0f) << "across the top of the screen, not a disc's worth";
}

TEST_F(ParticleEffectTest, EffectsDrawFromTheirOwnStreamAndLeaveTheSimulationsAlone) {
    Random::InitState(7);
    const float undisturbed = Random::Simulation().Range(0.0f, 1.0f);
    // The same seed again: had the effect drawn from the simulation's stream, the next value would
    // differ.
    Random::InitState(7);
    auto* e = MakeBurst();
    e->Play();
    Frames(5);
    EXPECT_EQ(Random::Simulation().Range(0.0f, 1.0f), undisturbed);
}

// Same input, same bytes out: the liquid must replay identically (replays, level validation, tests).

#include "TestClouds.h"

#include "native/FluidPlugin.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A block of liquid dropped in a 120 x 200 box; walls by clamping so only the solver is exercised.
struct Box {
    std::vector<FluidParticle> particles;
    std::vector<FluidPair> pairs;
    std::vector<FluidSpring> springs;
    FluidSimulationPars pars;
};

Box MakeBox(int32_t n, int32_t pairLength) {
    Box box{RandomCloud(11, n, 0, 0, 60, 80), std::vector<FluidPair>(static_cast<size_t>(pairLength)), {}, LiquidPars(n)};
    // A few springs, as the remembered shape would leave them.
    for (uint16_t i = 0; i + 1 < 40; i += 2) box.springs.push_back(FluidSpring{3.0f, i, static_cast<uint16_t>(i + 1)});
    return box;
}

void ClampToBox(Box& box) {
    for (FluidParticle& p : box.particles) {
        p.pos.x = std::clamp(p.pos.x, 0.0f, 120.0f);
        p.pos.y = std::clamp(p.pos.y, 0.0f, 200.0f);
    }
}

// One game frame the way the fluid manager drives it: two half steps, each with its own search.
void ManagerFrame(Box& box, float fluidStep) {
    const int32_t n = static_cast<int32_t>(box.particles.size());
    for (int half = 0; half < 2; ++half) {
        FluidUpdateNeighbours(box.particles.data(), n, box.pairs.data(), static_cast<int32_t>(box.pairs.size()), &box.pars);
        FluidStepBeforeCollisions(box.particles.data(), n, &box.pars, box.springs.data(),
                                  static_cast<int32_t>(box.springs.size()), 0.5f * fluidStep);
        ClampToBox(box);
        FluidStepAfterCollisions(box.particles.data(), n, &box.pars, 0.5f * fluidStep, 0.0f);
    }
}

std::vector<uint64_t> RunManagerFrames(int32_t n, int32_t pairLength, int frames) {
    Box box = MakeBox(n, pairLength);
    box.particles[5].freezed = 1;
    FluidInit(n, &box.pars);
    std::vector<uint64_t> hashes;
    for (int f = 0; f < frames; ++f) {
        ManagerFrame(box, 0.15f);
        hashes.push_back(HashRecords(box.particles.data(), box.particles.size()));
    }
    return hashes;
}

TEST(Determinism, ManagerFramesReplayIdentically) {
    const int32_t n = 700;
    const auto first = RunManagerFrames(n, ManagerPairCapacity(n), 60);
    EXPECT_EQ(first, RunManagerFrames(n, ManagerPairCapacity(n), 60));
    EXPECT_NE(first.front(), first.back()); // the liquid did move
}

// The manager allocates ceil(201 capacity / 2) pairs instead of capacity (capacity + 1) / 2; every frame
// must come out the same as with the full length.
TEST(Determinism, ShortPairArrayGivesTheSameFrames) {
    const int32_t n = 700;
    EXPECT_EQ(RunManagerFrames(n, n * (n + 1) / 2, 40), RunManagerFrames(n, ManagerPairCapacity(n), 40));
}

TEST(Determinism, FullStepReplaysIdentically) {
    auto run = [] {
        Box box = MakeBox(500, ManagerPairCapacity(500));
        FluidInit(500, &box.pars);
        uint64_t hash = 0;
        for (int f = 0; f < 40; ++f) {
            FluidFullStep2Iterations(box.particles.data(), 500, box.pairs.data(), static_cast<int32_t>(box.pairs.size()),
                                     &box.pars, 0.15f, 0.0f);
            ClampToBox(box);
            hash ^= HashRecords(box.particles.data(), box.particles.size()) + static_cast<uint64_t>(f);
        }
        return hash;
    };
    EXPECT_EQ(run(), run());
}

} // namespace

namespace {

// The bytes of 60 manager frames, recorded once: any change in rounding, pass order or pair order shows
// here, across build types and compilers as well as across runs. Re-record only for an intended change.
TEST(Determinism, MatchesRecordedFrames) {
    const auto hashes = RunManagerFrames(700, ManagerPairCapacity(700), 60);
    EXPECT_EQ(hashes.back(), 0xfbad0e6c949e859cull) << std::hex << hashes.back();
}

// The pool shares the passes out in ways that must not change one bit: the recorded frames come out the
// same at every thread count, frame after frame.
TEST(Determinism, EveryThreadCountMatchesTheRecordedFrames) {
    FluidSetThreadCount(1);
    const auto single = RunManagerFrames(700, ManagerPairCapacity(700), 60);
    for (int32_t threads : {2, 4, 8}) {
        ASSERT_EQ(FluidSetThreadCount(threads), threads);
        EXPECT_EQ(RunManagerFrames(700, ManagerPairCapacity(700), 60), single) << threads << " threads";
    }
    FluidSetThreadCount(1);
    EXPECT_EQ(single.back(), 0xfbad0e6c949e859cull) << std::hex << single.back();
}

} // namespace

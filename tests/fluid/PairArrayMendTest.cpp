// The manager's shorter pair array (at most ⌈201·capacity/2⌉ entries) must change nothing: a dense
// cloud, where every particle has more candidates than the 201 the search accepts, evolves bit for bit
// as it does with the full capacity·(capacity+1)/2 array.

#include <gtest/gtest.h>
#include <random>
#include <vector>
#include "../native/TestClouds.h"
#include "fluid/Fluid.h"
#include "fluid/FluidPlugin.h"

namespace {
struct Cloud {
    std::vector<FluidParticle> particles;
    std::vector<FluidPair> pairs;
    std::vector<int32_t> pairCounts;
};

Cloud Simulate(int count, size_t pairLength, int halfSteps) {
    FluidSimulationPars pars = GameLiquidPars(count);
    Cloud run;
    run.particles.resize(count);
    run.pairs.resize(pairLength);
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-3.0f, 3.0f);  // all within h of each other
    for (int i = 0; i < count; ++i) {
        const float x = u(rng);
        const float y = u(rng);
        run.particles[i] = MakeParticle(i, x, y);
    }
    FluidPlugin::FluidInit(count, &pars);
    for (int s = 0; s < halfSteps; ++s) {
        run.pairCounts.push_back(FluidPlugin::FluidUpdateNeighbours(run.particles.data(), count, run.pairs.data(),
                                                                    static_cast<int32_t>(pairLength), &pars));
        FluidPlugin::FluidStepBeforeCollisions(run.particles.data(), count, &pars, nullptr, 0, 0.075f);
        FluidPlugin::FluidStepAfterCollisions(run.particles.data(), count, &pars, 0.075f, 0);
    }
    return run;
}
} // namespace

TEST(PairArrayMendTest, ShortArrayGivesTheSameLiquidAsTheFullOne) {
    const int count = 450;
    const size_t full = static_cast<size_t>(count) * (count + 1) / 2;
    const size_t mended = static_cast<size_t>(Fluid::PairArrayLength(count));
    ASSERT_LT(mended, full / 2 + count);
    const Cloud a = Simulate(count, full, 12);
    const Cloud b = Simulate(count, mended, 12);
    EXPECT_EQ(a.pairCounts, b.pairCounts);
    // The first search is saturated: the cap, not the cloud, limits the pairs.
    EXPECT_GT(a.pairCounts.front(), count * 90);
    EXPECT_EQ(std::memcmp(a.particles.data(), b.particles.data(), sizeof(FluidParticle) * count), 0);
    EXPECT_EQ(std::memcmp(a.pairs.data(), b.pairs.data(), sizeof(FluidPair) * a.pairCounts.back()), 0);
}

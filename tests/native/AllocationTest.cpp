// The solver allocates nothing per frame, with the pool on as with it off: everything is reserved by
// FluidInit, by the pool's start, or at the first search the pool shares.

#include "../platform/AllocationCounter.h"

#include "TestClouds.h"

#include "native/FluidPlugin.h"

#include <gtest/gtest.h>

namespace {

TEST(SolverAllocations, FramesAllocateNothingAtAnyThreadCount) {
    for (int32_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const int32_t n = 3000;
        std::vector<FluidParticle> particles = RandomCloud(21, n, 0, 0, 200, 150);
        std::vector<FluidPair> pairs(static_cast<size_t>(ManagerPairCapacity(n)));
        FluidSimulationPars pars = GameLiquidPars(n);
        FluidSetThreadCount(threads);
        FluidInit(n, &pars);
        auto frame = [&] {
            FluidFullStep2Iterations(particles.data(), n, pairs.data(), static_cast<int32_t>(pairs.size()), &pars,
                                     0.15f, 0.0f);
            for (int half = 0; half < 2; ++half) {
                FluidUpdateNeighbours(particles.data(), n, pairs.data(), static_cast<int32_t>(pairs.size()), &pars);
                FluidStepBeforeCollisions(particles.data(), n, &pars, nullptr, 0, 0.075f);
                FluidStepAfterCollisions(particles.data(), n, &pars, 0.075f, 0.0f);
            }
        };
        frame(); // the first shared search takes its room
        AllocationWindow window;
        for (int f = 0; f < 5; ++f) frame();
        EXPECT_EQ(window.count(), 0);
    }
    FluidSetThreadCount(1);
}

} // namespace

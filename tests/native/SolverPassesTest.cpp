// The module's viscosity and relaxation passes against their plain one-entry-at-a-time oracles: the
// faster forms may reorder independent work but must give the same bits.

#include "PlainSolver.h"
#include "TestClouds.h"

#include "native/FluidSolver.h"
#include "native/NeighbourIndex.h"
#include "native/Viscosity.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>

namespace {

bool SameBytes(const std::vector<FluidParticle>& a, const std::vector<FluidParticle>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(FluidParticle)) == 0;
}

struct Searched {
    std::vector<FluidParticle> particles;
    std::vector<FluidPair> pairs;
};

Searched SearchedCloud(uint32_t seed, int32_t n, float side, NeighbourIndex& index) {
    Searched s{RandomCloud(seed, n, 0, 0, side, side), std::vector<FluidPair>(static_cast<size_t>(ManagerPairCapacity(n)))};
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> fast(-40.0f, 40.0f);
    for (FluidParticle& p : s.particles) p.velocity = FluidVec2{fast(rng), fast(rng)};
    index.Init(n, 8.0f);
    s.pairs.resize(static_cast<size_t>(index.Search(s.particles.data(), n, s.pairs.data(), static_cast<int32_t>(s.pairs.size()), 8.0f)));
    return s;
}

TEST(SolverPasses, ViscosityMatchesPlainOracle) {
    NeighbourIndex index;
    Viscosity viscosity;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        const int32_t n = 300 + 50 * static_cast<int32_t>(seed);
        Searched s = SearchedCloud(seed, n, 20.0f + 5.0f * seed, index);
        FluidSimulationPars pars = LiquidPars(n);
        pars.maxDisplacement = seed % 3 == 0 ? 0.5f : 20.0f; // some pairs skipped
        std::vector<FluidParticle> expected = s.particles;
        PlainViscosity(expected.data(), s.pairs.data(), static_cast<int32_t>(s.pairs.size()), pars, 0.075f);
        viscosity.Reserve(n);
        // As the module runs it: velocities by rank, the pairs by rank as the search numbered them.
        RankedParticles ranked;
        ranked.Reserve(n);
        JobPool jobs;
        FluidVec2* velocities = ranked.GatherVelocities(s.particles.data(), n, index.RankOfSlot(), jobs);
        viscosity.Apply(velocities, index.PairRanks(), s.pairs.data(), static_cast<int32_t>(s.pairs.size()), pars,
                        0.075f);
        ranked.ScatterVelocities(s.particles.data(), n, index.RankOfSlot(), jobs);
        EXPECT_TRUE(SameBytes(s.particles, expected));
    }
}

// Regions of the liquid side by side, in clouds wide enough to split and in slots numbered row by row.
TEST(SolverPasses, ViscosityByRegionsMatchesPlainOracle) {
    NeighbourIndex index;
    Viscosity viscosity;
    for (int32_t threads : {1, 2, 4, 8}) {
        JobPool jobs;
        jobs.SetThreads(threads);
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", threads " << threads);
            const int32_t n = 1500 + 300 * static_cast<int32_t>(seed);
            Searched s = SearchedCloud(seed, n, 40.0f + 10.0f * seed, index);
            if (seed % 2 == 0) // rows: each run shares particles with the runs around it
                for (int32_t i = 0; i < n; ++i)
                    s.particles[static_cast<size_t>(i)].pos = FluidVec2{2.5f * static_cast<float>(i % 90), 2.5f * static_cast<float>(i / 90)};
            index.Init(n, 8.0f);
            s.pairs.assign(static_cast<size_t>(ManagerPairCapacity(n)), FluidPair{});
            s.pairs.resize(static_cast<size_t>(
                index.Search(s.particles.data(), n, s.pairs.data(), static_cast<int32_t>(s.pairs.size()), 8.0f)));
            // Fewer regions than threads too, as the pass may be split when that runs faster, and more
            // (one thread alone takes every region in turn).
            const StripRegions regions = index.Split(threads == 1 ? 4 : seed % 3 == 1 ? 2 : threads);
            ASSERT_GE(regions.count, 2);
            FluidSimulationPars pars = LiquidPars(n);
            pars.maxDisplacement = seed % 3 == 0 ? 0.5f : 20.0f;
            std::vector<FluidParticle> expected = s.particles;
            PlainViscosity(expected.data(), s.pairs.data(), static_cast<int32_t>(s.pairs.size()), pars, 0.075f);
            viscosity.Reserve(n);
            RankedParticles ranked;
            ranked.Reserve(n);
            FluidVec2* velocities = ranked.GatherVelocities(s.particles.data(), n, index.RankOfSlot(), jobs);
            viscosity.ApplyByRegions(velocities, index.PairRanks(), s.pairs.data(), static_cast<int32_t>(s.pairs.size()),
                                     pars, 0.075f, regions, jobs);
            ranked.ScatterVelocities(s.particles.data(), n, index.RankOfSlot(), jobs);
            EXPECT_TRUE(SameBytes(s.particles, expected));
        }
    }
}

// Any pair list: repeated slots, a particle paired with itself, runs that share particles.
TEST(SolverPasses, ViscosityMatchesPlainOracleOnArbitraryPairs) {
    Viscosity viscosity;
    viscosity.Reserve(40);
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> slot(0, 39), runLength(1, 6);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), q(0.0f, 1.0f);
    for (int round = 0; round < 200; ++round) {
        std::vector<FluidParticle> particles = RandomCloud(static_cast<uint32_t>(round), 40, 0, 0, 10, 10);
        for (FluidParticle& p : particles) p.velocity = FluidVec2{20 * unit(rng), 20 * unit(rng)};
        std::vector<FluidPair> pairs;
        while (pairs.size() < 120) {
            const uint16_t first = static_cast<uint16_t>(slot(rng));
            for (int k = runLength(rng); k > 0; --k) {
                FluidPair p{};
                p.i1 = first;
                p.i2 = static_cast<uint16_t>(slot(rng));
                p.cachedValues = fgCachedValues{unit(rng), unit(rng), q(rng), 0};
                pairs.push_back(p);
            }
        }
        FluidSimulationPars pars = LiquidPars(40);
        pars.maxDisplacement = 3.0f;
        std::vector<FluidParticle> expected = particles;
        PlainViscosity(expected.data(), pairs.data(), static_cast<int32_t>(pairs.size()), pars, 0.1f);
        ViscosityBySlot(viscosity, particles.data(), 40, pairs.data(), static_cast<int32_t>(pairs.size()), pars, 0.1f);
        ASSERT_TRUE(SameBytes(particles, expected)) << "round " << round;
    }
}

std::vector<uint16_t> ListSlots(NeighbourIndex& index, int32_t slot) {
    std::vector<uint16_t> slots;
    for (int32_t e = 0; e < index.Count(slot); ++e) slots.push_back(index.SlotOfRank(index.RankList(slot)[e]));
    return slots;
}

// Relaxes the searched particles both ways, `rounds` times over the same lists (as the full step's two
// half steps do): same bytes, and the lists pruned the same, whatever the number of threads.
void ExpectRelaxationMatchesOracle(NeighbourIndex& index, std::vector<FluidParticle>& particles, int rounds = 1,
                                   int32_t threads = 1, int32_t regions = 0) {
    JobPool jobs;
    jobs.SetThreads(threads);
    const int32_t n = static_cast<int32_t>(particles.size());
    std::vector<std::vector<uint16_t>> lists;
    for (int32_t i = 0; i < n; ++i) lists.push_back(ListSlots(index, i));
    FluidSimulationPars pars = LiquidPars(n);
    RankedParticles ranked;
    ranked.Reserve(n);
    std::vector<FluidParticle> expected = particles;
    for (int round = 0; round < rounds; ++round) {
        PlainRelax(expected.data(), n, lists, index.InvH(), pars, 0.075f);
        FluidSolver::Relax(particles.data(), n, index, ranked, pars, 0.075f, index.Split(regions > 0 ? regions : threads),
                           jobs);
        ASSERT_TRUE(SameBytes(particles, expected)) << "round " << round;
        for (int32_t i = 0; i < n; ++i) ASSERT_EQ(ListSlots(index, i), lists[static_cast<size_t>(i)]);
    }
}

// Positions jittered after the search so some neighbours leave h and are dropped on the way. With
// several threads the wide clouds are relaxed by regions side by side.
TEST(SolverPasses, RelaxationMatchesPlainOracle) {
    NeighbourIndex index;
    for (int32_t threads : {1, 2, 3, 8}) {
        for (uint32_t seed = 1; seed <= 30; ++seed) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", threads " << threads);
            const int32_t n = 400 + 40 * static_cast<int32_t>(seed);
            Searched s = SearchedCloud(seed, n, seed % 4 == 0 ? 12.0f : 60.0f, index); // some crowds reach 201
            std::mt19937 rng(seed);
            std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
            for (FluidParticle& p : s.particles) p.pos = FluidVec2{p.pos.x + jitter(rng), p.pos.y + jitter(rng)};
            ExpectRelaxationMatchesOracle(index, s.particles, seed % 2 == 0 ? 2 : 1, threads);
        }
    }
}

// Large liquids take the path that fetches lists and neighbours ahead of the visits.
TEST(SolverPasses, LargeRelaxationMatchesPlainOracle) {
    for (int32_t threads : {1, 4}) {
        SCOPED_TRACE(threads);
        NeighbourIndex index;
        Searched s = SearchedCloud(77, 13000, 360.0f, index);
        std::mt19937 rng(77);
        std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
        for (FluidParticle& p : s.particles) p.pos = FluidVec2{p.pos.x + jitter(rng), p.pos.y + jitter(rng)};
        ExpectRelaxationMatchesOracle(index, s.particles, 2, threads);
    }
}

// Slots in rows, as a poured or settled liquid numbers them: each particle's update depends on the one
// before it, so the regions mostly wait on each other at their edges; the order must still hold, also
// with fewer regions than the pool has threads and with more.
TEST(SolverPasses, RelaxationInRowOrderMatchesPlainOracle) {
    struct Case {
        int32_t threads, regions;
    };
    // One thread alone goes from region to region whenever the next update must wait.
    for (const Case c : {Case{2, 2}, Case{4, 4}, Case{8, 8}, Case{4, 2}, Case{4, 3}, Case{1, 4}, Case{2, 8}}) {
        const int32_t threads = c.threads;
        SCOPED_TRACE(testing::Message() << "threads " << threads << ", regions " << c.regions);
        NeighbourIndex index;
        const int32_t n = 6000, columns = 100;
        std::vector<FluidParticle> particles;
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
        for (int32_t i = 0; i < n; ++i)
            particles.push_back(MakeParticle(i, 2.5f * static_cast<float>(i % columns) + jitter(rng),
                                             2.5f * static_cast<float>(i / columns) + jitter(rng)));
        index.Init(n, 8.0f);
        std::vector<FluidPair> pairs(static_cast<size_t>(ManagerPairCapacity(n)));
        index.Search(particles.data(), n, pairs.data(), static_cast<int32_t>(pairs.size()), 8.0f);
        ASSERT_GE(index.Split(c.regions).count, 2); // the cloud spans enough strips to be split
        ExpectRelaxationMatchesOracle(index, particles, 2, threads, c.regions);
    }
}

// A liquid along x wider than the ring of strip buckets leaves no bucket empty: the first and last
// regions meet across the wrap (and far-apart strips share buckets), so their seam keeps its order too.
TEST(SolverPasses, RelaxationAroundTheWholeRingMatchesPlainOracle) {
    NeighbourIndex index;
    const int32_t n = 5400;
    std::vector<FluidParticle> particles;
    std::mt19937 rng(8);
    std::uniform_real_distribution<float> jitter(-0.4f, 0.4f);
    for (int32_t i = 0; i < n; ++i)
        particles.push_back(MakeParticle(i, 2.5f * static_cast<float>(i), jitter(rng)));
    index.Init(n, 8.0f);
    std::vector<FluidPair> pairs(static_cast<size_t>(ManagerPairCapacity(n)));
    index.Search(particles.data(), n, pairs.data(), static_cast<int32_t>(pairs.size()), 8.0f);
    const StripRegions regions = index.Split(4);
    ASSERT_EQ(regions.count, 4);
    ASSERT_GT(regions.lowerEdgeEnd[0], regions.first[0]); // the ring is closed: region 0 has a lower seam
    ExpectRelaxationMatchesOracle(index, particles, 2, 4);
}

} // namespace

namespace {

// A neighbour gone to NaN keeps its place in the lists but exerts nothing, one gone to infinity is dropped;
// the lists holding either take the entry-by-entry route, the others the four-at-a-time one.
TEST(SolverPasses, RelaxationMatchesPlainOracleWithNonFiniteNeighbours) {
    NeighbourIndex index;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const FluidVec2 broken[] = {{nan, 3.0f}, {inf, 0.0f}, {-inf, inf}, {nan, nan}};
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        const int32_t n = 600;
        Searched s = SearchedCloud(seed, n, 40.0f, index);
        s.particles[static_cast<size_t>(seed * 37)].pos = broken[seed % 4];
        s.particles[static_cast<size_t>(seed * 53 + 1)].pos = broken[(seed + 1) % 4];
        ExpectRelaxationMatchesOracle(index, s.particles);
    }
}

} // namespace

namespace {

// A search over fewer particles than the last one: the slots it did not see have no neighbours left over
// from the earlier search, and relaxing them all still matches the oracle with empty lists for them.
TEST(SolverPasses, SlotsOutsideTheLastSearchHaveNoList) {
    NeighbourIndex index;
    Searched s = SearchedCloud(5, 600, 40.0f, index);
    const int32_t seen = 300;
    std::vector<FluidPair> pairs(static_cast<size_t>(ManagerPairCapacity(600)));
    index.Search(s.particles.data(), seen, pairs.data(), static_cast<int32_t>(pairs.size()), 8.0f);
    for (int32_t i = seen; i < 600; ++i) ASSERT_EQ(index.Count(i), 0) << "slot " << i;
    for (int32_t r = 0; r < 600; ++r) ASSERT_EQ(index.RankOfSlot()[index.SlotOfRank(r)], r);
    ExpectRelaxationMatchesOracle(index, s.particles);
}

} // namespace

// The module's strip-accelerated search must give exactly the plain sweep's pairs, order and lists.

#include "PlainSweep.h"
#include "TestClouds.h"

#include "native/FluidMath.h"
#include "native/NeighbourIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

struct Cloud {
    std::string name;
    std::vector<FluidParticle> particles;
    float h;
    int32_t capacity; // given to Init; at least particles.size()
    int32_t maxPairs; // -1: the manager's length
};

struct Found {
    int32_t pairCount;
    std::vector<FluidPair> pairs;
    std::vector<std::vector<uint16_t>> lists;
    std::vector<int32_t> counts;
};

Found RunModule(std::vector<FluidParticle> particles, float h, int32_t capacity, int32_t maxPairs,
                int32_t threads = 1) {
    static NeighbourIndex index; // large; reused like the module's own
    JobPool jobs;
    jobs.SetThreads(threads);
    index.Init(capacity, h);
    std::vector<FluidPair> pairs(static_cast<size_t>(std::max(maxPairs, 1)));
    std::memset(pairs.data(), 0xAB, pairs.size() * sizeof(FluidPair)); // Q must stay as it was
    Found found;
    const int32_t n = static_cast<int32_t>(particles.size());
    found.pairCount = index.Search(particles.data(), n, pairs.data(), maxPairs, h, &jobs);
    found.pairs.assign(pairs.begin(), pairs.begin() + found.pairCount);
    for (int32_t i = 0; i < n; ++i) {
        std::vector<uint16_t> slots;
        for (int32_t e = 0; e < index.Count(i); ++e) slots.push_back(index.SlotOfRank(index.RankList(i)[e]));
        found.lists.push_back(slots);
        found.counts.push_back(particles[static_cast<size_t>(i)].neighboursCount);
    }
    return found;
}

void ExpectSameAsPlainSweep(const Cloud& cloud, int32_t threads = 1) {
    SCOPED_TRACE(cloud.name + ", threads " + std::to_string(threads));
    const int32_t maxPairs = cloud.maxPairs >= 0 ? cloud.maxPairs : ManagerPairCapacity(cloud.capacity);
    const int32_t n = static_cast<int32_t>(cloud.particles.size());
    // The oracle keeps the straightforward capacity - 1 entries per list.
    const SweepResult expected = PlainSweep(cloud.particles.data(), n, cloud.h, maxPairs, cloud.capacity - 1);
    const Found found = RunModule(cloud.particles, cloud.h, cloud.capacity, maxPairs, threads);
    ASSERT_EQ(found.pairCount, static_cast<int32_t>(expected.pairs.size()));
    for (size_t p = 0; p < expected.pairs.size(); ++p) {
        FluidPair want = expected.pairs[p];
        std::memset(&want.cachedValues.Q, 0xAB, sizeof want.cachedValues.Q);
        ASSERT_EQ(std::memcmp(&want, &found.pairs[p], sizeof want), 0) << "pair " << p;
    }
    for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(found.lists[static_cast<size_t>(i)], expected.lists[static_cast<size_t>(i)]) << "list of " << i;
        ASSERT_EQ(found.counts[static_cast<size_t>(i)], static_cast<int32_t>(expected.lists[static_cast<size_t>(i)].size()));
    }
}

std::vector<FluidParticle> Lattice(int32_t side, float spacing, float x0, float y0) {
    std::vector<FluidParticle> particles;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
            particles.push_back(MakeParticle(static_cast<int32_t>(particles.size()), x0 + x * spacing, y0 + y * spacing));
    return particles;
}

std::vector<Cloud> Clouds() {
    std::vector<Cloud> clouds;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const std::string s = std::to_string(seed);
        clouds.push_back({"sparse screen " + s, RandomCloud(seed, 600, -160, -284, 320, 568), 8.0f, 600, -1});
        clouds.push_back({"dam " + s, RandomCloud(seed, 2500, -160, -284, 320, 120), 8.0f, 3000, -1});
        // Hundreds within h of each other: the 201 cap decides which pairs exist.
        clouds.push_back({"crowd " + s, RandomCloud(seed, 700, 10, 10, 18, 18), 8.0f, 700, -1});
        clouds.push_back({"crowd, short pair array " + s, RandomCloud(seed, 400, 0, 0, 12, 12), 8.0f, 400,
                          static_cast<int32_t>(500 + 97 * seed)});
        clouds.push_back({"small capacity " + s, RandomCloud(seed, 30, 0, 0, 4, 4), 8.0f, 31, -1});
        clouds.push_back({"wide " + s, RandomCloud(seed, 1500, -200000, -200000, 400000, 400000), 30000.0f, 1500, -1});
        // About 1350 strips across the cloud: distant strips share buckets.
        clouds.push_back({"tiny h " + s, RandomCloud(seed, 3000, -300, 0, 600, 6), 0.3f, 3000, -1});
    }
    // Exact distances h and equal keys (points mirrored about the diagonal share their key).
    clouds.push_back({"lattice at h", Lattice(30, 2.0f, -30, -30), 2.0f, 900, -1});
    clouds.push_back({"lattice below h", Lattice(30, 1.999f, -30, -30), 2.0f, 900, -1});
    std::vector<FluidParticle> same;
    for (int32_t i = 0; i < 300; ++i) same.push_back(MakeParticle(i, 5.0f, 7.0f));
    clouds.push_back({"coincident", same, 8.0f, 300, -1});
    std::vector<FluidParticle> parked = RandomCloud(7, 1000, -160, -284, 320, 200);
    for (int32_t i = 0; i < 1000; i += 3) {
        const float p = static_cast<float>(100000 + 1000 * i);
        parked[static_cast<size_t>(i)].pos = FluidVec2{p, p};
    }
    clouds.push_back({"with parked slots", parked, 8.0f, 1000, -1});
    return clouds;
}

TEST(NeighbourSearch, MatchesPlainSweepOnManyClouds) {
    for (const Cloud& cloud : Clouds()) ExpectSameAsPlainSweep(cloud);
}

// Shared out, the distance tests find hits with no caps and the caps are applied afterwards in sweep
// order; crowds find more hits than a range has room for and finish in that ordered pass.
TEST(NeighbourSearch, SharedSearchMatchesPlainSweep) {
    const std::vector<Cloud> clouds = Clouds();
    for (int32_t threads : {2, 4}) {
        for (size_t c = 0; c < clouds.size(); c += 3) ExpectSameAsPlainSweep(clouds[c], threads);
        for (size_t c = 2; c < clouds.size(); c += 7) ExpectSameAsPlainSweep(clouds[c], threads); // the crowds
    }
}

// Ranges that have room for every hit still leave the caps to the ordered pass: a crowd of 205 within a
// sparse liquid (few hits on average, but lists that fill up), and a pair array one too short. A large
// liquid files its particles into strips in ranges side by side.
TEST(NeighbourSearch, SharedSearchKeepsTheCapsWhenEveryHitFits) {
    std::vector<FluidParticle> crowded = RandomCloud(3, 6000, -160, -284, 320, 568);
    const std::vector<FluidParticle> crowd = RandomCloud(4, 205, 0, 0, 3, 3);
    for (const FluidParticle& p : crowd) crowded.push_back(MakeParticle(static_cast<int32_t>(crowded.size()), p.pos.x, p.pos.y));
    const std::vector<FluidParticle> sparse = RandomCloud(5, 3000, -160, -284, 320, 568);
    const SweepResult all = PlainSweep(sparse.data(), 3000, 8.0f, ManagerPairCapacity(3000), 2999);
    const Cloud clouds[] = {
        {"crowd in a sparse liquid", crowded, 8.0f, 6205, -1},
        {"every pair but one", sparse, 8.0f, 3000, static_cast<int32_t>(all.pairs.size()) - 1},
        {"every pair", sparse, 8.0f, 3000, static_cast<int32_t>(all.pairs.size())},
        // Enough particles for several ranges to file the strips side by side.
        {"wide liquid", RandomCloud(6, 20000, -160, -284, 320, 568), 8.0f, 20000, -1},
    };
    for (const Cloud& cloud : clouds)
        for (int32_t threads : {2, 4}) ExpectSameAsPlainSweep(cloud, threads);
}

// A cloud along the far reference point's iso-distance lines: `across` units thick in the sweep's
// direction, so about count * h / across particles share a key window.
std::vector<FluidParticle> AcrossTheSweep(uint32_t seed, int32_t count, float length, float across) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> along(0, length), off(0, across);
    std::vector<FluidParticle> particles;
    const float k = 0.70710678f;
    for (int32_t i = 0; i < count; ++i) {
        const float u = along(rng), v = off(rng);
        particles.push_back(MakeParticle(i, k * (u + v) - 1500, k * (v - u) + 1500));
    }
    return particles;
}

// Large liquids' ranges take their own hits and fill the lists side by side when no cap can refuse a
// hit; a list or the pair array that would fill up, or a key window too wide for a range's count of the
// hits it gives later ranges, leaves it to the ordered pass. Windows wider than a range make several
// ranges put entries into one list, each after the ones before it.
TEST(NeighbourSearch, LargeSharedSearchTakesHitsInRanges) {
    const std::vector<FluidParticle> sparse = RandomCloud(8, 17000, -160, -284, 320, 568);
    const SweepResult all = PlainSweep(sparse.data(), 17000, 8.0f, ManagerPairCapacity(17000), 16999);
    std::vector<FluidParticle> crowded = sparse;
    for (const FluidParticle& p : RandomCloud(9, 205, 0, 0, 3, 3))
        crowded.push_back(MakeParticle(static_cast<int32_t>(crowded.size()), p.pos.x, p.pos.y));
    const Cloud clouds[] = {
        {"every pair", sparse, 8.0f, 17000, static_cast<int32_t>(all.pairs.size())},
        {"every pair but one", sparse, 8.0f, 17000, static_cast<int32_t>(all.pairs.size()) - 1},
        {"crowd in a large liquid", crowded, 8.0f, 17205, -1},
        {"window wider than a range", AcrossTheSweep(10, 17000, 4000, 60), 8.0f, 17000, -1},
        {"window wider than a range's count", AcrossTheSweep(11, 17000, 4000, 20), 8.0f, 17000, -1},
    };
    for (const Cloud& cloud : clouds)
        for (int32_t threads : {2, 4, 8}) ExpectSameAsPlainSweep(cloud, threads);
}

// Against brute force: on clouds too sparse for any cap, every pair closer than h is found exactly once,
// none at h or beyond, and pairs come in sweep order.
TEST(NeighbourSearch, FindsEveryCloserPairOnceInSweepOrder) {
    for (uint32_t seed = 100; seed < 120; ++seed) {
        SCOPED_TRACE(seed);
        const float h = 8.0f;
        const std::vector<FluidParticle> cloud = RandomCloud(seed, 1200, -160, -284, 320, 400);
        const int32_t n = static_cast<int32_t>(cloud.size());
        const Found found = RunModule(cloud, h, n, ManagerPairCapacity(n));

        std::map<std::pair<int, int>, int> seen;
        for (const FluidPair& p : found.pairs) ++seen[{std::min(p.i1, p.i2), std::max(p.i1, p.i2)}];
        int32_t closer = 0;
        for (int32_t a = 0; a < n; ++a)
            for (int32_t b = a + 1; b < n; ++b) {
                const float dx = cloud[b].pos.x - cloud[a].pos.x, dy = cloud[b].pos.y - cloud[a].pos.y;
                const bool near = dx * dx + dy * dy < h * h;
                closer += near;
                const auto it = seen.find({a, b});
                EXPECT_EQ(it == seen.end() ? 0 : it->second, near ? 1 : 0) << a << "-" << b;
            }
        EXPECT_EQ(found.pairCount, closer);

        // Sweep order: by rank of the first particle, then of the second; ranks by key, ties by slot.
        std::vector<int32_t> order(static_cast<size_t>(n)), rank(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) order[static_cast<size_t>(i)] = i;
        auto key = [&](int32_t i) { return FluidMath::SortKey(cloud[i].pos.x, cloud[i].pos.y); };
        std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return key(a) < key(b); });
        for (int32_t r = 0; r < n; ++r) rank[static_cast<size_t>(order[static_cast<size_t>(r)])] = r;
        for (size_t p = 0; p < found.pairs.size(); ++p) {
            const FluidPair& pair = found.pairs[p];
            ASSERT_LT(rank[pair.i1], rank[pair.i2]);
            if (p > 0) {
                const FluidPair& prev = found.pairs[p - 1];
                ASSERT_TRUE(rank[prev.i1] < rank[pair.i1] || (prev.i1 == pair.i1 && rank[prev.i2] < rank[pair.i2]));
            }
        }
    }
}

TEST(NeighbourSearch, CrowdRespectsTheListCap) {
    const std::vector<FluidParticle> cloud = RandomCloud(3, 900, 0, 0, 10, 10);
    const Found found = RunModule(cloud, 8.0f, 900, ManagerPairCapacity(900));
    size_t longest = 0;
    for (const auto& list : found.lists) longest = std::max(longest, list.size());
    EXPECT_EQ(longest, 201u);
    // Every pair sits in both lists, and only there.
    std::vector<size_t> listed(cloud.size(), 0);
    for (const FluidPair& p : found.pairs) {
        ++listed[p.i1];
        ++listed[p.i2];
    }
    for (size_t i = 0; i < cloud.size(); ++i) EXPECT_EQ(listed[i], found.lists[i].size());
}

// The manager's shorter pair array (ceil(201 capacity / 2) instead of all capacity (capacity + 1) / 2
// pairs) can never be the limit, so it must change nothing, even in the densest crowd.
TEST(NeighbourSearch, ManagerPairLengthChangesNothing) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
        const int32_t n = 800;
        const std::vector<FluidParticle> cloud = RandomCloud(seed, n, 0, 0, 6 + 4.0f * seed, 6 + 4.0f * seed);
        const Found full = RunModule(cloud, 8.0f, n, n * (n + 1) / 2);
        const Found managed = RunModule(cloud, 8.0f, n, ManagerPairCapacity(n));
        ASSERT_EQ(full.pairCount, managed.pairCount);
        EXPECT_EQ(std::memcmp(full.pairs.data(), managed.pairs.data(), full.pairs.size() * sizeof(FluidPair)), 0);
        EXPECT_EQ(full.lists, managed.lists);
    }
}

} // namespace

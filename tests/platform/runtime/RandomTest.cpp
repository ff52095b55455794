/*
 * Draws many values from the seeded random stream to check its bounds, its reach and its
 * repeatability. Each test seeds through InitState first, so its draws do not depend on the tests
 * before it.
 */
#include <gtest/gtest.h>
#include "platform/runtime/Random.h"

TEST(Random, IntegerRangeExcludesHighAndReachesLow) {
    Random::InitState(42);
    bool sawLow = false, sawTop = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Simulation().Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        sawLow |= v == -2;
        sawTop |= v == 2;
    }
    EXPECT_TRUE(sawLow && sawTop);
    // An empty range and a reversed one both yield the low bound.
    EXPECT_EQ(Random::Simulation().Range(5, 5), 5);
    EXPECT_EQ(Random::Simulation().Range(5, 1), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    // The draw maps 24 random bits onto [low, high] so that both ends are reachable exactly.
    Random::InitState(7);
    float lo = 1, hi = 0;
    for (int i = 0; i < 200000; ++i) {
        float v = Random::Simulation().value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // About 200000 * 1e-4 = 20 draws are expected this close to each end.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    float r = Random::Simulation().Range(2.0f, 2.0f);
    EXPECT_EQ(r, 2.0f);
}

TEST(Random, SameSeedSameStreamAndDiscPointsInside) {
    Random::InitState(99);
    std::vector<uint32_t> a(16);
    for (auto& v : a) v = Random::Simulation().NextUInt();
    // Seeding again rewinds the stream, so the same 16 values must come back in order.
    Random::InitState(99);
    for (auto v : a) EXPECT_EQ(Random::Simulation().NextUInt(), v);
    for (int i = 0; i < 1000; ++i) EXPECT_LE(Random::Simulation().insideUnitCircle().sqrMagnitude(), 1.0f);
}

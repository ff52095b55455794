/*
 * Checks how a coin reward is split over flying coins, and how the landings add back up to the
 * reward. Each test builds a CoinFlyIn from an amount and calls Land once per flying coin, adding
 * up what the landings credit. The first landing carries the remainder, and one landing is flagged
 * as last. The object counts its own landings, so the number of Land calls matters.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>
#include "progression/CoinFlyIn.h"

namespace {

struct SplitCase {
    int coins, flying, value, first;
};

// For 45 coins, 20 fly: the first is worth 7 and the other 19 are worth 2, so 7 + 38 = 45.
TEST(CoinFlyIn, SplitsSoTheLandingsAddUpExactly) {
    const SplitCase cases[] = {
        {35, 20, 1, 16},   // c = 7 claimed five-fold
        {45, 20, 2, 7},    // c = 45 declined
        {1, 1, 1, 1},
        {20, 20, 1, 1},
        {19, 19, 1, 1},
        {1000, 20, 50, 50},
        {999, 20, 49, 68},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.coins);
        CoinFlyIn flyIn(c.coins);
        EXPECT_EQ(flyIn.FlyingCoins(), c.flying);
        EXPECT_EQ(flyIn.CoinValue(), c.value);
        EXPECT_EQ(flyIn.FirstCoinValue(), c.first);
        int credited = 0, ends = 0;
        for (int i = 0; i < c.flying; ++i) {
            CoinFlyIn::Landing landing = flyIn.Land();
            EXPECT_EQ(landing.coins, i == 0 ? c.first : c.value);
            credited += landing.coins;
            ends += landing.last;
        }
        EXPECT_EQ(credited, c.coins);
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(flyIn.Finished());
        EXPECT_EQ(flyIn.Land().coins, 0);  // a stray landing adds nothing
    }
}

// Zero and negative amounts never reach the finished state, so code that waits for an end must not
// start such a fly-in.
TEST(CoinFlyIn, NoCoinsMeansNoLandingAndNoEnd) {
    for (int coins : {0, -5}) {
        CoinFlyIn flyIn(coins);
        EXPECT_EQ(flyIn.FlyingCoins(), 0);
        CoinFlyIn::Landing landing = flyIn.Land();
        EXPECT_EQ(landing.coins, 0);
        EXPECT_FALSE(landing.last);
        EXPECT_FALSE(flyIn.Finished());
    }
}

TEST(CoinFlyIn, OverlappingFlyInsEachCreditTheirOwnAmountAndEndOnce) {
    // 25 and 30 coins, the second starting 0.5 s later: coins spawn 0.1 s apart and land 1.6 s after spawning.
    CoinFlyIn a(25), b(30);
    struct Event { float at; CoinFlyIn* flyIn; };
    std::vector<Event> events;
    for (int i = 0; i < a.FlyingCoins(); ++i) events.push_back({i * 0.1f + 1.6f, &a});
    for (int i = 0; i < b.FlyingCoins(); ++i) events.push_back({0.5f + i * 0.1f + 1.6f, &b});
    // Merges both fly-ins into landing order. Equal times keep insertion order, which puts a
    // before b.
    std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.at < y.at; });
    int balance = 0, endsA = 0, endsB = 0;
    for (const Event& e : events) {
        CoinFlyIn::Landing landing = e.flyIn->Land();
        balance += landing.coins;
        if (landing.last) ++(e.flyIn == &a ? endsA : endsB);
    }
    EXPECT_EQ(balance, 55);
    EXPECT_EQ(endsA, 1);
    EXPECT_EQ(endsB, 1);
}

}  // namespace

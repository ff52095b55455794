/*
 * Pins down the rules for skin prices, the advert cooldown label and the cell-choosing animation.
 * The functions take plain numbers, including the current time, so no engine is started. The
 * animation draws on Random, so its tests seed the generator before making a plan.
 */
#include <gtest/gtest.h>
#include <climits>
#include <optional>
#include <string>
#include "platform/runtime/Random.h"
#include "progression/SkinChoosing.h"
#include "progression/SkinPrices.h"
#include "publisher/OrvexGameConfig.h"

namespace {

TEST(SkinPrices, CoinsSkinPriceRisesWithEveryUnlock) {
    // The price is the step times the number of unlocks, so the first skin is free and the fourth
    // costs 3 × 200 = 600.
    const int step = OrvexGameConfig{}.coins_skin_price;  // 200
    EXPECT_EQ(SkinPrices::CoinsSkinPrice(step, 0), 0);
    EXPECT_EQ(SkinPrices::CoinsSkinPrice(step, 3), 600);
    EXPECT_EQ(SkinPrices::CoinsSkinPrice(step, 4), 800);
}

TEST(SkinPrices, RemoteValuesAtTheEndsOfIntSaturate) {
    // INT_MAX × 3 does not fit in an int; the price must stop at the limit and not wrap to a
    // negative number.
    EXPECT_EQ(SkinPrices::CoinsSkinPrice(INT_MAX, 3), INT_MAX);
    EXPECT_EQ(SkinPrices::CoinsSkinPrice(INT_MIN, 2), INT_MIN);
    EXPECT_EQ(SkinPrices::AdvertCooldownLabel(INT_MIN, 0, 0), std::nullopt);
    EXPECT_TRUE(SkinPrices::AdvertCooldownLabel(INT_MAX, 0, 0).has_value());
}

TEST(SkinPrices, AdvertCooldownCountsDownThenFrees) {
    const int interval = OrvexGameConfig{}.rewarded_skin_ad_interval;  // 3600 s
    struct Case { double now, last; std::optional<std::string> label; };
    const Case cases[] = {
        {100.0, 100.0, "59:59"},        // right after asking: clamped to interval − 1
        {100.4, 100.0, "59:59"},
        {161.0, 100.0, "58:59"},
        {3699.0, 100.0, "00:01"},
        {3699.6, 100.0, std::nullopt},  // rounds to 3600 elapsed
        {0.0, -10000.0, std::nullopt},  // never watched since launch
    };
    // Elapsed time is rounded to whole seconds and taken from the interval: 161 - 100 = 61 leaves
    // 3539 seconds, "58:59". No label means that the advert is available.
    for (const Case& c : cases) EXPECT_EQ(SkinPrices::AdvertCooldownLabel(interval, c.now, c.last), c.label) << c.now;
    EXPECT_EQ(SkinPrices::AdvertCooldownLabel(90, 0, 0), "01:29");
}

TEST(SkinChoosing, HopsSlowDownNeverRepeatAndBlinkOnTheChoice) {
    Random::InitState(5);
    SkinChoosing::Plan plan = SkinChoosing::Make(2, -1);
    ASSERT_GE(plan.chosen, 0);
    // 15 hops of on + off, the settle, five blinks of off + on, the final off.
    ASSERT_EQ(plan.steps.size(), 15u * 2 + 1 + 10 + 1);
    for (int hop = 0; hop < SkinChoosing::kHops; ++hop) {
        const SkinChoosing::Step& on = plan.steps[hop * 2];
        EXPECT_TRUE(on.highlight);
        EXPECT_NEAR(on.seconds, 0.1f + 0.02f * hop, 1e-5f);
        if (hop > 0) {
            EXPECT_NE(on.cell, plan.steps[hop * 2 - 2].cell) << "two cells alternate";
        }
    }
    // Step 28 is the "on" half of the last hop (14 × 2), lit for 0.1 + 0.02 × 14 = 0.38 seconds.
    EXPECT_EQ(plan.steps[28].cell, plan.chosen);
    EXPECT_FALSE(plan.steps.back().highlight);
    EXPECT_EQ(plan.steps.back().cell, plan.chosen);
}

TEST(SkinChoosing, APreferredCellAlwaysWins) {
    // Trying many seeds shows that the preferred cell does not win by a lucky draw.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        Random::InitState(seed);
        SkinChoosing::Plan plan = SkinChoosing::Make(6, 4);
        EXPECT_EQ(plan.chosen, 4);
        EXPECT_EQ(plan.steps.back().cell, 4);
    }
}

TEST(SkinChoosing, NoCellOrOneCellNeedsNoAnimation) {
    // With no cells there is nothing to choose, and -1 says so.
    EXPECT_EQ(SkinChoosing::Make(0, -1).chosen, -1);
    SkinChoosing::Plan one = SkinChoosing::Make(1, 0);
    EXPECT_EQ(one.chosen, 0);
    EXPECT_TRUE(one.steps.empty());
}

}  // namespace

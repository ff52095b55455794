/*
 * Checks how many coins gifts and chests pay, when a gift offers a skin and what the chest room
 * does after a reward. The random rules are drawn thousands of times and their shares compared
 * with the expected ones. Each of those tests seeds the generator first, so a run gives the same
 * draws every time.
 */
#include <gtest/gtest.h>
#include <climits>
#include <map>
#include <string>
#include <vector>
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "progression/ChestRewards.h"
#include "progression/GiftRules.h"
#include "publisher/OrvexGameConfig.h"

namespace {

TEST(GiftRules, CoinsGrowWithEveryGiftOpened) {
    OrvexGameConfig config;  // the shipped defaults
    // The amount is the base plus the step times the gifts opened before: with 10 opened, 500 + 10
    // * 50 = 1000.
    const std::pair<int, int> cases[] = {{0, 500}, {1, 550}, {2, 600}, {10, 1000}};
    for (auto [opened, coins] : cases)
        EXPECT_EQ(GiftRules::Coins(config.gift_coins_count, config.gift_coins_add_each_time, opened), coins) << opened;
    EXPECT_EQ(GiftRules::Coins(100, 0, 7), 100);
}

TEST(GiftRules, FirstGiftAlwaysOffersASkinSecondNeverLaterWithTheChance) {
    const int percent = OrvexGameConfig{}.gift_skin_probability;  // 30
    Random::InitState(1234);
    const int draws = 20000;
    std::map<int, int> skins;
    for (int opened : {0, 1, 2, 5}) {
        for (int i = 0; i < draws; ++i) skins[opened] += GiftRules::OffersSkin(opened, Random::Rewards().Range(0, 100), percent);
    }
    EXPECT_EQ(skins[0], draws);
    EXPECT_EQ(skins[1], 0);
    // With 20000 draws the standard deviation of the share is about 0.0032, so 0.015 leaves more
    // than four of them on each side.
    for (int opened : {2, 5}) EXPECT_NEAR(skins[opened] / double(draws), 0.30, 0.015) << opened;

    // The edges of the roll: below the probability wins.
    EXPECT_TRUE(GiftRules::OffersSkin(2, 29, percent));
    EXPECT_FALSE(GiftRules::OffersSkin(2, 30, percent));
    // The first gift ignores the roll and the chance: even 99 against 0 wins. From the third on, a
    // chance of 0 can't win, since no roll is below it.
    EXPECT_TRUE(GiftRules::OffersSkin(0, 99, 0));
    EXPECT_FALSE(GiftRules::OffersSkin(3, 0, 0));
}

TEST(ChestRewards, CoinsAreMultiplesOfFiveSpreadEvenlyOverTheRange) {
    OrvexGameConfig config;  // 10 to 50
    Random::InitState(99);
    std::map<int, int> seen;
    // Nine values share 18000 draws, about 2000 each. Rounding a plain draw to the nearest five
    // would give 10 and 50 only about half a share, which the tolerance of 0.012 would catch.
    const int draws = 18000;
    for (int i = 0; i < draws; ++i) ++seen[ChestRewards::DrawCoins(config.chest_coins_min, config.chest_coins_max)];
    std::vector<int> values;
    // The map iterates in ascending order, so `values` comes out sorted for the comparison below.
    for (auto [value, count] : seen) {
        values.push_back(value);
        EXPECT_NEAR(count / double(draws), 1.0 / 9, 0.012) << value;
    }
    EXPECT_EQ(values, (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 45, 50}));
}

TEST(ChestRewards, ARemoteMinimumBelowFiveIsRaisedAndLoggedOnce) {
    std::vector<std::string> lines;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel, const std::string& l) { lines.push_back(l); });
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        int coins = ChestRewards::DrawCoins(0, 10);
        ASSERT_GE(coins, 5);
        ASSERT_EQ(coins % 5, 0);
    }
    EXPECT_EQ(ChestRewards::CoinsMin(-3), 5);
    // A minimum that is high enough is returned as it is, without rounding to a multiple of five.
    EXPECT_EQ(ChestRewards::CoinsMin(12), 12);
    Log::SetListener(nullptr);
    Log::SetQuiet(false);
    // One line for 2000 draws with a minimum of 0 and a further call with -3: the warning is not
    // repeated per draw.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("chest_coins_min"), std::string::npos);
}

TEST(ChestRewards, ARemoteMaximumAtIntMaxDrawsWithoutWrapping) {
    Random::InitState(3);
    // INT_MAX - 4 is the smallest maximum for which adding one step of five overflows an int. A
    // wrapped sum would turn negative and fail the lower bound.
    for (int max : {INT_MAX, INT_MAX - 4}) {
        for (int i = 0; i < 200; ++i) {
            const int coins = ChestRewards::DrawCoins(10, max);
            ASSERT_GE(coins, 10);
            ASSERT_EQ(coins % 5, 0);
        }
    }
}

TEST(ChestRewards, TheRoomAlwaysEndsOnceEveryChestIsOpen) {
    using N = ChestRewards::Next;
    // The closed chests decide before the keys do: with none closed the result is NextButton even
    // if two keys remain. Only with chests left does having no key lead to OfferMoreKeys.
    struct Case { int closed, keys; N next; };
    const Case cases[] = {
        {6, 0, N::OfferMoreKeys},  // nine chests, three keys spent
        {0, 0, N::NextButton},
        {0, 2, N::NextButton},     // seven chests: the last opened with keys to spare
        {4, 1, N::KeepOpening},
    };
    for (const Case& c : cases) EXPECT_EQ(ChestRewards::AfterReward(c.closed, c.keys), c.next) << c.closed << "," << c.keys;
}

}  // namespace

#include <gtest/gtest.h>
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
    OrvexGameConfig config;
    const std::pair<int, int> cases[] = {{0, 500}, {1, 550}, {2, 600}, {10, 1000}};
    for (auto [opened, coins] : cases) EXPECT_EQ(GiftRules::Coins(config, opened), coins) << opened;
    config.gift_coins_count = 100;
    config.gift_coins_add_each_time = 0;
    EXPECT_EQ(GiftRules::Coins(config, 7), 100);
}

TEST(GiftRules, FirstGiftAlwaysOffersASkinSecondNeverLaterWithTheChance) {
    OrvexGameConfig config;  // 30 %
    Random::InitState(1234);
    const int draws = 20000;
    std::map<int, int> skins;
    for (int opened : {0, 1, 2, 5}) {
        for (int i = 0; i < draws; ++i) skins[opened] += GiftRules::OffersSkin(config, opened, Random::Range(0, 100));
    }
    EXPECT_EQ(skins[0], draws);
    EXPECT_EQ(skins[1], 0);
    for (int opened : {2, 5}) EXPECT_NEAR(skins[opened] / double(draws), 0.30, 0.015) << opened;

    // The edges of the roll: below the probability wins.
    EXPECT_TRUE(GiftRules::OffersSkin(config, 2, 29));
    EXPECT_FALSE(GiftRules::OffersSkin(config, 2, 30));
    config.gift_skin_probability = 0;
    EXPECT_TRUE(GiftRules::OffersSkin(config, 0, 99));
    EXPECT_FALSE(GiftRules::OffersSkin(config, 3, 0));
}

TEST(ChestRewards, CoinsAreMultiplesOfFiveSpreadEvenlyOverTheRange) {
    OrvexGameConfig config;  // 10 to 50
    Random::InitState(99);
    std::map<int, int> seen;
    const int draws = 18000;
    for (int i = 0; i < draws; ++i) ++seen[ChestRewards::DrawCoins(config)];
    std::vector<int> values;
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
    OrvexGameConfig config;
    config.chest_coins_min = 0;
    config.chest_coins_max = 10;
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        int coins = ChestRewards::DrawCoins(config);
        ASSERT_GE(coins, 5);
        ASSERT_EQ(coins % 5, 0);
    }
    EXPECT_EQ(ChestRewards::CoinsMin(config), 5);
    config.chest_coins_min = 12;
    EXPECT_EQ(ChestRewards::CoinsMin(config), 12);
    Log::SetListener(nullptr);
    Log::SetQuiet(false);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("chest_coins_min"), std::string::npos);
}

TEST(ChestRewards, TheRoomAlwaysEndsOnceEveryChestIsOpen) {
    using N = ChestRewards::Next;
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

/*
 * Runs LevelCoins::Earned over a table of item counts and coin settings and compares the coins
 * paid.
 */
#include <gtest/gtest.h>
#include <climits>
#include "level/LevelCoins.h"
#include "publisher/OrvexGameConfig.h"

TEST(LevelCoins, CoinItemsAndTheCoinsLevelPayWithinBounds) {
    struct Case {
        int items;
        bool coinsLevel;
        int itemCoins, levelCoins;
        int paid;
    } cases[] = {
        {0, false, 10, 50, 0},
        {0, true, 10, 50, 50},
        {3, true, 10, 50, 80},
        {2, false, INT_MAX, 50, LevelCoins::kMaxCoins},
        {INT_MAX, true, INT_MAX, INT_MAX, LevelCoins::kMaxCoins},
        {-4, true, -10, 50, 50},
    };
    // 3 items at 10 plus 50 for the level pay 80; -4 items at -10 must pay 50, not the 90 their
    // product would give.
    for (const Case& c : cases) {
        OrvexGameConfig config;
        config.coin_item_coins = c.itemCoins;
        config.coins_level_coins = c.levelCoins;
        EXPECT_EQ(LevelCoins::Earned(c.items, c.coinsLevel, config), c.paid) << c.items << " items, " << c.itemCoins << " each";
    }
}

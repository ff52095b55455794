/*
 * Counts the collected coin items, prices them with the game config and caps the result.
 */
#include "level/LevelCoins.h"
#include <algorithm>
#include <cstdint>
#include "level/Game.h"
#include "level/HiddenCoin.h"
#include "level/Star.h"
#include "publisher/OrvexApp.h"

int LevelCoins::Earned(int coinItemsCollected, bool coinsLevel, const OrvexGameConfig& config) {
    // The 64-bit product cannot overflow before the cap applies, and negative inputs count as 0.
    // Three items at 10 on a coins level paying 50 give 3 * 10 + 50 = 80.
    const int64_t items = std::max<int64_t>(coinItemsCollected, 0) * std::max(config.coin_item_coins, 0);
    const int64_t level = coinsLevel ? std::max(config.coins_level_coins, 0) : 0;
    return (int)std::min<int64_t>(items + level, kMaxCoins);
}

int LevelCoins::Earned(const Game& game) {
    return Earned(CollectedItems(game.coins, game.hiddenCoins), game.CurrentLevelInfo.CoinsLevel, OrvexApp::GameConfig());
}

int LevelCoins::CollectedItems(const std::vector<Star*>& coins, const std::vector<HiddenCoin*>& hiddenCoins) {
    int n = 0;
    // Null entries add 0.
    for (const Star* coin : coins) n += coin && coin->Collected;
    for (const HiddenCoin* coin : hiddenCoins) n += coin && coin->Collected;
    return n;
}

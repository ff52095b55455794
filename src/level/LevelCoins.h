#pragma once
#include <vector>

class Game;
class HiddenCoin;
class Star;
struct OrvexGameConfig;

/// What a won level hands the level-complete screen to bank: every coin item the liquid collected (coins
/// and hidden coins) is worth `coin_item_coins`, and a coins level pays `coins_level_coins` on top, so a
/// coins level pays even where the level has no coin item.
class LevelCoins {
public:
    /// Never negative, whatever the remote values say.
    static int Earned(int coinItemsCollected, bool coinsLevel, const OrvexGameConfig& config);
    static int CollectedItems(const std::vector<Star*>& coins, const std::vector<HiddenCoin*>& hiddenCoins);
    /// What the level the controller is playing has paid so far, with the current remote values.
    static int Earned(const Game& game);

    /// The most one level pays, so that remote values cannot overflow the balance.
    static constexpr int kMaxCoins = 1000000;
};

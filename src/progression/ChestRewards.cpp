#include "progression/ChestRewards.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "publisher/OrvexGameConfig.h"

int ChestRewards::CoinsMin(const OrvexGameConfig& config) {
    if (config.chest_coins_min >= kLeastChestCoins) return config.chest_coins_min;
    static bool logged = false;
    if (!logged) {
        logged = true;
        Log::Warning("remote chest_coins_min {} is below {}: chests hold at least {} coins", config.chest_coins_min,
                     kLeastChestCoins, kLeastChestCoins);
    }
    return kLeastChestCoins;
}

int ChestRewards::DrawCoins(const OrvexGameConfig& config) {
    int low = CoinsMin(config);
    int drawn = Random::Range(low, config.chest_coins_max + 5);
    return drawn / 5 * 5;
}

ChestRewards::Next ChestRewards::AfterReward(int closedChests, int keys) {
    if (closedChests <= 0) return Next::NextButton;
    if (keys <= 0) return Next::OfferMoreKeys;
    return Next::KeepOpening;
}

/*
 * Turns the remote coin limits into a chest's amount and picks what follows a reward.
 */
#include "progression/ChestRewards.h"
#include <climits>
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"

int ChestRewards::CoinsMin(int remoteMin) {
    if (remoteMin >= kLeastChestCoins) return remoteMin;
    static bool logged = false;
    if (!logged) {
        logged = true;
        Log::Warning("remote chest_coins_min {} is below {}: chests hold at least {} coins", remoteMin, kLeastChestCoins, kLeastChestCoins);
    }
    return kLeastChestCoins;
}

int ChestRewards::DrawCoins(int remoteMin, int remoteMax) {
    int low = CoinsMin(remoteMin);
    // The remote maximum may be anything up to INT_MAX: the draw's end saturates instead of wrapping.
    int drawn = Random::Rewards().Range(low, remoteMax > INT_MAX - 5 ? INT_MAX : remoteMax + 5);
    // Integer division rounds down: with 10 and 50, a draw of 54 gives 50. As low is at least 5,
    // the result never drops to 0.
    return drawn / 5 * 5;
}

ChestRewards::Next ChestRewards::AfterReward(int closedChests, int keys) {
    // Tested before the keys, so an emptied room ends even when no keys remain.
    if (closedChests <= 0) return Next::NextButton;
    if (keys <= 0) return Next::OfferMoreKeys;
    return Next::KeepOpening;
}

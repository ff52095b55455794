/*
 * Splits an amount over the flying coins and pays it out landing by landing: 47 coins fly as 20
 * worth 2, the first paying 47 - 38 = 9.
 */
#include "progression/CoinFlyIn.h"
#include <algorithm>

CoinFlyIn::CoinFlyIn(int coins) {
    if (coins <= 0) return;
    _total = coins;
    _flying = std::min(coins, kMaxFlyingCoins);
    _value = coins / _flying;
}

CoinFlyIn::Landing CoinFlyIn::Land() {
    if (_landed >= _flying) return {};
    Landing landing;
    landing.coins = _landed == 0 ? FirstCoinValue() : _value;
    ++_landed;
    landing.last = _landed == _flying;
    return landing;
}

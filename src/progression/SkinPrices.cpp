/*
 * Works out skin prices and the advert button's wait text by plain arithmetic, keeping no state.
 */
#include "progression/SkinPrices.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>

int SkinPrices::CoinsSkinPrice(int priceStep, int unlockedCoinsSkins) { return priceStep * unlockedCoinsSkins; }

std::optional<std::string> SkinPrices::AdvertCooldownLabel(int interval, double now, double lastAdvertAsked) {
    double elapsed = std::round(now - lastAdvertAsked);
    if (elapsed >= interval) return std::nullopt;
    // With interval 3600 and 90.4 s gone, elapsed rounds to 90, leaving 3510: "58:30".
    int left = (int)std::clamp((double)interval - elapsed, 0.0, (double)std::max(interval - 1, 0));
    return fmt::format("{:02}:{:02}", left / 60, left % 60);
}

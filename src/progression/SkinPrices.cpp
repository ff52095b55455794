#include "progression/SkinPrices.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fmt/format.h>

int SkinPrices::CoinsSkinPrice(int priceStep, int unlockedCoinsSkins) {
    // The step comes from the remote configuration: a huge one saturates rather than wrapping to a gift.
    return (int)std::clamp((int64_t)priceStep * unlockedCoinsSkins, (int64_t)INT_MIN, (int64_t)INT_MAX);
}

std::optional<std::string> SkinPrices::AdvertCooldownLabel(int interval, double now, double lastAdvertAsked) {
    double elapsed = std::round(now - lastAdvertAsked);
    if (elapsed >= interval) return std::nullopt;
    int left = (int)std::clamp((double)interval - elapsed, 0.0, (double)std::max(interval, 1) - 1);
    return fmt::format("{:02}:{:02}", left / 60, left % 60);
}

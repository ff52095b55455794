#include "progression/SkinPrices.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include "publisher/OrvexGameConfig.h"

int SkinPrices::CoinsSkinPrice(const OrvexGameConfig& config, int unlockedCoinsSkins) {
    return config.coins_skin_price * unlockedCoinsSkins;
}

std::optional<std::string> SkinPrices::AdvertCooldownLabel(const OrvexGameConfig& config, double now,
                                                           double lastAdvertAsked) {
    int interval = config.rewarded_skin_ad_interval;
    double elapsed = std::round(now - lastAdvertAsked);
    if (elapsed >= interval) return std::nullopt;
    int left = (int)std::clamp((double)interval - elapsed, 0.0, (double)std::max(interval - 1, 0));
    return fmt::format("{:02}:{:02}", left / 60, left % 60);
}

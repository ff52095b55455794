#pragma once
#include <optional>
#include <string>

struct OrvexGameConfig;

/// The customise screen's prices and the advert button's cool-down.
class SkinPrices {
public:
    /// coins_skin_price × unlocked coins skins: 600 with 3 unlocked at the default 200. The price is 0
    /// while none is unlocked.
    static int CoinsSkinPrice(const OrvexGameConfig& config, int unlockedCoinsSkins);
    /// Seconds since app start → the cool-down label "MM:SS" while the advert button waits (59:59 right
    /// after an advert with the default 3600 s), or nothing once the button is free again.
    static std::optional<std::string> AdvertCooldownLabel(const OrvexGameConfig& config, double now,
                                                         double lastAdvertAsked);
};

#pragma once
#include <optional>
#include <string>

/// The customise screen's prices and the advert button's cool-down, from the remote coins_skin_price and
/// rewarded_skin_ad_interval.
class SkinPrices {
public:
    /// priceStep × unlocked coins skins: 600 with 3 unlocked at the default 200. The price is 0 while
    /// none is unlocked.
    static int CoinsSkinPrice(int priceStep, int unlockedCoinsSkins);
    /// Seconds since app start → the cool-down label "MM:SS" while the advert button waits (59:59 right
    /// after an advert with the default interval of 3600 s), or nothing once the button is free again.
    static std::optional<std::string> AdvertCooldownLabel(int intervalSeconds, double now, double lastAdvertAsked);
};

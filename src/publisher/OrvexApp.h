#pragma once
#include <memory>
#include "platform/kit/PublisherKit.h"
#include "publisher/OrvexGameConfig.h"

class LocalKit;

/// Starts the publisher kit and is the game's way to it. Main thread only.
class OrvexApp {
public:
    static constexpr const char* AD_INTERSTITIAL = "ad_interstitial_default";
    static constexpr const char* AD_REWARDED_SKIP = "ad_rewarded_skip";
    static constexpr const char* AD_REWARDED_COINS_X5 = "ad_rewarded_coins_x5";
    static constexpr const char* AD_REWARDED_MORE_KEYS = "ad_rewarded_more_keys";
    static constexpr const char* AD_REWARDED_UNLOCK_REWARDED_SKIN = "ad_rewarded_unlock_rewarded_skin";
    static constexpr const char* AD_REWARDED_OPEN_GIFT = "ad_rewarded_open_gift";

    /// Once at app start: reads the kit settings (assets/kit_settings.json), creates the local kit, starts it
    /// with an OrvexConfig carrying the keys and reads the game configuration. Later calls do nothing.
    /// Registers the kit's per-frame tick in the app's Update phase.
    static void init();
    /// The running kit; init() first when nobody has called it yet.
    static PublisherKit& Kit();
    /// The current tuning values; the defaults until the kit has read its remote configuration.
    static const OrvexGameConfig& GameConfig();
    /// Makes the local kit decline (false) or grant (true) rewarded adverts; `--decline-rewarded` sets false.
    /// May be called before or after init().
    static void SetRewardedGranted(bool granted);
    /// Shows the adverts as cards to close (true) or answers them at once (false); by default only a window
    /// shows them. May be called before or after init().
    static void SetAdvertsOnScreen(bool onScreen);
    /// Delivers the local kit's pending advert answers; the app's Update phase calls it once per frame.
    static void Tick();
    /// Forgets the kit and the configuration (tests that start the kit more than once).
    static void Shutdown();
};

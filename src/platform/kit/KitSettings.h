#pragma once
#include <string>
#include "platform/kit/InterstitialPacing.h"

/// The kit's build settings (assets/kit_settings.json). The two keys can be overridden by the environment
/// variables POURLINE_KIT_APP_KEY and POURLINE_ATTRIBUTION_KEY. Keys are secrets: never log them.
struct KitSettings {
    std::string appKey;
    std::string attributionApiKey;
    bool rewardedGranted = true;     ///< the local kit's answer to rewarded adverts
    bool customRatingPrompt = true;  ///< the local kit's answer to the rating-prompt request
    /// "interstitial_interval_seconds" and "interstitial_free_levels".
    InterstitialPacing::Settings pacing;

    /// Missing file or members keep the defaults above; problems are logged naming the file and member.
    static KitSettings Load(const std::string& path);
};

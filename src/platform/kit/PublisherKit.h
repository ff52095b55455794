#pragma once
#include <functional>
#include <string>
#include <vector>
#include <nlohmann/json.hpp>
#include "platform/kit/KitConfig.h"

/// Where a cross-promotion is presented: the kit fills the two labels and plays its video through these.
struct CrossPromoViews {
    std::function<void(const std::string&)> setTitle;
    std::function<void(const std::string&)> setCallToAction;
    std::function<void(const std::string& video)> playVideo;
};

/// The publisher's adverts, analytics and remote-configuration kit: exactly the operations the game calls.
/// Every call comes from the main thread, and every callback the kit makes arrives on it.
class PublisherKit {
public:
    virtual ~PublisherKit() = default;

    /// Begins initialising; the kit becomes ready on a later frame.
    virtual void Start(const KitConfig& config) = 0;
    virtual bool IsInitialized() const = 0;
    /// 0 to 1.
    virtual float InitializationProgress() const = 0;
    virtual void ShowBanner() = 0;
    /// Fire and forget; true when an advert was shown.
    virtual bool ShowInterstitial(const std::string& place) = 0;
    /// `onClosed` runs once, on the main thread on a later frame, with true when the reward is earned.
    virtual void ShowRewarded(const std::string& place, std::function<void(bool rewarded)> onClosed) = 0;
    /// Analytics; `level` is 1-based in game order.
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted(int level, int score) = 0;
    virtual void LevelFailed(int level, int score) = 0;
    /// True when the game may show its own rating prompt now.
    virtual bool CustomRatingPromptRequest() = 0;
    /// The player's data-protection choice: true gives consent, false withdraws it. The kit decides what
    /// follows (what it may keep and use, how adverts are chosen).
    virtual void SetConsent(bool given) = 0;
    /// The remote configuration's "game_settings" object; an empty object until a document has been read.
    virtual const nlohmann::json& GameSettings() const = 0;
    /// The text for `key` in the player's language, "{0}".."{4}" replaced by `values` (at most five).
    virtual std::string LocalizedText(const std::string& key, const std::vector<std::string>& values = {}) const = 0;
    virtual bool CrossPromotionAvailable() const = 0;
    virtual void CrossPromotionShow(const CrossPromoViews& views) = 0;
    virtual void CrossPromotionClick() = 0;
};

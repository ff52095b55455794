#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "platform/kit/InterstitialPacing.h"
#include "platform/kit/KitSettings.h"
#include "platform/kit/PublisherKit.h"

/// A kit that runs without any network: analytics go to the log, remote configuration comes from local
/// files and texts from a local table (falling back to the key). Adverts either show as cards on screen
/// (AdvertCard: windowed play, where the player closes them) or show nothing, rewarded ones answering on a
/// later frame with the configured flag (headless runs, so tests stay fast). Interstitials are paced
/// (InterstitialPacing) on the wall clock in both ways.
class LocalKit : public PublisherKit {
public:
    struct Paths {
        std::string remoteConfig;         ///< the shipped document
        std::string remoteConfigOverride; ///< read when present; its members win
        std::string localisation;         ///< flat object key -> text
        std::string state;                ///< what the kit keeps between runs (the install's level count); "" keeps nothing
    };
    LocalKit(Paths paths, const KitSettings& settings);

    /// Delivers the rewarded-advert answers queued on earlier frames. Call once per frame.
    void Tick();
    /// The answer given to rewarded adverts from now on (the `--decline-rewarded` switch sets false).
    void SetRewardedGranted(bool granted) { _rewardedGranted = granted; }
    /// Adverts show as cards on screen from now on (off: nothing shown, rewarded adverts answer by themselves).
    void SetAdvertsOnScreen(bool onScreen) { _onScreen = onScreen; }
    bool advertsOnScreen() const { return _onScreen; }

    void Start(const KitConfig& config) override;
    bool IsInitialized() const override;
    float InitializationProgress() const override;
    void ShowBanner() override;
    bool ShowInterstitial(const std::string& place) override;
    void ShowRewarded(const std::string& place, std::function<void(bool)> onClosed) override;
    void LevelStarted(int level) override;
    void LevelCompleted(int level, int score) override;
    void LevelFailed(int level, int score) override;
    bool CustomRatingPromptRequest() override;
    void SetConsent(bool given) override;
    /// The player's last data-protection choice this run; empty until the game passes one.
    std::optional<bool> consent() const { return _consent; }
    const nlohmann::json& GameSettings() const override { return _gameSettings; }
    std::string LocalizedText(const std::string& key, const std::vector<std::string>& values = {}) const override;
    bool CrossPromotionAvailable() const override { return false; }
    void CrossPromotionShow(const CrossPromoViews& views) override;
    void CrossPromotionClick() override;

    static constexpr float kInitSeconds = 1.0f;  ///< game time from Start to ready

private:
    struct PendingReward {
        int frame;  ///< Time::frameCount when asked
        bool rewarded;
        std::function<void(bool)> onClosed;
    };

    void RememberLevelsCompleted();

    Paths _paths;
    std::shared_ptr<InterstitialPacing> _pacing;  ///< shared with the advert cards, which may outlive the kit
    int _freeLevels;
    bool _rewardedGranted;
    bool _customRatingPrompt;
    bool _ratingPromptGranted = false;
    bool _started = false;
    bool _onScreen = false;
    std::optional<bool> _consent;
    float _startTime = 0;  ///< Time::time at Start, seconds
    nlohmann::json _gameSettings = nlohmann::json::object();
    nlohmann::json _texts = nlohmann::json::object();
    std::vector<PendingReward> _pending;
};

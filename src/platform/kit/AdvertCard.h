#pragma once
#include <functional>
#include "platform/scene/Component.h"

class Button;
class GameObject;
class Text;

/// Where the local kit's adverts go, shown on screen so a player sees them: an interstitial covers the
/// screen with a card that can be closed after 2 s; a rewarded advert counts down 3 s and grants its
/// reward when closed after the countdown (closed early it is declined); the banner is a strip along the
/// bottom of the screen. Each card is a canvas above every other one; its overlay takes every touch.
class AdvertCard : public ComponentOf<AdvertCard> {
public:
    enum class Kind { Interstitial, Rewarded, Banner };
    static constexpr float kInterstitialCloseAfter = 2.0f;
    static constexpr float kRewardedCountdown = 3.0f;
    static constexpr int kSortingOrder = 32000;

    /// Builds and shows a card in the active scene. `onClosed` (rewarded only) runs once, with true when
    /// the reward was earned, also when the card goes with its scene.
    static AdvertCard* Show(Kind kind, const std::string& place, std::function<void(bool rewarded)> onClosed = nullptr);

    /// The banner on screen, or null.
    static AdvertCard* banner() { return _banner; }
    Kind kind() const { return _kind; }
    float elapsed() const { return _elapsed; }
    /// Closes the card as its close control does.
    void Close();

    void Update() override;
    void OnDestroy() override;

private:
    void Answer(bool rewarded);
    void Refresh();

    Kind _kind = Kind::Interstitial;
    float _elapsed = 0;
    bool _answered = false;
    std::function<void(bool)> _onClosed;
    Button* _close = nullptr;
    Text* _status = nullptr;
    static inline AdvertCard* _banner = nullptr;
};

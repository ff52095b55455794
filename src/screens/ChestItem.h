#pragma once
#include <functional>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Button;
class Image;
class Text;
struct Skin;

/// One chest of the chest room: a key opens it and shows its coins or its skin; 1.2 s later the coins fly
/// to the counter or the new-skin pop-up opens. Children: "Chest", "CoinsIcon", "Skin" (Image),
/// "CoinsCount" (Text); the object itself is the Button.
class ChestItem : public ComponentOf<ChestItem> {
public:
    static constexpr float kRewardDelay = 1.2f;
    static constexpr float kTakesKeysAfter = 2.0f;

    Image* coinsRewardIcon = nullptr;
    Text* coinsRewardCount = nullptr;
    Image* skinReward = nullptr;
    Image* chest = nullptr;

    Skin* SkinReward = nullptr;
    int CoinsReward = 10;
    bool Collected = false;

    /// Raised when a key is spent on this chest.
    std::function<void(ChestItem*)> OnSelected;
    /// Raised once the reward has been handed over, with whether the key spent was the last one.
    std::function<void(ChestItem*, bool lastKey)> OnRewardGiven;

    void InitReward(Skin* skin, int coins);
    void ShowWithAnimation();
    void OnSelect();

    void Start() override { Bind(); }

private:
    void Bind();
    void GiveReward(bool lastKey);

    WidgetsBound _bound;
    Button* _button = nullptr;
    bool _acceptsKeys = true;
};

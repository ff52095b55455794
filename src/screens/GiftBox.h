#pragma once
#include <functional>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Image;
class Text;
struct Skin;

/// The gift of the level-complete screen: coins that grow with every gift opened, or an advert skin.
/// Children: "Header", "Body" (Image), "Reward" with "CoinsIcon" (Image), "CoinsCount" (Text), "Skin" (Image).
class GiftBox : public ComponentOf<GiftBox> {
public:
    Transform* rewardNode = nullptr;
    Image* coinsIcon = nullptr;
    Text* coinsCountText = nullptr;
    Image* skinReward = nullptr;
    Image* boxHeader = nullptr;
    Image* boxBody = nullptr;

    /// Decides the content from the store and the remote values.
    void InitGift();
    /// The box bursts open: the lid flies off and the reward pops out.
    void ShowGiftEffect();
    void EnableBox();
    void DisableBox();
    /// Counts the gift as opened (saved) and plays the opening.
    void Open();
    /// Hands the reward over, then `done` (the caller goes on to the next level).
    void Collect(std::function<void()> done);

    int coins() const { return _coinsCount; }
    const Skin* skin() const { return _skin; }

    void Start() override { Bind(); }

private:
    void Bind();

    WidgetsBound _bound;
    int _coinsCount = 0;
    Skin* _skin = nullptr;
};

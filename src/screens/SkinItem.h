#pragma once
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Button;
class Image;
class Text;
struct Skin;

/// One skin cell of the customise screen and the daily-skin screen. Children: "Border", "Locked", "Icon",
/// "Highlight" (Image), "Counter" with "Progress" (filled Image) and "Text", "Day" and "Name" (Text, the
/// skin's name on an unlocked cell; both optional). The object is the Button.
class SkinItem : public ComponentOf<SkinItem> {
public:
    Image* border = nullptr;
    Image* locked = nullptr;
    Image* skinIcon = nullptr;
    GameObject* counter = nullptr;
    Image* counterProgress = nullptr;
    Text* counterText = nullptr;
    Text* unlockDayText = nullptr;
    Text* nameText = nullptr;
    Image* highlight = nullptr;
    Skin* connectedSkin = nullptr;
    bool Highlight = false;
    bool DisableTouches = false;

    void ShowForSkin(Skin* skin);
    /// Advert skins: "watched/price" and the progress bar, filled over `seconds`.
    void UpdateRewardedCounter(float seconds);
    void OnSelect();

    void Start() override { Bind(); }
    void Update() override;

private:
    void Bind();

    WidgetsBound _bound;
    Button* _button = nullptr;
};

#pragma once
#include <functional>
#include "platform/scene/Component.h"
#include "screens/Widgets.h"

class Image;
class Text;
struct Skin;

/// "New skin unlocked!": every unlock ends here. Showing it unlocks the skin, makes it the current one and
/// puts it on the liquid. The root is a Popup over a dimming image; its "Content" holds "Skin" (Image),
/// "Title" and "Name" (Text: the skin's name) and "Ok" (Button with "Text").
class NewSkinPopup : public ComponentOf<NewSkinPopup> {
public:
    static inline NewSkinPopup* Instance = nullptr;

    Image* skinImg = nullptr;
    Text* okText = nullptr;
    Text* newSkinUnlockedText = nullptr;
    Text* skinNameText = nullptr;

    /// The pop-up for `skin`; `onClose` runs when the player presses OK. Without a pop-up on the screen
    /// the skin is still unlocked, chosen and applied, and `onClose` runs at once.
    static void Show(Skin& skin, std::function<void()> onClose);
    void OnOk();

    const Skin* shownSkin() const { return _skin; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Bind();
    void Open(Skin& skin, std::function<void()> onClose);

    WidgetsBound _bound;
    Skin* _skin = nullptr;
    std::function<void()> _onClose;
};

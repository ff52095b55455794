#pragma once
#include <functional>
#include "platform/scene/Component.h"

class Graphic;

/// The pop-up's opening and closing, one piece for every screen: opening activates the object, scales its
/// "Content" child from 0 to 1 in 0.5 s with a back ease-out (overshoot 1.70158) while the overlay (the
/// object's own image) fades in over 0.2 s to the alpha it was made with; closing runs the other way,
/// quicker, then deactivates the object and calls back.
class Popup : public ComponentOf<Popup> {
public:
    static constexpr float kOpenSeconds = 0.5f;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kCloseSeconds = 0.25f;

    /// The child scaled in and out; found by name when not set.
    Transform* content = nullptr;

    void Open();
    /// `onClosed` runs once the pop-up is hidden (not when a later Open interrupts the closing).
    void Close(std::function<void()> onClosed = nullptr);
    bool isOpen() const { return _open; }

    void Awake() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Prepare();

    Graphic* _overlay = nullptr;
    float _overlayAlpha = 1;
    bool _prepared = false;
    bool _open = false;
};

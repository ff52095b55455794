#pragma once
#include <functional>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/IPointerHandler.h"

class Graphic;

/// A pressable element. While held it shrinks to 0.95 of its size; a release over it clicks and calls the
/// click handlers in the order they were added. A button that is not interactable draws greyed (its own
/// graphics and those of its children) and ignores the pointer, which still does not reach what is behind.
class Button : public ComponentOf<Button>, public IPointerHandler {
public:
    using Handler = std::function<void()>;

    Button() = default;
    /// Copies take the interactable flag, never the handlers (they belong to the original's owner).
    Button(const Button& o) : ComponentOf(o), _interactable(o._interactable) {}

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    void AddListener(Handler handler) { _onClick.push_back(std::move(handler)); }
    void RemoveAllListeners() { _onClick.clear(); }
    /// Calls the click handlers as a click would (when interactable).
    void Click();
    bool pressed() const { return _pressed; }

    static constexpr float kPressedScale = 0.95f;
    /// The colour multiplier of a greyed button.
    static constexpr ColorF kDisabledTint{0.62f, 0.62f, 0.66f, 0.75f};

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(FieldReader& f) override;

private:
    void ApplyTint();
    void Release();

    bool _interactable = true;
    bool _pressed = false;
    Vec3 _restScale{1, 1, 1};
    std::vector<Handler> _onClick;
};

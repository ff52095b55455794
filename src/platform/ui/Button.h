#pragma once
#include <functional>
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/IPointerHandler.h"

class Graphic;

/// A pressable element. While held it shrinks to 0.95 of its size; a release over it clicks and calls the
/// click handlers in the order they were added. A button that is not interactable draws greyed (its own
/// graphics and those of its children) and ignores the pointer, which still does not reach what is behind.
/// Screen files bind clicks to component methods by name:
///     {"type": "Button", "onClick": [{"object": "Screen/Controller", "component": "Menu", "method": "OnPlay"}]}
/// ("object" defaults to the button's own); each binding is checked when the file loads.
class Button : public ComponentOf<Button>, public IPointerHandler {
public:
    using Handler = std::function<void()>;

    /// A click handler from a screen file: a method of a component on an object.
    struct Binding {
        GameObject* object = nullptr;
        std::string component, method;
    };

    Button() = default;
    /// Copies take the interactable flag and the file's bindings (pointed at the copies by RemapReferences),
    /// never the handlers added in code (they belong to the original's owner).
    Button(const Button& o) : ComponentOf(o), _interactable(o._interactable), _dimmed(o._dimmed), _bindings(o._bindings) {}

    bool interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// A dimmed button draws greyed like one that is not interactable but still takes the press, so its
    /// handler can say why it cannot act ("Not enough coins") instead of doing nothing.
    bool dimmed() const { return _dimmed; }
    void SetDimmed(bool dimmed);
    void AddListener(Handler handler) { _onClick.push_back(std::move(handler)); }
    void RemoveAllListeners() { _onClick.clear(); }
    const std::vector<Binding>& bindings() const { return _bindings; }
    /// Calls the bound methods, then the click handlers, as a click would (when interactable).
    void Click();
    /// Called first on every click of every button (the game's click sound); nullptr removes it.
    static void SetClickListener(Handler listener) { _clickListener = std::move(listener); }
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
    void RemapReferences(const CloneMap& map) override;

private:
    void ApplyTint();
    void Release();

    bool _interactable = true;
    bool _dimmed = false;
    bool _pressed = false;
    Vec3 _restScale{1, 1, 1};
    std::vector<Binding> _bindings;
    std::vector<Handler> _onClick;
    static inline Handler _clickListener;
};

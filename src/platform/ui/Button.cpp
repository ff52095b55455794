#include "platform/ui/Button.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"

void Button::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    if (!interactable) Release();
    ApplyTint();
}

void Button::ApplyTint() {
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) g->tint = _interactable ? ColorF{} : kDisabledTint;
}

void Button::Click() {
    if (!_interactable) return;
    // A handler may add or remove handlers (a screen that closes itself): call a snapshot.
    auto handlers = _onClick;
    for (auto& h : handlers) h();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!_interactable || _pressed) return;
    _pressed = true;
    _restScale = transform()->localScale();
    transform()->SetLocalScale(_restScale * kPressedScale);
}

void Button::Release() {
    if (!_pressed) return;
    _pressed = false;
    transform()->SetLocalScale(_restScale);
}

void Button::OnPointerUp(const PointerEventData&) { Release(); }

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() { Release(); }

void Button::ReadFields(FieldReader& f) { f.Read("interactable", _interactable); }

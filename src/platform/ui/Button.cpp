/*
 * Shrinks the button while it is held and, on a click, runs the shared listener, then the methods
 * bound in the screen file, then the handlers added in code. Bindings are read as names first and
 * completed in a deferred step, because the objects they point to are not resolved while the file
 * is still being read.
 */
#include "platform/ui/Button.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/MethodRegistry.h"

void Button::SetInteractable(bool interactable) {
    if (interactable == _interactable) return;
    _interactable = interactable;
    // A button switched off while held gets its scale back here; the pointer-up that follows finds
    // _pressed false and changes nothing.
    if (!interactable) Release();
    ApplyTint();
}

void Button::SetDimmed(bool dimmed) {
    if (dimmed == _dimmed) return;
    _dimmed = dimmed;
    ApplyTint();
}

void Button::ApplyTint() {
    const bool grey = !_interactable || _dimmed;
    for (Graphic* g : gameObject()->GetComponentsInChildren<Graphic>(true)) g->tint = grey ? kDisabledTint : ColorF{};
}

void Button::Click() {
    if (!_interactable) return;
    if (_clickListener) _clickListener();
    for (const Binding& b : _bindings)
        if (b.object && !MethodRegistry::Invoke(*b.object, b.component, b.method))
            Log::Warning("button \"{}\": {}.{} can no longer be called", gameObject()->name, b.component, b.method);
    // A handler may add or remove handlers (a screen that closes itself): call a snapshot.
    auto handlers = _onClick;
    for (auto& h : handlers) h();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!_interactable || _pressed) return;
    _pressed = true;
    // Taken at each press, so a button laid out at another scale returns to that one. The _pressed
    // guard above matters: a second press would store 0.95 as the resting scale and shrink to
    // 0.9025.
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

// Flags read from a file or copied from another button are set without touching a tint, so the
// grey look is put on here.
void Button::OnEnable() { ApplyTint(); }

void Button::OnDisable() { Release(); }

void Button::ReadFields(FieldReader& f) {
    f.Read("interactable", _interactable);
    const nlohmann::json* clicks = f.Take("onClick");
    if (!clicks) return;
    if (!clicks->is_array()) f.Fail("onClick", "expected an array of {\"object\", \"component\", \"method\"}");
    // Sized once: the references below point into the entries until the file is resolved.
    _bindings.assign(clicks->size(), {});
    for (size_t i = 0; i < clicks->size(); ++i) {
        FieldReader b = f.Nested((*clicks)[i], ".onClick[" + std::to_string(i) + "]");
        if (!(*clicks)[i].is_object()) b.Fail("onClick", "expected {\"object\", \"component\", \"method\"}");
        Binding& binding = _bindings[i];
        b.ReadRef("object", binding.object);
        b.Read("component", binding.component);
        b.Read("method", binding.method);
        if (binding.component.empty()) b.Fail("component", "expected the type name of the component to call");
        if (binding.method.empty()) b.Fail("method", "expected the name of the method to call");
        b.CheckAllRead();
        // Captures the index and a copy of the reader, since both loop locals are gone when this
        // runs; the copy lets a failure still name its own entry.
        b.Defer([this, i, b] {
            Binding& resolved = _bindings[i];
            if (!resolved.object) resolved.object = gameObject();
            std::string problem = MethodRegistry::Check(*resolved.object, resolved.component, resolved.method);
            if (!problem.empty()) b.Fail(problem.find("method \"") != std::string::npos ? "method" : "component", problem);
        });
    }
}

void Button::RemapReferences(const CloneMap& map) {
    for (Binding& b : _bindings) Remap(b.object, map);
}

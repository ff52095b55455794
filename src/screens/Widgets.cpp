/*
 * Finds widgets by path, converts points between screen pixels and a rectangle's local space, and
 * builds short tweens on graphics and transforms. A failed lookup logs an error and gives null,
 * which the setters and tween helpers skip, so a missing widget loses only its own effect.
 * ScreenToChildAnchored and OpenPopup need a real component.
 */
#include "screens/Widgets.h"
#include "platform/runtime/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Popup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/OrvexApp.h"

GameObject* Widgets::FindObject(const Transform* root, const std::string& path) {
    Transform* t = root ? root->Find(path) : nullptr;
    if (!t) {
        Missing(root, path);
        return nullptr;
    }
    return t->gameObject();
}

void Widgets::Missing(const Transform* root, const std::string& path) {
    Log::Error("screen {}: no widget \"{}\" (or it lacks the expected component)",
               root ? root->gameObject()->name : std::string("?"), path);
}

void Widgets::SetActive(const Component* c, bool active) {
    if (c) c->gameObject()->SetActive(active);
}

std::string Widgets::Localised(const std::string& key, const std::vector<std::string>& values) {
    return OrvexApp::Kit().LocalizedText(key, values);
}

void Widgets::SetText(Text* label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

Vec2 Widgets::ScreenCenter(const Component* c) {
    auto* rect = c ? c->GetComponent<RectTransform>() : nullptr;
    // Without a rectangle the result is (0, 0), which a caller can't tell from a real point.
    if (!rect) return {};
    return rect->localToScreen().Apply(rect->rect().center());
}

Vec2 Widgets::ScreenToChildAnchored(const Component* c, Vec2 screen) {
    auto* rect = c->GetComponent<RectTransform>();
    Affine2D toLocal;
    // A rectangle scaled to zero can't be inverted and also gives (0, 0).
    if (!rect || !rect->localToScreen().Invert(toLocal)) return {};
    // Shifts the origin to the rectangle's centre: with the centre at (0, -50), local (20, -30)
    // becomes (20, 20).
    return toLocal.Apply(screen) - rect->rect().center();
}

void Widgets::SetAlpha(Graphic* g, float alpha) {
    if (g) g->color.a = alpha;
}

TweenHandle Widgets::FadeTo(Graphic* g, float alpha, float seconds) {
    if (!g) return {};
    // The lambdas keep a raw pointer to the graphic, hence the link to its object.
    return Tween::To<float>([g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, seconds)
        .SetEase(Ease::Linear)
        .SetLink(g->gameObject());
}

TweenHandle Widgets::ColorTo(Graphic* g, ColorF color, float seconds) {
    if (!g) return {};
    return Tween::To<ColorF>([g] { return g->color; }, [g](ColorF c) { g->color = c; }, color, seconds)
        .SetEase(Ease::Linear)
        .SetLink(g->gameObject());
}

TweenHandle Widgets::PopIn(Transform* t, float seconds) {
    if (!t) return {};
    // Set at once, so the element doesn't show at full size before the tween's first step.
    t->SetLocalScale({0, 0, 0});
    return Tween::ScaleTo(t, 1.0f, seconds).SetEase(Ease::OutBack).SetLink(t->gameObject());
}

void Widgets::Pulse(Transform* t, float scale) {
    if (!t) return;
    // Coins can land faster than a pulse ends, so the running one is dropped first. The new one
    // grows from the current scale and ends at 1, so it suits elements that rest at scale 1.
    Tween::Kill(t);
    Tween::ScaleTo(t, scale, 0.07f).SetLink(t->gameObject());
    // Delayed by the length of the growth, so the two tweens follow each other and the pulse takes
    // 0.1 s.
    Tween::ScaleTo(t, 1.0f, 0.03f).SetDelay(0.07f).SetLink(t->gameObject());
}

void Widgets::OpenPopup(Component* screen) {
    if (Popup* popup = screen->GetComponent<Popup>()) {
        popup->Open();
        return;
    }
    Log::Error("screen {}: no Popup to open it with", screen->gameObject()->name);
    screen->gameObject()->SetActive(true);
}

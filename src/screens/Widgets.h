#pragma once
#include <string>
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenHandle.h"

class Component;
class Graphic;
class Text;

/// Whether a screen component has looked its widgets up. A copy (a cell made from a template) starts
/// unbound, so it finds its own children instead of keeping the template's.
struct WidgetsBound {
    bool value = false;
    WidgetsBound() = default;
    WidgetsBound(const WidgetsBound&) {}
    WidgetsBound& operator=(const WidgetsBound&) { return *this; }
    explicit operator bool() const { return value; }
};

/// What every screen does with its widgets: find them by their path in the screen file, switch them,
/// fade and pop them, and fill labels with the publisher kit's texts.
class Widgets {
public:
    /// The object at `path` under `root` ("Panel/Next"), or null with an error naming the screen and path.
    static GameObject* FindObject(const Transform* root, const std::string& path);
    /// Its component T, or null with an error naming the screen, the path and what was missing.
    template <class T> static T* Find(const Transform* root, const std::string& path) {
        GameObject* o = FindObject(root, path);
        if (!o) return nullptr;
        T* c = o->GetComponent<T>();
        if (!c) Missing(root, path);
        return c;
    }

    static void SetActive(GameObject* o, bool active) {
        if (o) o->SetActive(active);
    }
    static void SetActive(const Component* c, bool active);

    /// The kit's text for `key` with the values filled in.
    static std::string Localised(const std::string& key, const std::vector<std::string>& values = {});
    static void SetText(Text* label, const std::string& text);

    /// The element's centre on the screen, pixels.
    static Vec2 ScreenCenter(const Component* c);
    /// A screen point (pixels) in the space of `c`'s rectangle, as the anchored position of a child
    /// anchored at its centre.
    static Vec2 ScreenToChildAnchored(const Component* c, Vec2 screen);

    static void SetAlpha(Graphic* g, float alpha);
    static TweenHandle FadeTo(Graphic* g, float alpha, float seconds);
    static TweenHandle ColorTo(Graphic* g, ColorF color, float seconds);
    /// Scales from 0 to 1 with a back ease-out: how rewards and controls appear on a screen.
    static TweenHandle PopIn(Transform* t, float seconds = 0.5f);
    /// Opens a pop-up screen through the toolkit's Popup on its root (content scaled in, overlay faded
    /// in); a screen file without one still shows, with an error naming the screen.
    static void OpenPopup(Component* screen);
    /// A quick grow and shrink that draws the eye to a number that changed.
    static void Pulse(Transform* t, float scale = 1.3f);

private:
    static void Missing(const Transform* root, const std::string& path);
};

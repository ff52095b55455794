#pragma once
#include <functional>
#include <string>
#include "platform/runtime/MathTypes.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class Button;
class Canvas;
class RectTransform;
class Scene;

/// Short ways to build interface trees in code (cards the kit shows, the gallery), in the game's look:
/// rounded sliced panels, pill buttons with a lip, labels in the rounded font.
class UiBuilder {
public:
    /// A root canvas made for 540 × 960 that matches `match` (0 width .. 1 height), in `scene` (the
    /// active one when null).
    static Canvas* MakeCanvas(const std::string& name, int sortingOrder, float match = 0.5f, Scene* scene = nullptr);
    /// A rectangle under `parent`: anchored at `anchor` (both anchors) with its pivot there too.
    static RectTransform* MakeRect(Component* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size);
    /// A rectangle stretched over its parent, inset by `inset` on every side.
    static RectTransform* Stretch(Component* parent, const std::string& name, float inset = 0);
    /// A rounded panel of `color` (sliced "ui/panel").
    static Image* Panel(Component* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, ColorF color);
    /// A label filling `parent`'s rectangle (or a new rectangle when `size` is not zero).
    static Text* Label(Component* parent, const std::string& name, const std::string& text, int fontSize, ColorF color,
                       Vec2 anchor = {0.5f, 0.5f}, Vec2 position = {}, Vec2 size = {});
    /// A pill button of `color` with a white label and a soft ink outline; `onClick` may be null.
    static Button* PillButton(Component* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position,
                              Vec2 size, ColorF color, std::function<void()> onClick);
    /// The shared interface pictures ("ui/panel", "ui/button", ...), rasterised once.
    static std::shared_ptr<Sprite> SharedSprite(const std::string& name);
    /// Sliced borders (sprite pixels) of the shared pictures.
    static Vec4 Border(const std::string& name);
};

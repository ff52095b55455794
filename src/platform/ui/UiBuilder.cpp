/*
 * Builds interface objects from code by creating a GameObject, parenting it, placing its rectangle
 * and then adding the graphic. MakeRect is the base step: Stretch, Panel, Label and PillButton all
 * go through it, and PillButton nests a Label inside its own rectangle. The returned pointers let
 * the caller adjust the settings afterwards.
 */
#include "platform/ui/UiBuilder.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiPalette.h"

namespace {
// The pictures are drawn at 96 px with rounded corners of about 30 px; "ui/shadow" is a blur of 128 px.
constexpr int kSpritePixels = 96;
} // namespace

std::shared_ptr<Sprite> UiBuilder::SharedSprite(const std::string& name) {
    return Image::LoadSprite(name, name == "ui/shadow" || name == "ui/circle" || name == "ui/ring" ? 128 : kSpritePixels);
}

Vec4 UiBuilder::Border(const std::string& name) {
    // Borders are in pixels of the picture, so they belong with the sizes in SharedSprite: two
    // opposite borders of 34 leave 96 - 68 = 28 pixels to stretch, and the shadow's 56 leave 128 -
    // 112 = 16.
    if (name == "ui/button") return {34, 38, 34, 34};
    if (name == "ui/shadow") return {56, 56, 56, 56};
    return {34, 34, 34, 34};
}

Canvas* UiBuilder::MakeCanvas(const std::string& name, int sortingOrder, float match, Scene* scene) {
    GameObject* o = GameObject::Create(name, scene);
    o->AddComponent<RectTransform>();
    CanvasScaler* scaler = o->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({540, 960});
    scaler->SetMatchWidthOrHeight(match);
    Canvas* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* UiBuilder::MakeRect(Component* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
    // The object is created in the parent's scene, which need not be the active one.
    GameObject* o = GameObject::Create(name, parent->gameObject()->scene());
    o->transform()->SetParent(parent->transform(), false);
    RectTransform* r = o->AddComponent<RectTransform>();
    // Both anchors are the same point, so the size delta is the full size. With the pivot there
    // too, anchor (1, 1) and position (-10, -10) put the top right corner 10 units in from the
    // parent's.
    r->SetAnchors(anchor, anchor);
    r->SetPivot(anchor);
    r->SetAnchoredPosition(position);
    r->SetSizeDelta(size);
    return r;
}

RectTransform* UiBuilder::Stretch(Component* parent, const std::string& name, float inset) {
    // Once the anchors span the parent, the size delta is added to the parent's size: an inset of
    // 10 gives -20, so a parent 300 wide gets a child 280 wide, centred by the middle pivot.
    RectTransform* r = MakeRect(parent, name, {0.5f, 0.5f}, {}, {-2 * inset, -2 * inset});
    r->SetAnchors({0, 0}, {1, 1});
    return r;
}

Image* UiBuilder::Panel(Component* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size, ColorF color) {
    RectTransform* r = MakeRect(parent, name, anchor, position, size);
    Image* image = r->gameObject()->AddComponent<Image>();
    image->sprite = SharedSprite("ui/panel");
    image->type = Image::Type::Sliced;
    image->border = Border("ui/panel");
    image->pixelsPerUnitMultiplier = 1.4f;
    image->color = color;
    return image;
}

Text* UiBuilder::Label(Component* parent, const std::string& name, const std::string& text, int fontSize, ColorF color,
                       Vec2 anchor, Vec2 position, Vec2 size) {
    // With a zero size the label fills its parent, and `anchor` and `position` are ignored.
    RectTransform* r = size == Vec2{} ? Stretch(parent, name) : MakeRect(parent, name, anchor, position, size);
    Text* t = r->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

Button* UiBuilder::PillButton(Component* parent, const std::string& name, const std::string& label, Vec2 anchor, Vec2 position,
                              Vec2 size, ColorF color, std::function<void()> onClick) {
    RectTransform* r = MakeRect(parent, name, anchor, position, size);
    Image* image = r->gameObject()->AddComponent<Image>();
    image->sprite = SharedSprite("ui/button");
    image->type = Image::Type::Sliced;
    image->border = Border("ui/button");
    image->pixelsPerUnitMultiplier = 1.2f;
    image->color = color;
    // The font size is 0.42 of the height with the fraction dropped: a button 60 high gives 25.
    Text* t = Label(r, "Label", label, (int)(size.y * 0.42f), {1, 1, 1, 1});
    // The label sits on the face, above the lip.
    t->rectTransform()->SetOffsetMin({12, 6});
    t->rectTransform()->SetOffsetMax({-12, 0});
    // The starting font size is also the upper limit, so best fit can only shrink the label. With
    // wrapping off, a long text shrinks on one line instead of breaking.
    t->bestFit = true;
    t->minSize = 12;
    t->maxSize = t->fontSize;
    t->wrap = false;
    t->shadowOffset = {0, -2};
    t->shadowColor = {UiPalette::ink.r, UiPalette::ink.g, UiPalette::ink.b, 0.35f};
    Button* b = r->gameObject()->AddComponent<Button>();
    // An empty function is not added as a listener.
    if (onClick) b->AddListener(std::move(onClick));
    return b;
}

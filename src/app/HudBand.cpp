#include "app/HudBand.h"
#include <algorithm>
#include <fmt/format.h>
#include "fluid/PointEmitter.h"
#include "level/Crystal.h"
#include "level/Drain.h"
#include "level/Fly.h"
#include "level/HiddenCoin.h"
#include "level/Key.h"
#include "level/Star.h"
#include "level/Switch.h"
#include "rendering/LevelShape.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParticles.h"

namespace {
// A graphic covering more of the screen than this is a backdrop (an overlay, a fade), not a control.
constexpr float kBackdropShare = 0.3f;
// Fainter than this, a graphic hides nothing.
constexpr float kVisibleAlpha = 0.05f;

std::string PathOf(const GameObject& object) {
    std::string path = object.name;
    for (const Transform* t = object.transform()->parent(); t; t = t->parent()) {
        if (!t->parent()) break; // the canvas itself says nothing
        path = t->gameObject()->name + "/" + path;
    }
    return path;
}

/// Where a label's lines are drawn inside its rectangle: a title's rectangle is wider than its words, and only
/// the words hide the level.
Rect InkOf(Text& text, Rect screen) {
    text.Rebuild();
    const Rect local = text.rectTransform()->rect();
    if (local.width <= 0 || local.height <= 0) return screen;
    const Vec2 used = text.preferredSize();
    const float w = std::min(screen.width, used.x * screen.width / local.width);
    const float h = std::min(screen.height, used.y * screen.height / local.height);
    // Anchors run upper-left to lower-right, three to a row; screen pixels count up from the bottom.
    const int column = (int)text.alignment % 3, row = (int)text.alignment / 3;
    screen.x += (screen.width - w) * (float)column / 2;
    screen.y += (screen.height - h) * (float)(2 - row) / 2;
    screen.width = w;
    screen.height = h;
    return screen;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

/// The object's box on the screen: its colliders' and sprites' (its own and its children's) world extents.
Rect ScreenBox(const GameObject& object, const Camera& camera) {
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    auto add = [&](Vec3 min, Vec3 max) {
        for (Vec3 corner : {min, max}) {
            const Vec3 s = camera.WorldToScreenPoint(corner);
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
    };
    std::vector<const GameObject*> objects = {&object};
    for (size_t i = 0; i < objects.size(); ++i) {
        const GameObject& o = *objects[i];
        for (int c = 0; c < o.transform()->childCount(); ++c) objects.push_back(o.transform()->GetChild(c)->gameObject());
        if (const auto* collider = o.GetComponent<Collider2D>(); collider && collider->enabled()) {
            const Bounds b = collider->bounds();
            if (b.extents.x > 0 || b.extents.y > 0) add(b.min(), b.max());
        }
        if (const auto* sprite = o.GetComponent<SpriteRenderer>(); sprite && sprite->sprite) {
            const Vec2 size = sprite->sprite->size();
            const Vec3 scale = o.transform()->lossyScale();
            const Vec3 half{size.x * std::abs(scale.x) / 2, size.y * std::abs(scale.y) / 2, 0};
            const Vec3 centre = o.transform()->position();
            add(centre - half, centre + half);
        }
    }
    if (lo.x > hi.x) {
        const Vec3 s = camera.WorldToScreenPoint(object.transform()->position());
        return {s.x, s.y, 0, 0};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
bool Inside(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

/// Whether the collider's outline, on the screen, crosses or holds the rectangle: points along every edge
/// a pixel apart, and the rectangle's centre inside the outline for a piece larger than the control.
bool OutlineOverlaps(const PolygonCollider2D& polygon, const Camera& camera, const Rect& rect) {
    const Transform& t = *polygon.gameObject()->transform();
    for (int path = 0; path < polygon.pathCount(); ++path) {
        std::vector<Vec2> screen;
        for (Vec2 p : polygon.GetPath(path)) {
            const Vec3 s = camera.WorldToScreenPoint(t.TransformPoint({p.x, p.y, 0}));
            screen.push_back({s.x, s.y});
        }
        if (screen.size() < 2) continue;
        bool centreInside = false;
        const Vec2 centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
        for (size_t i = 0, j = screen.size() - 1; i < screen.size(); j = i++) {
            const Vec2 a = screen[j], b = screen[i];
            const int steps = 1 + (int)std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
            for (int k = 0; k <= steps; ++k) {
                const float f = (float)k / (float)steps;
                if (Inside(rect, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f})) return true;
            }
            if ((a.y > centre.y) != (b.y > centre.y) && centre.x < a.x + (b.x - a.x) * (centre.y - a.y) / (b.y - a.y))
                centreInside = !centreInside;
        }
        if (centreInside) return true;
    }
    return false;
}
} // namespace

std::vector<HudBand::Area> HudBand::Controls() {
    std::vector<Area> areas;
    const float screenArea = (float)Screen::width * (float)Screen::height;
    for (Graphic* graphic : GameObject::FindObjectsOfType<Graphic>(false)) {
        if (!graphic->enabled() || graphic->color.a * graphic->tint.a < kVisibleAlpha) continue;
        // Bursts and confetti pass over the level for a moment and hide nothing while it waits.
        if (dynamic_cast<UiParticles*>(graphic)) continue;
        const RectTransform* rect = graphic->rectTransform();
        if (!rect) continue;
        Rect screen = rect->screenRect();
        if (auto* text = dynamic_cast<Text*>(graphic)) screen = InkOf(*text, screen);
        if (screen.width <= 0 || screen.height <= 0 || screen.width * screen.height > kBackdropShare * screenArea)
            continue;
        areas.push_back({PathOf(*graphic->gameObject()), screen});
    }
    return areas;
}

std::vector<std::string> HudBand::Overlaps(const std::vector<Area>& controls) {
    std::vector<std::string> lines;
    const Camera* camera = Camera::main();
    if (!camera) return lines;
    auto check = [&](const char* kind, const auto& items) {
        for (const auto* item : items) {
            const GameObject& object = *item->gameObject();
            const Rect box = ScreenBox(object, *camera);
            for (const Area& control : controls)
                if (Overlap(box, control.screen)) {
                    lines.push_back(fmt::format("{} \"{}\" under \"{}\"", kind, object.name, control.name));
                    break;
                }
        }
    };
    check("tap", GameObject::FindObjectsOfType<PointEmitter>(false));
    check("fly", GameObject::FindObjectsOfType<Fly>(false));
    check("coin", GameObject::FindObjectsOfType<Star>(false));
    check("key", GameObject::FindObjectsOfType<Key>(false));
    check("crystal", GameObject::FindObjectsOfType<Crystal>(false));
    check("hidden coin", GameObject::FindObjectsOfType<HiddenCoin>(false));
    check("switch", GameObject::FindObjectsOfType<Switch>(false));
    check("drain", GameObject::FindObjectsOfType<Drain>(false));
    // A piece is often a long slanted bar whose box would cover half the screen: its outline is what hides.
    for (const LevelShape* shape : GameObject::FindObjectsOfType<LevelShape>(false)) {
        const GameObject& object = *shape->gameObject();
        const auto* polygon = object.GetComponent<PolygonCollider2D>();
        if (!polygon) continue;
        for (const Area& control : controls)
            if (OutlineOverlaps(*polygon, *camera, control.screen)) {
                lines.push_back(fmt::format("piece \"{}\" under \"{}\"", object.name, control.name));
                break;
            }
    }
    return lines;
}

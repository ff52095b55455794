/*
 * Turns anchors, pivot, position and size into a rectangle in canvas units, then into a map to
 * screen pixels. Layout works from the root downwards and caches its result against one epoch
 * shared by all rectangles; the queries that need the result call Layout first. Rotation, scale
 * and the transform's local position enter only in LocalToScreen, so the cached rectangle does not
 * depend on them.
 */
#include "platform/ui/RectTransform.h"
#include <algorithm>
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

RectTransform* RectTransform::parentRect() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* r = t->gameObject()->GetComponent<RectTransform>()) return r;
    return nullptr;
}

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

// Parents come first because a child is computed from its parent's `_canvasRect`. At a root canvas
// CheckScreen runs before the epoch is compared, so an epoch it raises is noticed in the same
// call.
void RectTransform::Layout() const {
    const RectTransform* parent = parentRect();
    if (parent) parent->Layout();
    else if (Canvas* c = gameObject()->GetComponent<Canvas>()) c->CheckScreen();
    if (_epoch == _layoutEpoch && _cachedParent == parent) return;
    ++_layoutPasses;
    Rect p;
    if (parent) p = parent->_canvasRect;
    else if (Canvas* c = gameObject()->GetComponent<Canvas>()) {
        // A canvas fills the screen, whatever its own fields say.
        Vec2 size = c->size();
        _canvasRect = {0, 0, size.x, size.y};
        _pivotInCanvas = {size.x * _pivot.x, size.y * _pivot.y};
        _epoch = _layoutEpoch;
        _cachedParent = parent;
        return;
    }
    // With a parent from x 0 to 800, anchors 0 and 1, sizeDelta -20, pivot 0.5 and
    // anchoredPosition 0, the width is 780, the pivot lands at 400 and the left edge at 10.
    Vec2 lo{p.x + p.width * _anchorMin.x, p.y + p.height * _anchorMin.y};
    Vec2 hi{p.x + p.width * _anchorMax.x, p.y + p.height * _anchorMax.y};
    Vec2 size = hi - lo + _sizeDelta;
    Vec2 pivotPos{lo.x + (hi.x - lo.x) * _pivot.x + _anchoredPosition.x, lo.y + (hi.y - lo.y) * _pivot.y + _anchoredPosition.y};
    _canvasRect = {pivotPos.x - size.x * _pivot.x, pivotPos.y - size.y * _pivot.y, size.x, size.y};
    _pivotInCanvas = pivotPos;
    _epoch = _layoutEpoch;
    _cachedParent = parent;
}

Rect RectTransform::canvasRect() const {
    Layout();
    return _canvasRect;
}

Rect RectTransform::rect() const {
    Layout();
    return {-_canvasRect.width * _pivot.x, -_canvasRect.height * _pivot.y, _canvasRect.width, _canvasRect.height};
}

Vec2 RectTransform::offsetMin() const { return _anchoredPosition - Vec2{_sizeDelta.x * _pivot.x, _sizeDelta.y * _pivot.y}; }

Vec2 RectTransform::offsetMax() const {
    return _anchoredPosition + Vec2{_sizeDelta.x * (1 - _pivot.x), _sizeDelta.y * (1 - _pivot.y)};
}

// Moves the lower-left corner and leaves the upper-right one in place. At size 100, pivot 0.5 and
// position 0 the offsets are -50 and 50; setting -30 gives size 80 and position 10, so offsetMax
// is still 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 d = v - offsetMin();
    SetSizeDelta(_sizeDelta - d);
    SetAnchoredPosition(_anchoredPosition + Vec2{d.x * (1 - _pivot.x), d.y * (1 - _pivot.y)});
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 d = v - offsetMax();
    SetSizeDelta(_sizeDelta + d);
    SetAnchoredPosition(_anchoredPosition + Vec2{d.x * _pivot.x, d.y * _pivot.y});
}

// Only what the anchors do not already span goes into sizeDelta: for 500 in a parent 800 wide with
// anchors 0.25 and 0.75, that is 100.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const RectTransform* parent = parentRect();
    Rect p = parent ? parent->canvasRect() : Rect{};
    Vec2 d = _sizeDelta;
    if (axis == 0) d.x = size - p.width * (_anchorMax.x - _anchorMin.x);
    else d.y = size - p.height * (_anchorMax.y - _anchorMin.y);
    SetSizeDelta(d);
}

Affine2D RectTransform::LocalToScreen(const Affine2D& parentToScreen) const {
    Layout();
    const RectTransform* parent = parentRect();
    if (!parent) {
        Canvas* c = gameObject()->GetComponent<Canvas>();
        return Affine2D::Scale({c ? c->scaleFactor() : 1, c ? c->scaleFactor() : 1}) * Affine2D::Translate(_pivotInCanvas);
    }
    const Transform* t = transform();
    Vec3 lp = t->localPosition(), ls = t->localScale();
    // Both pivots are in unrotated canvas space, so their difference is an offset in the parent's
    // own space; the parent's rotation and scale arrive through `parentToScreen`.
    Vec2 offset = _pivotInCanvas - parent->_pivotInCanvas + lp.xy();
    return parentToScreen * Affine2D::TRS(offset, t->localEulerAngles().z, {ls.x, ls.y});
}

Affine2D RectTransform::localToScreen() const {
    const RectTransform* parent = parentRect();
    return LocalToScreen(parent ? parent->localToScreen() : Affine2D{});
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    Rect r = rect();
    Affine2D m = localToScreen();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.yMax()});
    out[2] = m.Apply({r.xMax(), r.yMax()});
    out[3] = m.Apply({r.xMax(), r.y});
}

Rect RectTransform::screenRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, y0 = c[0].y, x1 = x0, y1 = y0;
    for (Vec2 p : c) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Affine2D inverse;
    // A map without an inverse, as with a scale of 0, has no area to hit.
    if (!localToScreen().Invert(inverse)) return false;
    Vec2 p = inverse.Apply(screen);
    Rect r = rect();
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

void RectTransform::ReadFields(FieldReader& f) {
    f.Read("anchorMin", _anchorMin);
    f.Read("anchorMax", _anchorMax);
    f.Read("pivot", _pivot);
    f.Read("anchoredPosition", _anchoredPosition);
    f.Read("sizeDelta", _sizeDelta);
    // Offsets are another spelling of the same rectangle: read after the anchors and pivot they refer to.
    Vec2 v;
    if (f.Take("offsetMin")) { f.Read("offsetMin", v); SetOffsetMin(v); }
    if (f.Take("offsetMax")) { f.Read("offsetMax", v); SetOffsetMax(v); }
    // The reads above write the fields directly, bypassing Set, so the epoch must be raised here.
    InvalidateAll();
}

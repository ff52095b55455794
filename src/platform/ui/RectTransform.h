#pragma once
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/Affine2D.h"

class Canvas;

/// A user-interface rectangle placed inside its parent's rectangle. Anchors (0..1 of the parent) give the
/// box the rectangle stretches with; the pivot (0..1 of the rectangle) is the point placed at the anchors
/// plus `anchoredPosition`, and about which the object's transform rotation and scale apply; `sizeDelta`
/// is how much larger than the anchor box the rectangle is. The transform's local position is an extra
/// offset (tweens move elements through it). Units are the canvas's reference units.
///
/// Layout is cached: it is recomputed only after a rectangle anywhere changes, is re-parented or the
/// screen size changes, never because a frame passed.
class RectTransform : public ComponentOf<RectTransform> {
public:
    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 anchoredPosition() const { return _anchoredPosition; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vec2 v) { Set(_anchorMin, v); }
    void SetAnchorMax(Vec2 v) { Set(_anchorMax, v); }
    void SetAnchors(Vec2 min, Vec2 max) { Set(_anchorMin, min); Set(_anchorMax, max); }
    void SetPivot(Vec2 v) { Set(_pivot, v); }
    void SetAnchoredPosition(Vec2 v) { Set(_anchoredPosition, v); }
    void SetSizeDelta(Vec2 v) { Set(_sizeDelta, v); }
    /// The lower-left and upper-right corners' distances from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    /// Sets the size along one axis (0 = x, 1 = y) whatever the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// The rectangle relative to its own pivot, canvas units, before rotation and scale.
    Rect rect() const;
    /// The rectangle in the canvas's space, before any rotation or scale of it or its parents.
    Rect canvasRect() const;
    /// The four corners on the screen in pixels (lower-left, upper-left, upper-right, lower-right), with
    /// rotation and scale. A screen-space canvas's world is the screen, so these are its world corners.
    void GetWorldCorners(Vec2 out[4]) const;
    /// The smallest screen rectangle (pixels) holding the world corners.
    Rect screenRect() const;
    /// True when the screen point (pixels) lies inside the rotated, scaled rectangle.
    bool ContainsScreenPoint(Vec2 screen) const;
    /// From this rectangle's own space (canvas units about its pivot) to screen pixels.
    Affine2D localToScreen() const;
    /// The same, given the parent's map: the canvas walk composes it once per element.
    Affine2D LocalToScreen(const Affine2D& parentToScreen) const;

    /// The canvas this rectangle belongs to (the nearest one above it, itself included), or null.
    Canvas* canvas() const;
    /// The nearest rectangle above this one, or null at a root.
    RectTransform* parentRect() const;

    /// Every cached layout is stale from now on (the screen changed size, a canvas rescaled).
    static void InvalidateAll() { ++_layoutEpoch; }
    /// Layout passes run so far (a layout pass computes one rectangle): tests and benchmarks read it.
    static uint64_t layoutPasses() { return _layoutPasses; }

    void ReadFields(FieldReader& f) override;

private:
    void Set(Vec2& field, Vec2 v) {
        if (field == v) return;
        field = v;
        InvalidateAll();
    }
    /// Brings the cached layout up to date.
    void Layout() const;

    Vec2 _anchorMin{0.5f, 0.5f}, _anchorMax{0.5f, 0.5f}, _pivot{0.5f, 0.5f};
    Vec2 _anchoredPosition, _sizeDelta{100, 100};

    mutable uint64_t _epoch = 0;
    mutable const RectTransform* _cachedParent = nullptr;
    mutable Rect _canvasRect;
    mutable Vec2 _pivotInCanvas;

    static inline uint64_t _layoutEpoch = 1;
    static inline uint64_t _layoutPasses = 0;
};

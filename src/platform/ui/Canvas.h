#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

/// The root of a user-interface tree, drawn over the world in screen space after every camera. Canvases
/// draw by increasing `sortingOrder` (ties: the one enabled first below), their elements in hierarchy
/// order, so later siblings cover earlier ones. A CanvasScaler on the same object sets the scale; without
/// one a canvas unit is a pixel. The object needs a RectTransform, which the canvas sizes to the screen.
class Canvas : public ComponentOf<Canvas> {
public:
    int sortingOrder = 0;

    /// Canvas units to screen pixels.
    float scaleFactor() const;
    /// The screen's size in canvas units.
    Vec2 size() const;
    /// Notices a new screen size or scale and marks every layout stale when there is one.
    void CheckScreen() const;

    /// Enabled canvases at the root of their tree, in drawing order (bottom first). The list is reused by
    /// the next call (drawing every frame allocates nothing).
    static const std::vector<Canvas*>& SortedRootCanvases();

    void ReadFields(FieldReader& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    uint64_t _sequence = 0;
    mutable int _seenWidth = -1, _seenHeight = -1;
    mutable float _seenScale = 0;
};

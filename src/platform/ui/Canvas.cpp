/*
 * Keeps the list of enabled canvases and relates each one to the screen. OnEnable and OnDisable
 * maintain the list, SortedRootCanvases filters and orders it for drawing, and CheckScreen
 * compares the screen with what it last saw.
 */
#include "platform/ui/Canvas.h"
#include <algorithm>
#include "platform/runtime/Screen.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace {
std::vector<Canvas*>& Enabled() {
    static std::vector<Canvas*> all;
    return all;
}
uint64_t nextSequence = 0;
} // namespace

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactor(Screen::width, Screen::height) : 1.0f;
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {(float)Screen::width / s, (float)Screen::height / s};
}

void Canvas::CheckScreen() const {
    float s = scaleFactor();
    // The remembered size starts at -1, so the first call on a real screen marks the layouts
    // stale; later calls return here until something changes.
    if (Screen::width == _seenWidth && Screen::height == _seenHeight && s == _seenScale) return;
    _seenWidth = Screen::width;
    _seenHeight = Screen::height;
    _seenScale = s;
    RectTransform::InvalidateAll();
}

const std::vector<Canvas*>& Canvas::SortedRootCanvases() {
    static std::vector<Canvas*> out;
    out.clear();
    for (Canvas* c : Enabled()) {
        const Transform* parent = c->transform()->parent();
        // A canvas with another canvas above it in the hierarchy is left out, as it is not the
        // root of its tree.
        if (c->isActiveAndEnabled() && !(parent && parent->gameObject()->GetComponentInParent<Canvas>())) out.push_back(c);
    }
    // Sequences are unique, so the order is total and a plain sort (which allocates nothing) is stable enough.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->_sequence < b->_sequence;
    });
    return out;
}

void Canvas::ReadFields(FieldReader& f) { f.Read("sortingOrder", sortingOrder); }

void Canvas::OnEnable() {
    // Enabling again takes a new, higher number, so the canvas moves above others with the same
    // sortingOrder.
    _sequence = ++nextSequence;
    Enabled().push_back(this);
}

void Canvas::OnDisable() { std::erase(Enabled(), this); }

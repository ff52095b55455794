/*
 * Moves a content rectangle behind a view by writing its anchored position. During a drag OnDrag
 * places the content from the gesture's starting points, while LateUpdate measures the speed it
 * reaches; after the drag LateUpdate uses that speed to glide, or springs the content back.
 * CalculateOffset supplies the correction to both, and is zero when movement is unrestricted.
 * Pointer pixels are divided by the canvas scale, so positions and speeds are in canvas units.
 */
#include "platform/ui/ScrollRect.h"
#include <cmath>
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {
// How far past its end dragged content goes: less and less of the finger's way, never a whole view.
float RubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target`: reaches it in about `smoothTime` seconds, never overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below defined when elasticity is 0.
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2 / smoothTime, x = omega * dt;
    // A cheap approximation of exp(-x), which stays between 0 and 1 however long the frame is.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
} // namespace

float ScrollRect::CanvasScale() const {
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    return c ? c->scaleFactor() : 1;
}

// Tests where the content would be after `delta` without moving it. For a view from 0 to 500 and
// content from 0 to 800, a delta of 30 gives -30, and a delta of -320 puts the right edge at 480
// and gives 20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    RectTransform* view = GetComponent<RectTransform>();
    if (!content || !view || movementType == MovementType::Unrestricted) return offset;
    Rect v = view->canvasRect(), c = content->canvasRect();
    auto axis = [&](float cMin, float cSize, float vMin, float vSize, float pivot, float d) {
        float lo = cMin + d, hi = cMin + cSize + d;
        // Content smaller than the view rests where its pivot says.
        if (cSize < vSize) lo -= (vSize - cSize) * pivot, hi += (vSize - cSize) * (1 - pivot);
        if (lo > vMin) return vMin - lo;
        if (hi < vMin + vSize) return vMin + vSize - hi;
        return 0.0f;
    };
    if (horizontal) offset.x = axis(c.x, c.width, v.x, v.width, content->pivot().x, delta.x);
    if (vertical) offset.y = axis(c.y, c.height, v.y, v.height, content->pivot().y, delta.y);
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    Vec2 current = content->anchoredPosition();
    if (!horizontal) p.x = current.x;
    if (!vertical) p.y = current.y;
    content->SetAnchoredPosition(p);
}

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    if (!content) return;
    _dragging = true;
    _velocity = {};
    _pointerStart = e.position / CanvasScale();
    _contentStart = content->anchoredPosition();
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!content || !_dragging) return;
    // Worked out from the start of the gesture, not added up event by event, so the resistance
    // applied below does not build up.
    Vec2 position = _contentStart + (e.position / CanvasScale() - _pointerStart);
    Vec2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    // The position is at the end by now, and part of the excess is given back: 100 units too far
    // in a view of 500 gives an offset of -100, and the content shows about 50 past its end.
    if (movementType == MovementType::Elastic) {
        Rect v = GetComponent<RectTransform>()->canvasRect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollRect::LateUpdate() {
    if (!content) return;
    float dt = Time::deltaTime;
    // A frame without elapsed time moves nothing and would divide by zero in the speed below.
    if (dt <= 0) return;
    Vec2 offset = CalculateOffset({});
    if (!_dragging && (offset != Vec2{} || _velocity != Vec2{})) {
        Vec2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& p = axis == 0 ? position.x : position.y;
            float& v = axis == 0 ? _velocity.x : _velocity.y;
            float o = axis == 0 ? offset.x : offset.y;
            if (movementType == MovementType::Elastic && o != 0) {
                p = SmoothDamp(p, p + o, v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to `dt` makes the slowdown independent of frame rate: at 0.135,
                // a speed of 1000 is 135 after one second, however many frames it took.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                p += v * dt;
            } else {
                v = 0;
            }
        }
        // The position is not applied yet, so the correction is asked for the move still to come.
        if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->anchoredPosition());
        SetContentPosition(position);
    }
    if (_dragging && inertia) {
        Vec2 now = (content->anchoredPosition() - _previousPosition) / dt;
        // Blending smooths uneven pointer movement, a 0.02 s frame counting for a fifth, and lets
        // the speed die away while the finger rests before letting go.
        _velocity = Vec2::Lerp(_velocity, now, std::fmin(1.0f, dt * 10));
    }
    // Stored outside drags too, so the first frame of a drag does not measure an older, longer
    // move.
    _previousPosition = content->anchoredPosition();
}

float ScrollRect::horizontalNormalizedPosition() const {
    RectTransform* view = GetComponent<RectTransform>();
    if (!content || !view) return 0;
    Rect v = view->canvasRect(), c = content->canvasRect();
    if (c.width <= v.width) return v.x > c.x ? 1.0f : 0.0f;
    return (v.x - c.x) / (c.width - v.width);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
    RectTransform* view = GetComponent<RectTransform>();
    if (!content || !view) return;
    Rect v = view->canvasRect(), c = content->canvasRect();
    // The inverse of the getter: with the view's left at 0, widths 500 and 800 and a value of 0.5,
    // the content's left edge belongs at -150. Values outside 0 to 1 are not limited.
    float wantedMin = v.x - value * (c.width - v.width);
    Vec2 p = content->anchoredPosition();
    content->SetAnchoredPosition({p.x + wantedMin - c.x, p.y});
    _velocity.x = 0;
}

void ScrollRect::ReadFields(FieldReader& f) {
    f.ReadRef("content", _contentObject);
    // The reference resolves once the file is built; the check after it finds the rectangle.
    f.Defer([this, f] {
        if (!_contentObject) return;
        content = _contentObject->GetComponent<RectTransform>();
        if (!content) f.Fail("content", "\"" + _contentObject->name + "\" has no RectTransform");
    });
    f.Read("horizontal", horizontal);
    f.Read("vertical", vertical);
    f.ReadEnum("movementType", movementType,
               {{"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic}, {"Clamped", MovementType::Clamped}});
    f.Read("elasticity", elasticity);
    f.Read("inertia", inertia);
    f.Read("decelerationRate", decelerationRate);
    // At 0 a glide stops at once; at 1 it never slows down.
    if (decelerationRate < 0 || decelerationRate > 1) f.Fail("decelerationRate", "expected a number from 0 to 1");
    if (elasticity < 0) f.Fail("elasticity", "expected seconds, 0 or more");
}

void ScrollRect::RemapReferences(const CloneMap& map) { Remap(content, map); }

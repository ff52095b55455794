#pragma once
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "platform/ui/IPointerHandler.h"

class GameObject;
class RectTransform;

/// A view onto a larger content rectangle that the pointer drags (horizontally unless told otherwise).
/// Let go, the content glides on and slows down (inertia: `decelerationRate` of the speed is left after a
/// second); dragged past an end it follows the finger less and less and springs back when let go
/// (elastic, taking about `elasticity` seconds), or stops at the end (clamped), or goes anywhere
/// (unrestricted, for pagers that place the content themselves). The view is this object's rectangle.
/// Other handlers on the object (a pager) hear the same begin, drag and end events.
class ScrollRect : public ComponentOf<ScrollRect>, public IPointerHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    RectTransform* content = nullptr;
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    /// Canvas units per second.
    Vec2 velocity() const { return _velocity; }
    void StopMovement() { _velocity = {}; }
    bool dragging() const { return _dragging; }
    /// 0 with the content's left edge at the view's left, 1 with its right edge at the view's right.
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);

    bool WantsDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void LateUpdate() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    /// How far the content, moved by `delta`, must move back to sit inside its bounds.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    float CanvasScale() const;

    GameObject* _contentObject = nullptr;  // the file's reference, until it is resolved
    Vec2 _velocity;
    bool _dragging = false;
    Vec2 _pointerStart, _contentStart, _previousPosition;
};

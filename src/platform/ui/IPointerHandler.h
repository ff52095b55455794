#pragma once
#include "platform/ui/PointerEventData.h"

/// A component that reacts to the pointer. The event router finds it on the raycast-target element under
/// the pointer or on one of that element's ancestors. A press is followed by exactly one release (or, when
/// a dragging ancestor takes the gesture over, by OnPointerUp at the moment it does); a click comes only
/// when the release is over the element that was pressed.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    /// True for elements that take drags (scroll views): a drag that moves far enough goes to them, and
    /// its begin, moves and end go to every handler on the same object.
    virtual bool WantsDrag() const { return false; }
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

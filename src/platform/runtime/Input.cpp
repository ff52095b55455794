/*
 * Folds pointer events into state that can be polled: BeginFrame clears the one-frame flags and
 * lists, while the held button and position carry over.
 */
#include "platform/runtime/Input.h"
#include <algorithm>

bool Input::GetKeyDown(Key key) { return std::find(_keys.begin(), _keys.end(), key) != _keys.end(); }

void Input::BeginFrame() {
    _pressedThisFrame = false;
    _releasedThisFrame = false;
    _events.clear();
    _keys.clear();
}

void Input::Push(const PointerEvent& e) {
    _events.push_back(e);
    _position = e.position;
    // A press and release within one frame set both flags and leave _down false.
    switch (e.kind) {
    case PointerEvent::Kind::Press:
        _down = true;
        _pressedThisFrame = true;
        break;
    case PointerEvent::Kind::Release:
        _down = false;
        _releasedThisFrame = true;
        break;
    case PointerEvent::Kind::Drag: break;
    }
}

void Input::Reset() {
    BeginFrame();
    _down = false;
    _touchCount = 0;
    _position = {};
}

/*
 * Holds one frame's pointer events and key presses: BeginFrame empties the lists, so input must be
 * pushed after it, and whatever a consumer takes is gone for later ones.
 */
#include "platform/runtime/Input.h"
#include <algorithm>

bool Input::GetKeyDown(KeyCode key) { return std::find(_keys.begin(), _keys.end(), key) != _keys.end(); }

bool Input::GetKeyDownWithControl(KeyCode key) {
    return std::find(_controlKeys.begin(), _controlKeys.end(), key) != _controlKeys.end();
}

std::vector<PointerEvent> Input::TakeEvents() {
    std::vector<PointerEvent> taken;
    taken.swap(_events);
    return taken;
}

void Input::TakeKeys() {
    _keys.clear();
    _controlKeys.clear();
}

void Input::BeginFrame() {
    _events.clear();
    TakeKeys();
}

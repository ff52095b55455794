#include "platform/runtime/Input.h"
#include <algorithm>

bool Input::GetKeyDown(KeyCode key) { return std::find(_keys.begin(), _keys.end(), key) != _keys.end(); }

void Input::BeginFrame() {
    _events.clear();
    _keys.clear();
}

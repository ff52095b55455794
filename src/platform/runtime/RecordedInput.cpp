#include "platform/runtime/RecordedInput.h"
#include <algorithm>

RecordedInput::RecordedInput(std::vector<Event> events) : _events(std::move(events)) {
    std::stable_sort(_events.begin(), _events.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
}

void RecordedInput::Poll(int frame) {
    // Events of frames already passed still arrive (a replay started late), in order.
    while (_next < _events.size() && _events[_next].frame <= frame) Input::Push(_events[_next++].pointer);
}

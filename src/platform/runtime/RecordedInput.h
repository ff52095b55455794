#pragma once
#include <vector>
#include "platform/runtime/Input.h"

/// A recorded pointer stream that stands in for the device in headless runs: each event is delivered on
/// its frame, in the order given.
class RecordedInput : public InputSource {
public:
    struct Event {
        int frame;
        PointerEvent pointer;
    };
    /// Events must be sorted by frame (a stable sort keeps same-frame order).
    explicit RecordedInput(std::vector<Event> events);
    void Poll(int frame) override;
    bool finished() const { return _next >= _events.size(); }

private:
    std::vector<Event> _events;
    size_t _next = 0;
};

#include "behaviours/FrameByFrameAnimation.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

void FrameByFrameAnimation::Start() {
    _renderer = GetComponent<SpriteRenderer>();
    // Nothing to show on, or nothing to show: the object keeps its picture.
    if (!_renderer || frames.empty()) return;
    StartRoutine(Play());
}

Routine FrameByFrameAnimation::Play() {
    for (size_t n = 0;; n = (n + 1) % frames.size()) {
        _renderer->sprite = frames[n];
        co_await Seconds(interval);
    }
}

void FrameByFrameAnimation::ReadFields(FieldReader& f) { f.Read("interval", interval); }

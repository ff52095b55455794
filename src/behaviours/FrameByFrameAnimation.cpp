#include "behaviours/FrameByFrameAnimation.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "rendering/ArtSprite.h"

void FrameByFrameAnimation::Start() {
    _renderer = GetComponent<SpriteRenderer>();
    if (frames.empty() && !frameArt.empty()) {
        float frameSize = size;
        if (!(frameSize > 0)) {
            const ArtSprite* own = GetComponent<ArtSprite>();
            frameSize = own ? own->size : 30;
        }
        // A picture that fails to load was logged by Get; the others still play.
        for (const std::string& art : frameArt)
            if (auto sprite = ArtSprite::Get(art, frameSize)) frames.push_back(std::move(sprite));
    }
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

void FrameByFrameAnimation::ReadFields(FieldReader& f) {
    // A zero interval would spin the routine without ever letting a frame be seen.
    f.Read("interval", interval, 0.01f, 3600.0f);
    f.Read("frames", frameArt);
    for (size_t i = 0; i < frameArt.size(); ++i)
        ArtSprite::CheckArt(f, "frames[" + std::to_string(i) + "]", frameArt[i]);
    f.Read("size", size, 0.0f, ArtSprite::kMaxSize);
}

#pragma once
#include <memory>
#include <string>
#include <vector>
#include "common/ExecutionOrder.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Routine.h"
#include "platform/scene/Component.h"

class SpriteRenderer;

/// A flip-book: shows `frames` one after another on the object's sprite renderer, `interval` seconds
/// each, looping for ever from the first frame. A level file names the frames as pictures of assets/art/
/// (`frameArt`, read from "frames"), loaded when first enabled at `size` world units, or at the size of
/// the object's own ArtSprite when the file gives none.
class FrameByFrameAnimation : public ComponentOf<FrameByFrameAnimation> {
public:
    std::vector<std::shared_ptr<Sprite>> frames;
    float interval = 0.1f;  // seconds per frame
    std::vector<std::string> frameArt;
    /// World units of each frame's longer side; 0 takes the object's ArtSprite's size (30 without one).
    float size = 0;

    void Start() override;
    int ExecutionOrder() const override { return ExecutionOrder::Behaviours; }
    void ReadFields(FieldReader& f) override;

private:
    Routine Play();

    SpriteRenderer* _renderer = nullptr;
};

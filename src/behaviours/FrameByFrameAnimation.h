#pragma once
#include <memory>
#include <vector>
#include "common/ExecutionOrder.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Routine.h"
#include "platform/scene/Component.h"

class SpriteRenderer;

/// A flip-book: shows `frames` one after another on the object's sprite renderer, `interval` seconds
/// each, looping for ever from the first frame.
class FrameByFrameAnimation : public ComponentOf<FrameByFrameAnimation> {
public:
    std::vector<std::shared_ptr<Sprite>> frames;
    float interval = 0.1f;  // seconds per frame

    void Start() override;
    int ExecutionOrder() const override { return ExecutionOrder::Behaviours; }
    void ReadFields(FieldReader& f) override;

private:
    Routine Play();

    SpriteRenderer* _renderer = nullptr;
};

#pragma once
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class FluidGPU;
class GameObject;

/// A block of resting liquid for the GPU liquid: at Start it adds `count` particles in rows of `width`
/// world units, `spacing` apart, from its position (the block's lower left corner) upwards.
class FluidGPUBlock : public ComponentOf<FluidGPUBlock> {
public:
    FluidGPU* fluid = nullptr;
    int count = 1000;
    float width = 100;
    float spacing = 1.5f;

    void Start() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    GameObject* _fluidObject = nullptr;
};

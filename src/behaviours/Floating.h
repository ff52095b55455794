#pragma once
#include "common/ExecutionOrder.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

/// Bobs its object up and down about where it was placed: local y offset = sin(t × moveSpeed) × moveAmplitude.
class Floating : public ComponentOf<Floating> {
public:
    float moveAmplitude = 2;  // world units (in the parent's space)
    float moveSpeed = 2;      // radians per second

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Behaviours; }
    void ReadFields(FieldReader& f) override;

private:
    Vec3 _initialPos;  // local position when first enabled
    float _time = 0;   // seconds since then
};

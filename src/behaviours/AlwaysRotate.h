#pragma once
#include "common/ExecutionOrder.h"
#include "platform/scene/Component.h"

/// Spins its object at a constant rate in its own space.
class AlwaysRotate : public ComponentOf<AlwaysRotate> {
public:
    float rotationSpeed = 0;   // degrees per second about z
    float rotationSpeedY = 0;  // degrees per second about y

    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Behaviours; }
    void ReadFields(FieldReader& f) override;
};

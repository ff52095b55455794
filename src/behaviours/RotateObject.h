#pragma once
#include "common/ExecutionOrder.h"
#include "platform/scene/Component.h"

/// Marks the object whose rotation the liquid's ground field takes: when first enabled its Euler angles
/// become the fluid manager's groundCollisionsRotation.
class RotateObject : public ComponentOf<RotateObject> {
public:
    void Start() override;
    int ExecutionOrder() const override { return ExecutionOrder::Behaviours; }
};

#pragma once
#include "common/ExecutionOrder.h"
#include "platform/scene/Component.h"

class Collider2D;

/// Fills its collider's area with liquid once, when first enabled: the liquid that rests in a level from
/// the start. The amount is in units of capacity/300 (600 asks for twice the capacity: the surplus only
/// reuses frozen particles).
class FluidEmitter : public ComponentOf<FluidEmitter> {
public:
    int emitAsStart = 600;

    /// Consecutive rejected draws after which the area is taken to have no interior.
    static constexpr int kMaxRejectedDraws = 100000;

    void Start() override;
    int ExecutionOrder() const override { return ExecutionOrder::Emitters; }
    void ReadFields(FieldReader& f) override;

private:
    Collider2D* _collider = nullptr;
};

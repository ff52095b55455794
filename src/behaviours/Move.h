#pragma once
#include <vector>
#include "common/ExecutionOrder.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

/// Cycles its object through waypoints for ever: each frame it covers 1 % of the remaining way to the
/// current point (and turns 1 % towards that point's orientation), moving on once it is close enough.
class Move : public ComponentOf<Move> {
public:
    std::vector<Vec3> points;   // world positions
    std::vector<Vec3> orients;  // Euler degrees, one per point
    /// Squared distance (world units²) below which a waypoint counts as reached.
    float accuracy = 0;
    Vec3 targetPos;
    Vec3 targetOr;
    int indexp = 0;
    int indexo = 0;

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Behaviours; }
    void ReadFields(FieldReader& f) override;

private:
    // Share of the remaining way covered per frame.
    static constexpr float kStep = 0.01f;
};

#pragma once
#include <vector>
#include "common/ExecutionOrder.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

/// A hint in a level (a hand tracing the stroke to draw, an arrow): it follows `path` (local points of its
/// parent) over `period` seconds again and again, and hides for good once play starts.
class Tutorial : public ComponentOf<Tutorial> {
public:
    std::vector<Vec2> path;
    float period = 2;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    int ExecutionOrder() const override { return ExecutionOrder::UI; }
    void ReadFields(FieldReader& f) override;

    /// The point `t` seconds into the loop (a short rest at each end).
    Vec2 PointAt(float t) const;

private:
    int _subscription = 0;
    float _time = 0;
};

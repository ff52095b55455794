#pragma once
#include "level/ExecutionOrder.h"
#include "level/LevelSolution.h"
#include "platform/scene/Component.h"

/// Keeps the strokes of the current attempt as a solution; F5 writes them to the data folder as
/// "<level>.solution.json", with the frame the level was completed on when it was.
class SolutionRecorder : public ComponentOf<SolutionRecorder> {
public:
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::UI; }

    const LevelSolution& attempt() const { return _attempt; }
    /// Writes the attempt; false with a logged reason.
    bool Save();

private:
    LevelSolution _attempt;
    int _levelLoads = -1;
    bool _drawing = false;
};

#pragma once
#include "common/ExecutionOrder.h"
#include "level/LevelSolution.h"
#include "platform/runtime/Input.h"
#include "platform/scene/Component.h"

/// Keeps the strokes of the current attempt as a solution; F5 writes them to the data folder as
/// "<level>.solution.json", with the frame the level was completed on when it was.
class SolutionRecorder : public ComponentOf<SolutionRecorder> {
public:
    static inline SolutionRecorder* Instance = nullptr;

    void Awake() override { Instance = this; }
    void OnDestroy() override;
    void Update() override;
    /// A pointer event the drawing surface took.
    void Record(const PointerEvent& e);
    int ExecutionOrder() const override { return ExecutionOrder::UI; }

    const LevelSolution& attempt() const { return _attempt; }
    /// Writes the attempt; false with a logged reason.
    bool Save();

private:
    LevelSolution _attempt;
    void StartAttemptIfNew();

    int _levelLoads = -1;
    bool _drawing = false;
};

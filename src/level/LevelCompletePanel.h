#pragma once
#include "common/ExecutionOrder.h"
#include "platform/scene/Component.h"

/// The small panel shown when a level is won, until the reward screens replace it: its next-level control
/// (or Enter, after a short pause so the winning stroke's release is not taken for it) plays on.
class LevelCompletePanel : public ComponentOf<LevelCompletePanel> {
public:
    /// Seconds before Enter is taken.
    float inputDelay = 0.6f;

    void OnEnable() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::UI; }
    void ReadFields(FieldReader& f) override;

    /// The next-level control.
    void OnNextLevel();

private:
    float _shownAt = 0;
    bool _used = false;
};

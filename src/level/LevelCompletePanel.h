#pragma once
#include "level/ExecutionOrder.h"
#include "platform/scene/Component.h"

/// The small panel shown when a level is won, until the reward screens replace it: after a short pause a
/// press anywhere (or Enter) is its next-level control.
class LevelCompletePanel : public ComponentOf<LevelCompletePanel> {
public:
    /// Seconds before the panel takes a press, so the stroke that won is not taken for one.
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

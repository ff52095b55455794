#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class ChipmunkCollider;

/// A wind zone: pushes every particle inside it along the object's x axis. Its outline is drawn as
/// streaks blowing that way (WindStreaks), faster for a stronger wind.
class Wind : public ComponentOf<Wind>, public ISpecialFluidCollider {
public:
    float windPower = 10;  // world units / s²
    /// World units a second of the drawn streaks: a level's 10 to 40 reads from a breeze to a gale.
    static constexpr float kStreakBaseSpeed = 40;
    static constexpr float kStreakSpeedPerPower = 2;

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Items; }
    void ReadFields(FieldReader& f) override;

    void OnStartSpecialCollisions() override {}
    void OnCollideWithParticle(int pid, Collider2D* hit) override;
    void OnEndSpecialCollisions() override {}
    bool CheckCollisionsOnlyOncePerStep() override { return false; }

    Vec2 windDir() const { return _windDir; }

private:
    void UpdateDirection();

    Vec2 _windDir{1, 0};
    ChipmunkCollider* _chipmunkCollider = nullptr;
};

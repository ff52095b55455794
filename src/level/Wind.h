#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class ChipmunkCollider;

/// A wind zone: pushes every particle inside it along the object's x axis. Its outline is only a guide
/// for the designer and is hidden in play.
class Wind : public ComponentOf<Wind>, public ISpecialFluidCollider {
public:
    float windPower = 10;  // world units / s²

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

#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/scene/Component.h"

/// A coin hidden in the level art: a faint picture that brightens as the liquid comes near (HiddenSprite),
/// found when more than one particle touches it in one step; it grows and fades away.
class HiddenCoin : public ComponentOf<HiddenCoin>, public ISpecialFluidCollider {
public:
    static constexpr int kParticlesToCollect = 1;
    bool Collected = false;

    void Start() override;
    int ExecutionOrder() const override { return ExecutionOrder::Items; }
    void OnStartSpecialCollisions() override { _particlesOnThisStep = 0; }
    void OnCollideWithParticle(int, Collider2D*) override { ++_particlesOnThisStep; }
    void OnEndSpecialCollisions() override;
    bool CheckCollisionsOnlyOncePerStep() override { return true; }

    void Collect();

private:
    int _particlesOnThisStep = 0;
};

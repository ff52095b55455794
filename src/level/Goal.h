#pragma once
#include "level/ISpecialFluidCollider.h"
#include "platform/scene/Component.h"

/// A passive trigger zone: registered like the other items so the liquid reports it, and does nothing.
class Goal : public ComponentOf<Goal>, public ISpecialFluidCollider {
public:
    void Start() override;
    void OnStartSpecialCollisions() override {}
    void OnCollideWithParticle(int, Collider2D*) override {}
    void OnEndSpecialCollisions() override {}
    bool CheckCollisionsOnlyOncePerStep() override { return true; }
};

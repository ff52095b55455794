#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/scene/Component.h"

class ChipmunkCollider;

/// A drain: every particle that touches its trigger collider leaves play exactly as one that runs off the
/// screen does (frozen, so a tap pours it again). Not an item: nothing is collected. A drain drawn as a level
/// shape (a strip or block of any size, not the grate picture) gets light grate bars across it, so it never
/// reads as a wall.
class Drain : public ComponentOf<Drain>, public ISpecialFluidCollider {
public:
    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Items; }

    void OnStartSpecialCollisions() override {}
    void OnCollideWithParticle(int pid, Collider2D* hit) override;
    void OnEndSpecialCollisions() override {}
    /// Both passes of a step take what reached the drain, so nothing slips through between them.
    bool CheckCollisionsOnlyOncePerStep() override { return false; }

private:
    ChipmunkCollider* _chipmunkCollider = nullptr;
    bool _grateLaid = false;

    void LayGrate();
};

#pragma once

class Collider2D;

/// An item that reacts to the liquid. The game controller registers its collider, and the liquid's
/// engine-collider pass calls these around and during every pass, in this order.
class ISpecialFluidCollider {
public:
    virtual ~ISpecialFluidCollider() = default;
    virtual void OnStartSpecialCollisions() = 0;
    /// `pid` is the particle's slot; `hit` the item's trigger collider.
    virtual void OnCollideWithParticle(int pid, Collider2D* hit) = 0;
    virtual void OnEndSpecialCollisions() = 0;
    /// True for items whose layer takes part in the liquid's once-per-step query.
    virtual bool CheckCollisionsOnlyOncePerStep() = 0;
};

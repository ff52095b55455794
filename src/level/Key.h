#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class SpriteRenderer;

/// A key in the level: collected when more than one particle touches it in one step; it flies to the next
/// free key slot of the HUD and adds a key (at most three are held).
class Key : public ComponentOf<Key>, public ISpecialFluidCollider {
public:
    static constexpr int kParticlesToCollect = 1;
    static constexpr int kMaxKeys = 3;

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Items; }

    void OnStartSpecialCollisions() override { _particlesOnThisStep = 0; }
    void OnCollideWithParticle(int, Collider2D*) override { ++_particlesOnThisStep; }
    void OnEndSpecialCollisions() override;
    bool CheckCollisionsOnlyOncePerStep() override { return true; }

    void Collect();
    bool isCollected() const { return _isCollected; }

    /// Keeps the object's world scale at 1 under a scaled parent (the level root).
    static void KeepUnitWorldScale(Transform* t);

private:
    int _particlesOnThisStep = 0;
    bool _isCollected = false;
    SpriteRenderer* _renderer = nullptr;
    Vec4 fluidMaskUVRect{0, 0, 1, 1};
};


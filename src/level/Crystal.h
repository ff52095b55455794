#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class GameObject;
class SpriteRenderer;

/// A crystal that fills up: every touching particle counts (over all steps), and it is collected once more
/// than `toCollectCount` have touched it. `collectProgress` shows the share through its "_Progress".
class Crystal : public ComponentOf<Crystal>, public ISpecialFluidCollider {
public:
    int toCollectCount = 100;
    /// The renderer whose material shows the filling.
    GameObject* collectProgress = nullptr;
    bool Collected = false;
    float rotationSpeed = 90;
    float moveAmplitude = 2;
    float moveSpeed = 2;

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Items; }
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override { Remap(collectProgress, map); }

    void OnStartSpecialCollisions() override {}
    void OnCollideWithParticle(int, Collider2D*) override { ++_totalParticlesCount; }
    void OnEndSpecialCollisions() override;
    bool CheckCollisionsOnlyOncePerStep() override { return true; }

    /// Grows, waits and shrinks away.
    void Collect();
    /// Appears from nothing with a small overshoot.
    void ShowWithAnimation();
    int totalParticlesCount() const { return _totalParticlesCount; }

private:
    int _totalParticlesCount = 0;
    Vec3 _initialPos;
    float _time = 0;
    SpriteRenderer* _progressRenderer = nullptr;
};

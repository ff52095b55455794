#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

/// A coin of one liquid colour: spins and bobs, and is collected when more than nine particles of its
/// colour touch it in one step. Liquid of other colours passes through without collecting it.
class Star : public ComponentOf<Star>, public ISpecialFluidCollider {
public:
    static constexpr int kParticlesToCollect = 9;

    float rotationSpeed = 90;  // degrees per second
    float moveAmplitude = 2;
    float moveSpeed = 2;
    /// The liquid colour id that collects it; -1 (the default) matches no particle.
    int colorID = -1;
    bool Collected = false;

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Items; }
    void ReadFields(FieldReader& f) override;

    void OnStartSpecialCollisions() override;
    void OnCollideWithParticle(int pid, Collider2D* hit) override;
    void OnEndSpecialCollisions() override;
    bool CheckCollisionsOnlyOncePerStep() override { return true; }

    void Collect();

private:
    int _colorParticlesOnThisStep = 0;
    int _otherParticlesCountOnThisStep = 0;
    Vec3 _initialPos;
    float _time = 0;
    float _turn = 0;  // degrees about the vertical axis
};

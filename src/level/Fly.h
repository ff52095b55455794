#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/runtime/MathTypes.h"
#include "platform/runtime/Routine.h"
#include "platform/scene/Component.h"

class ChipmunkCollider;

/// A target of the level: bobs in the air and bursts when more than four particles touch it in one step
/// (engine-collider pass) or in one native pass. The level completes once every fly is collected.
class Fly : public ComponentOf<Fly>, public ISpecialFluidCollider {
public:
    /// Particles needed in one step, exclusive.
    static constexpr int kParticlesToCollect = 4;

    float moveSpeed = 1;
    float moveAmplitude = 2;  // world units
    bool Collected = false;
    /// Average contact point of the last step that touched the fly.
    Vec2 collideParticlesPos;

    void Start() override;
    void Update() override;
    int ExecutionOrder() const override { return ExecutionOrder::Items; }
    void ReadFields(FieldReader& f) override;

    void OnStartSpecialCollisions() override;
    void OnCollideWithParticle(int pid, Collider2D* hit) override;
    void OnEndSpecialCollisions() override;
    bool CheckCollisionsOnlyOncePerStep() override { return true; }

    /// Starts the "fly_explosion" animation; a repeated call while it plays only refreshes the time.
    void Collect();
    /// The animation's event: the burst effect, a haptic pulse, and the fly is gone a second later.
    void PlayExplosion();
    bool isCollecting() const { return _startCollecting; }

    /// The vertical bob items share: (0, sin(time × speed) × amplitude, 0).
    static Vec3 BobOffset(float time, float speed, float amplitude);

private:
    Routine FlyExplosion();
    Routine VanishLater();

    int _particlesOnThisStep = 0;
    bool _startCollecting = false;
    float _time = 0;
    Vec3 _itinialPos;
    ChipmunkCollider* _chipmunkCollider = nullptr;
    Vec2 _contactSum;
};

#pragma once
#include "common/ExecutionOrder.h"
#include "level/ISpecialFluidCollider.h"
#include "platform/runtime/MathTypes.h"
#include "platform/runtime/Routine.h"
#include "platform/scene/Component.h"

class Animator;
class ChipmunkCollider;

/// A target of the level: bobs in the air and bursts when more than four particles touch it in one step
/// (engine-collider pass) or in one native pass. The level completes once every fly is collected.
class Fly : public ComponentOf<Fly>, public ISpecialFluidCollider {
public:
    /// Particles needed in one step, exclusive.
    static constexpr int kParticlesToCollect = 4;
    /// The animator a fly gets when its level gives it none: an idle flap and "fly_explosion".
    static constexpr const char* kDefaultAnimator = "art/fly.anim.json";
    /// Flies start their animator up to this late, so that they do not flap in step.
    static constexpr float kMaxAnimatorDelay = 0.25f;

    float moveSpeed = 1;
    float moveAmplitude = 2;  // world units
    bool Collected = false;
    /// Average contact point of the last step that touched the fly.
    Vec2 collideParticlesPos;

    void Awake() override;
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
    /// The event of "fly_explosion": the burst effect, a haptic pulse, and the fly is gone a second later.
    void PlayExplosion();
    bool isCollecting() const { return _startCollecting; }

    /// The vertical bob items share: (0, sin(time × speed) × amplitude, 0).
    static Vec3 BobOffset(float time, float speed, float amplitude);

private:
    Routine VanishLater();

    int _particlesOnThisStep = 0;
    bool _startCollecting = false;
    float _time = 0;
    Vec3 _initialPos;
    ChipmunkCollider* _chipmunkCollider = nullptr;
    Animator* _animator = nullptr;
    Vec2 _contactSum;
};

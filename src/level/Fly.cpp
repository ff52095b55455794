/*
 * Bobs a target, counts the liquid particles that touch it and turns a large enough count into a
 * single burst. Contacts arrive two ways, through the start, collide and end calls of a liquid
 * step and through the collider polled in Update, and both lead to Collect. Collect latches
 * _startCollecting and starts the burst animation, or calls PlayExplosion itself when there is
 * none to play. VanishLater then sets Collected, the flag Game counts for the win.
 */
#include "level/Fly.h"
#include <cmath>
#include <stdexcept>
#include "fluid/ChipmunkCollider.h"
#include "fluid/Fluid.h"
#include "level/EffectsManager.h"
#include "level/Game.h"
#include "level/Haptic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/AnimatorController.h"
#include "sound/SoundEvents.h"

namespace {
// Collected is set only after this many seconds, so the win waits for it too.
constexpr float kVanishDelay = 1.0f;
constexpr const char* kExplosionState = "fly_explosion";
} // namespace

// Time 0.5, speed 2 and amplitude 2 give sin(1) × 2, about 1.68 up.
Vec3 Fly::BobOffset(float time, float speed, float amplitude) { return {0, std::sin(time * speed) * amplitude, 0}; }

void Fly::ReadFields(FieldReader& f) {
    f.Read("moveSpeed", moveSpeed);
    f.Read("moveAmplitude", moveAmplitude);
}

void Fly::Awake() {
    _animator = GetComponent<Animator>();
    if (_animator) return;
    try {
        // Loading comes first: if it throws, no animator is added and Collect bursts without an
        // animation.
        auto controller = AnimatorController::Load(kDefaultAnimator);
        _animator = gameObject()->AddComponent<Animator>();
        _animator->SetController(std::move(controller));
    } catch (const std::runtime_error& e) {
        Log::Error("{}: {}", gameObject()->name, e.what());
    }
}

void Fly::Start() {
    _time = Random::Simulation().Range(0.0f, 1.0f);
    // The bob is added to this fixed point, not to the current position, so it cannot drift.
    _initialPos = transform()->localPosition();
    _chipmunkCollider = GetComponent<ChipmunkCollider>();
    // A fly collected before its first frame keeps its burst playing.
    if (!_animator || _startCollecting) return;
    _animator->SetEnabled(false);
    Animator* animator = _animator;
    // The bob's random phase also sets the delay: a second draw would shift the random sequence the taps
    // pour from, and recorded solutions would no longer replay to the same frame.
    const float delay = _time * kMaxAnimatorDelay;
    Tween::DelayedCall(delay, [animator] { animator->SetEnabled(true); }).SetLink(gameObject());
}

void Fly::Update() {
    _time += Time::deltaTime;
    transform()->SetLocalPosition(_initialPos + BobOffset(_time, moveSpeed, moveAmplitude));
    transform()->SetLocalRotation(Quat{});
    if (_chipmunkCollider) {
        int count = 0;
        _chipmunkCollider->GetCollidedParticles(count);
        if (count > kParticlesToCollect) Collect();
    }
}

void Fly::OnStartSpecialCollisions() {
    _particlesOnThisStep = 0;
    _contactSum = {0, 0};
    collideParticlesPos = {0, 0};
}

void Fly::OnCollideWithParticle(int pid, Collider2D*) {
    // Once caught, the count stays 0 and OnEndSpecialCollisions returns early.
    if (_startCollecting) return;
    ++_particlesOnThisStep;
    if (Game::Instance && Game::Instance->fluid) {
        const FluidVec2 p = Game::Instance->fluid->particles[pid].pos;
        _contactSum += Vec2{p.x, p.y};
    }
}

void Fly::OnEndSpecialCollisions() {
    // Also keeps the average below from dividing by zero.
    if (_particlesOnThisStep == 0) return;
    if (_particlesOnThisStep > kParticlesToCollect) Collect();
    collideParticlesPos = _contactSum / (float)_particlesOnThisStep;
}

void Fly::Collect() {
    if (Game::Instance) Game::Instance->LastFlyCollectTime = Time::time;
    if (_startCollecting) return;
    _startCollecting = true;
    // Without this state no animation event would call PlayExplosion, so it is called directly.
    if (!_animator || !_animator->HasState(kExplosionState)) {
        PlayExplosion();
        return;
    }
    // Caught before its start delay ran out: the burst must not wait for it.
    _animator->SetEnabled(true);
    _animator->Play(kExplosionState);
}

void Fly::PlayExplosion() {
    if (Game::Instance && Game::Instance->haptic) Game::Instance->haptic->TriggerHardHaptic();
    SoundEvents::Instance().Play(SoundEvent::FlyBurst);
    if (EffectsManager::Instance) EffectsManager::Instance->PlayExplosionAtPosition(transform()->position());
    // Only the sprite goes now; the object stays active while VanishLater waits.
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->SetEnabled(false);
    StartRoutine(VanishLater());
}

Routine Fly::VanishLater() {
    co_await Seconds(kVanishDelay);
    // An inactive fly stays in Game's list, so it still counts as collected.
    Collected = true;
    gameObject()->SetActive(false);
}

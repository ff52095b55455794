/*
 * Makes a fly bob and burst. Contacts arrive two ways: Update polls the native collider, and the
 * special-collision callbacks count the touches of one pass. Both lead to Collect, which starts a
 * chain of routines: the burst frames, then PlayExplosion, then a delay after which the fly counts
 * as collected and is switched off.
 */
#include "level/Fly.h"
#include <cmath>
#include "fluid/ChipmunkCollider.h"
#include "fluid/Fluid.h"
#include "level/EffectsManager.h"
#include "level/Game.h"
#include "level/Haptic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "rendering/ArtSprite.h"
#include "sound/SoundEvents.h"

namespace {
// The burst's two frames; the explosion event fires as the second one ends.
constexpr const char* kBurstFrames[] = {"fly_burst_1", "fly_burst_2"};
constexpr float kBurstFrameSeconds = 0.08f;
constexpr float kVanishDelay = 1.0f;
} // namespace

Vec3 Fly::BobOffset(float time, float speed, float amplitude) { return {0, std::sin(time * speed) * amplitude, 0}; }

void Fly::ReadFields(FieldReader& f) {
    f.Read("moveSpeed", moveSpeed);
    f.Read("moveAmplitude", moveAmplitude);
}

void Fly::Start() {
    _time = Random::Range(0.0f, 1.0f);
    _itinialPos = transform()->localPosition();
    _chipmunkCollider = GetComponent<ChipmunkCollider>();
}

void Fly::Update() {
    _time += Time::deltaTime;
    transform()->SetLocalPosition(_itinialPos + BobOffset(_time, moveSpeed, moveAmplitude));
    transform()->SetLocalRotation(Quat{});
    if (_chipmunkCollider) {
        int count = 0;
        _chipmunkCollider->GetCollidedParticles(count);
        // Exclusive, so the fifth particle triggers it.
        if (count > kParticlesToCollect) Collect();
    }
}

// Clears the counts for each pass, so contacts do not add up across steps as they do for Crystal.
void Fly::OnStartSpecialCollisions() {
    _particlesOnThisStep = 0;
    _contactSum = {0, 0};
    collideParticlesPos = {0, 0};
}

void Fly::OnCollideWithParticle(int pid, Collider2D*) {
    // Once the burst has begun, contacts are ignored and this path no longer calls Collect.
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
    // Set ahead of the guard so that repeated calls still refresh the time; the burst itself
    // starts only once.
    if (Game::Instance) Game::Instance->LastFlyCollectTime = Time::time;
    if (_startCollecting) return;
    _startCollecting = true;
    StartRoutine(FlyExplosion());
}

// The "fly_explosion" state: the burst frames, then its event.
Routine Fly::FlyExplosion() {
    auto* renderer = GetComponent<SpriteRenderer>();
    auto* art = GetComponent<ArtSprite>();
    for (const char* frame : kBurstFrames) {
        // A missing renderer, art or sprite skips only the picture. The waits still run, so
        // PlayExplosion always comes after two frames, 0.16 s.
        if (renderer && art)
            if (auto sprite = ArtSprite::Get(frame, art->size)) renderer->sprite = sprite;
        co_await Seconds(kBurstFrameSeconds);
    }
    PlayExplosion();
}

void Fly::PlayExplosion() {
    if (Game::Instance && Game::Instance->haptic) Game::Instance->haptic->TriggerHardHaptic();
    SoundEvents::Instance().Play(SoundEvent::FlyBurst);
    if (EffectsManager::Instance) EffectsManager::Instance->PlayExplosionAtPosition(transform()->position());
    // Only the sprite is hidden here; the object stays active until VanishLater has run.
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->SetEnabled(false);
    StartRoutine(VanishLater());
}

Routine Fly::VanishLater() {
    co_await Seconds(kVanishDelay);
    // Set about 1.16 s after Collect (0.16 s of frames plus 1 s), whereas isCollecting() is true
    // from the start.
    Collected = true;
    gameObject()->SetActive(false);
}

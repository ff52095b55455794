/*
 * Spins and bobs a coin, and collects it when enough liquid of its own colour touches it at once.
 * A collision pass resets the counters, sorts the touching particles by colour, then compares the
 * matching count with the threshold, in that order. Collecting runs once: it plays the feedback,
 * shrinks the coin and finally deactivates its object.
 */
#include "level/Star.h"
#include "common/UtilsSprite.h"
#include "fluid/Fluid.h"
#include "level/Fly.h"
#include "level/Game.h"
#include "level/Haptic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "sound/SoundEvents.h"

namespace {
constexpr float kSpriteAlpha = 0.75f;
constexpr float kCollectSeconds = 0.5f;

void SetAlpha(SpriteRenderer* r) {
    if (r) r->color.a = kSpriteAlpha;
}
} // namespace

void Star::ReadFields(FieldReader& f) {
    f.Read("rotationSpeed", rotationSpeed);
    f.Read("moveAmplitude", moveAmplitude);
    f.Read("moveSpeed", moveSpeed);
    f.Read("colorID", colorID);
}

void Star::Start() {
    // Two turned copies give the spinning coin its thickness.
    if (auto* own = GetComponent<SpriteRenderer>()) {
        SpriteRenderer* first = Utils::CreateSpriteClone(*own, transform());
        first->transform()->SetLocalEulerAngles({0, 60, 0});
        first->transform()->SetLocalScale({0.9f, 1, 1});
        SpriteRenderer* second = Utils::CreateSpriteClone(*own, transform());
        second->transform()->SetLocalEulerAngles({0, 30, 0});
        second->transform()->SetLocalScale({1, 0.9f, 1});
        first->transform()->SetLocalPosition({0, 0, 0});
        second->transform()->SetLocalPosition({0, 0, 0});
        for (SpriteRenderer* r : {own, first, second}) SetAlpha(r);
    }
    Collected = false;
    // A random starting angle and bob time keep several coins from moving in step.
    _turn = Random::Simulation().Range(0.0f, 180.0f);
    // Update places the coin relative to this point, so a later change to its local position is
    // overwritten.
    _initialPos = transform()->localPosition();
    _time = Random::Simulation().Range(0.0f, 100.0f);
}

void Star::Update() {
    _turn += rotationSpeed * Time::deltaTime;
    _time += Time::deltaTime;
    transform()->SetLocalEulerAngles({0, _turn, 0});
    transform()->SetLocalPosition(_initialPos + Fly::BobOffset(_time, moveSpeed, moveAmplitude));
}

void Star::OnStartSpecialCollisions() {
    _colorParticlesOnThisStep = 0;
    _otherParticlesCountOnThisStep = 0;
}

void Star::OnCollideWithParticle(int pid, Collider2D*) {
    if (Collected || !Game::Instance || !Game::Instance->fluid) return;
    if ((int)Game::Instance->fluid->particles[pid].color == colorID) ++_colorParticlesOnThisStep;
    else ++_otherParticlesCountOnThisStep;
}

void Star::OnEndSpecialCollisions() {
    // Strictly more: nine matching particles leave the coin, ten collect it, and touches from
    // earlier steps do not add up.
    if (_colorParticlesOnThisStep > kParticlesToCollect) Collect();
}

void Star::Collect() {
    if (Collected) return;
    // Set before the shrink starts, so further calls cannot repeat the sound and haptic.
    Collected = true;
    if (Game::Instance && Game::Instance->haptic) Game::Instance->haptic->TriggerHardHaptic();
    SoundEvents::Instance().Play(SoundEvent::Coin);
    GameObject* go = gameObject();
    // The object stays active for the half second of shrinking, so Update keeps turning it until
    // then.
    Tween::ScaleTo(transform(), 0.0f, kCollectSeconds).OnComplete([go] { go->SetActive(false); });
}

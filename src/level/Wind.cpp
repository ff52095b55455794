/*
 * Pushes liquid particles along the object's turned x axis. The force comes either from Update,
 * for the particles the attached collider reports, or from the per-particle callback; both use the
 * direction UpdateDirection last stored.
 */
#include "level/Wind.h"
#include "common/UtilsGeometry.h"
#include "fluid/ChipmunkCollider.h"
#include "fluid/Fluid.h"
#include "level/Game.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "rendering/WindStreaks.h"
#include "sound/SoundEvents.h"

void Wind::ReadFields(FieldReader& f) { f.Read("windPower", windPower); }

void Wind::Start() {
    _chipmunkCollider = GetComponent<ChipmunkCollider>();
    // Its outline is drawn as moving streaks, so a player reads where the wind blows and which way.
    auto* streaks = GetComponent<WindStreaks>();
    if (!streaks) streaks = gameObject()->AddComponent<WindStreaks>();
    // A power of 10 gives 40 + 2 * 10 = 60 units a second.
    streaks->speed = kStreakBaseSpeed + kStreakSpeedPerPower * windPower;
    UpdateDirection();
}

void Wind::UpdateDirection() {
    _windDir = Utils::rotateVector2({1, 0}, {0, 0}, transform()->eulerAngles().z * 0.017453292f);
}

void Wind::Update() {
    // Refreshed before the early return, so the direction follows a turning zone even without a
    // collider or fluid.
    UpdateDirection();
    Fluid* fluid = Game::Instance ? Game::Instance->fluid : nullptr;
    if (!_chipmunkCollider || !fluid) return;
    int count = 0;
    const std::vector<int32_t>& pids = _chipmunkCollider->GetCollidedParticles(count);
    // Twice the power here: 10 gives a force of 20, while the callback passes 10.
    for (int i = 0; i < count; ++i) fluid->SetForce(pids[i], _windDir * windPower * 2);
    if (count > 0) SoundEvents::Instance().Play(SoundEvent::Wind);  // the table spaces the whooshes out
}

void Wind::OnCollideWithParticle(int pid, Collider2D*) {
    if (Game::Instance && Game::Instance->fluid) Game::Instance->fluid->SetForce(pid, _windDir * windPower);
    SoundEvents::Instance().Play(SoundEvent::Wind);
}

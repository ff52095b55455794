/*
 * Keeps the child effects as a reusable pool, stopped at wake-up and reached through a static
 * instance.
 */
#include "level/EffectsManager.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/GameObject.h"

void EffectsManager::Awake() {
    Instance = this;
    explosionEffects = gameObject()->GetComponentsInChildren<ParticleEffect>(true);
    for (ParticleEffect* effect : explosionEffects) effect->Stop(true);
}

void EffectsManager::OnDestroy() {
    // Leaves the pointer alone if another manager has taken over since.
    if (Instance == this) Instance = nullptr;
}

bool EffectsManager::PlayExplosionAtPosition(Vec3 position) {
    for (ParticleEffect* effect : explosionEffects) {
        if (effect->isPlaying()) continue;
        effect->transform()->SetPosition(position);
        // An effect's object may be inactive, so it is activated before playing.
        effect->gameObject()->SetActive(true);
        effect->Play();
        return true;
    }
    return false;
}

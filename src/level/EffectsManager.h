#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class ParticleEffect;

/// The pool of explosion effects (the particle effects among its children): a burst takes the first idle
/// one; with none idle the request shows nothing.
class EffectsManager : public ComponentOf<EffectsManager> {
public:
    static inline EffectsManager* Instance = nullptr;
    std::vector<ParticleEffect*> explosionEffects;

    void Awake() override;
    void OnDestroy() override;
    /// False when every pooled effect was busy.
    bool PlayExplosionAtPosition(Vec3 position);
};

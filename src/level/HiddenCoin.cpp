/*
 * Counts the particles touching the coin in each collision pass and collects it when one pass
 * brings enough. Collected is set at once, while the object stays on until its tween ends.
 */
#include "level/HiddenCoin.h"
#include "level/Game.h"
#include "level/Haptic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "rendering/HiddenSprite.h"
#include "sound/SoundEvents.h"

namespace {
constexpr float kRevealSeconds = 1.0f;
} // namespace

void HiddenCoin::Start() {
    if (!GetComponent<HiddenSprite>()) gameObject()->AddComponent<HiddenSprite>();
}

void HiddenCoin::OnEndSpecialCollisions() {
    // Touches do not add up over passes: one particle in each of two passes counts 1 and 1, and
    // neither exceeds 1.
    if (_particlesOnThisStep > kParticlesToCollect && !Collected) Collect();
}

void HiddenCoin::Collect() {
    if (Collected) return;
    // Set before the tweens, so passes during the fade cannot collect it again.
    Collected = true;
    if (Game::Instance && Game::Instance->haptic) Game::Instance->haptic->TriggerHardHaptic();
    SoundEvents::Instance().Play(SoundEvent::HiddenCoin);
    GameObject* go = gameObject();
    Tween::ScaleTo(transform(), 2.0f, kRevealSeconds).SetEase(Ease::Linear).OnComplete([go] { go->SetActive(false); });
    if (auto* renderer = GetComponent<SpriteRenderer>())
        Tween::To([renderer] { return renderer->color.a; }, [renderer](float a) { renderer->color.a = a; }, 0.0f,
                  kRevealSeconds)
            .SetEase(Ease::Linear)
            .SetLink(go);
}

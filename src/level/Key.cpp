/*
 * Turns particle contact into a collected key: hits are counted through a collision pass, and
 * enough of them start Collect, which flies the key to a HUD slot. The stored key count rises on
 * arrival, not on contact. Until then Start and Update keep the key's mask rectangle and scale in
 * step with the level it sits in.
 */
#include "level/Key.h"
#include <algorithm>
#include "level/Game.h"
#include "level/HUD.h"
#include "level/Haptic.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"
#include "progression/UserProgress.h"
#include "rendering/HiddenSprite.h"
#include "sound/SoundEvents.h"

namespace {
constexpr float kFlySeconds = 1.0f;
} // namespace


// Cancels the parent's scale with its inverse: a parent at 2 gives a local scale of 0.5. The
// parent's x stands for all axes, so its scale must be uniform. A zero scale is skipped to avoid
// dividing by it.
void Key::KeepUnitWorldScale(Transform* t) {
    if (Transform* parent = t->parent()) {
        const float sx = parent->localScale().x;
        if (sx != 0) t->SetLocalScale({1 / sx, 1 / sx, 1 / sx});
    }
}

void Key::Start() {
    _renderer = GetComponent<SpriteRenderer>();
    Transform* parent = transform()->parent();
    // The parent's sprite is the reference for the mask rectangle; without both sprites the
    // default rectangle 0, 0, 1, 1 stays.
    SpriteRenderer* level = parent ? parent->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    if (_renderer && _renderer->sprite && level && level->sprite)
        fluidMaskUVRect = HiddenSprite::MaskUVRect(*_renderer->sprite, transform()->localPosition(), *level->sprite);
}

void Key::Update() {
    KeepUnitWorldScale(transform());
    if (_renderer)
        _renderer->propertyBlock.SetColor("_MaskUV_Rect",
                                          ColorF{fluidMaskUVRect.x, fluidMaskUVRect.y, fluidMaskUVRect.z, fluidMaskUVRect.w});
}

void Key::OnEndSpecialCollisions() {
    if (_particlesOnThisStep > kParticlesToCollect) Collect();
}

void Key::Collect() {
    if (_isCollected) return;
    _isCollected = true;
    if (Game::Instance && Game::Instance->haptic) Game::Instance->haptic->TriggerHardHaptic();
    SoundEvents::Instance().Play(SoundEvent::Key);
    transform()->SetParent(nullptr);
    HUD* hud = HUD::Instance;
    // The slot index equals the keys already held, limited to the last slot: with three slots and
    // three keys, 3 becomes 2. The inner max keeps the upper bound at 0 when there are no slots.
    const int slot = std::clamp(UserProgress::Instance().KeysCount(), 0, std::max(0, (hud ? hud->KeySlotCount() : 1) - 1));
    // Captures just the slot number and looks the HUD up again, because the flight takes time and
    // the HUD may be gone when it ends.
    auto arrive = [slot] {
        if (HUD::Instance) HUD::Instance->FillKeySlot(slot);
        UserProgress& progress = UserProgress::Instance();
        progress.SetKeysCount(std::min(kMaxKeys, progress.KeysCount() + 1));
        progress.SaveToDisk();
    };
    // With no slot to fly to, the key is credited at once, so it still counts.
    if (!hud || hud->KeySlotCount() == 0) {
        arrive();
        return;
    }
    Vec3 target = hud->KeySlotWorldPosition(slot);
    // Keeps the key at its own depth during the flight; the slot's z belongs to the interface.
    target.z = transform()->position().z;
    Tween::RotateTo(transform(), Vec3{0, 0, 0}, kFlySeconds).SetEase(Ease::OutQuad);
    Tween::MoveTo(transform(), target, kFlySeconds).SetEase(Ease::OutQuad).OnComplete(arrive);
}


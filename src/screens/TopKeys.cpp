/*
 * Redraws the key row from the stored key count every Update, then in LateUpdate moves the level's
 * key slots to the world points behind the images. Repeating this each frame lets the slots follow
 * camera and layout changes.
 */
#include "screens/TopKeys.h"
#include <algorithm>
#include <string>
#include "level/HUD.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "progression/UserProgress.h"
#include "screens/Widgets.h"

void TopKeys::Awake() { Instance = this; }

void TopKeys::Start() {
    keys.clear();
    // A key image that isn't found is skipped, so the loops below go by keys.size(), not 3.
    for (int i = 0; i < 3; ++i)
        if (auto* key = Widgets::Find<Image>(transform(), "Key" + std::to_string(i))) keys.push_back(key);
    Refresh();
}

void TopKeys::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void TopKeys::Show() { gameObject()->SetActive(true); }

void TopKeys::Hide() { gameObject()->SetActive(false); }

void TopKeys::Refresh() {
    // Capped at the row's length; with one key held the alphas are 1, 0.25, 0.25.
    int held = std::min(UserProgress::Instance().KeysCount(), (int)keys.size());
    for (int i = 0; i < (int)keys.size(); ++i) keys[i]->color = {1, 1, 1, i < held ? 1.0f : kMissingAlpha};
}

void TopKeys::PinLevelSlots() {
    HUD* hud = HUD::Instance;
    const Camera* camera = Camera::main();
    if (!hud || !camera) return;
    for (int i = 0; i < hud->KeySlotCount() && i < (int)keys.size(); ++i) {
        Transform* slot = hud->keySlots[i];
        if (auto* sprite = slot->gameObject()->GetComponent<SpriteRenderer>(); sprite && sprite->enabled()) sprite->SetEnabled(false);
        const Vec2 centre = Widgets::ScreenCenter(keys[i]);
        const Vec3 world = camera->ScreenToWorldPoint({centre.x, centre.y, 0});
        // Only x and y come from the screen; the slot keeps its own depth.
        slot->SetPosition({world.x, world.y, slot->position().z});
    }
}

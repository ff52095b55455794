/*
 * Builds a plain white sprite of a given world size from a tiny texture and puts it on the
 * object's renderer in Awake. The size is therefore read once, and changing it later does not
 * rebuild the sprite.
 */
#include "level/PlainSprite.h"
#include <algorithm>
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace {
constexpr int kWidth = 8, kHeight = 16;
} // namespace

std::shared_ptr<Sprite> PlainSprite::Create(Vec2 size) {
    if (size.x <= 0 || size.y <= 0) return nullptr;
    // A few white pixels stretched over the rectangle; the rect uses as much of them as its shape allows.
    auto texture = std::make_shared<Texture2D>(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) texture->SetPixel(x, y, {1, 1, 1, 1});
    texture->Apply();
    // The smaller ratio keeps the rect inside the texture on both axes. For 320 × 568 it is
    // min(0.025, 0.028) = 0.025, giving a rect of 8 × 14.2 pixels, which at that density spans 320
    // × 568 units again.
    const float ppu = std::min((float)kWidth / size.x, (float)kHeight / size.y);
    auto sprite = Sprite::Create(texture, {0.5f, 0.5f}, ppu);
    sprite->rect.width = size.x * ppu;
    sprite->rect.height = size.y * ppu;
    sprite->name = "plain";
    return sprite;
}

void PlainSprite::ReadFields(FieldReader& f) { f.Read("size", size); }

void PlainSprite::Awake() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<SpriteRenderer>();
    renderer->sprite = Create(size);
}

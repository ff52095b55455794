/*
 * Works out which part of the level's sprite this object's sprite covers and passes it to the
 * shader as "_MaskUV_Rect". Start computes the rectangle once, taking the parent's sprite as the
 * level, and Update writes it to the renderer's property block. Keeping it there rather than in
 * the material lets hidden sprites share one material.
 */
#include "rendering/HiddenSprite.h"

#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace {
// A sprite's bounds in its own object's space: its rectangle placed around the pivot, world units.
void LocalBounds(const Sprite& s, Vec2& min, Vec2& max) {
    Vec2 size = s.size();
    // A 4 × 2 sprite with its pivot at (0.5, 0.5) spans (-2, -1) to (2, 1).
    min = {-s.pivot.x * size.x, -s.pivot.y * size.y};
    max = min + size;
}
} // namespace

// Gives the lower corner in x, y and the upper in z, w. With centred pivots, a 2 × 2 sprite at (1,
// 0) in an 8 × 4 level spans (0, -1) to (2, 1) and yields (0.5, 0.25, 0.75, 0.75). Only the
// position is taken into account, not rotation or scale.
Vec4 HiddenSprite::MaskUVRect(const Sprite& own, Vec3 localPosition, const Sprite& level) {
    Vec2 ownMin, ownMax, levelMin, levelMax;
    LocalBounds(own, ownMin, ownMax);
    LocalBounds(level, levelMin, levelMax);
    ownMin += localPosition.xy();
    ownMax += localPosition.xy();
    Vec2 levelSize = levelMax - levelMin;
    // A level without area cannot be divided by, so the full 0 to 1 range is used.
    if (levelSize.x <= 0 || levelSize.y <= 0) return {0, 0, 1, 1};
    return {(ownMin.x - levelMin.x) / levelSize.x, (ownMin.y - levelMin.y) / levelSize.y,
            (ownMax.x - levelMin.x) / levelSize.x, (ownMax.y - levelMin.y) / levelSize.y};
}

std::shared_ptr<Material> HiddenSprite::SharedMaterial() {
    static std::shared_ptr<Material> material = Material::Create("HiddenSprite");
    return material;
}

void HiddenSprite::Start() {
    _renderer = GetComponent<SpriteRenderer>();
    if (_renderer && !_renderer->sharedMaterial) _renderer->sharedMaterial = SharedMaterial();
    Transform* parent = transform()->parent();
    SpriteRenderer* level = parent ? parent->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    if (_renderer && _renderer->sprite && level && level->sprite)
        _fluidMaskUVRect = MaskUVRect(*_renderer->sprite, transform()->localPosition(), *level->sprite);
}

void HiddenSprite::Update() {
    if (_renderer)
        _renderer->propertyBlock.SetColor("_MaskUV_Rect",
                                          ColorF{_fluidMaskUVRect.x, _fluidMaskUVRect.y, _fluidMaskUVRect.z, _fluidMaskUVRect.w});
}

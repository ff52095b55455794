/*
 * Loads a vector picture, hands its texture to the liquid as ground and draws the same texture
 * with a sprite, so what is seen lines up with what collides.
 */
#include "level/GroundPicture.h"
#include "fluid/Fluid.h"
#include "level/Game.h"
#include "level/LevelObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VectorArt.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"

namespace {
// Behind the liquid and the level's pieces, over the level card.
constexpr int kSortingOrder = -500;
} // namespace

void GroundPicture::ReadFields(FieldReader& f) {
    f.Read("picture", picture);
    f.Read("pixels", pixels);
    if (picture.empty()) f.Fail("picture", "expected the path of a picture (\"art/ground_hill\")");
    if (!Assets::Inside(picture)) f.Fail("picture", Assets::Outside(picture));
    if (pixels < 16 || pixels > 4096) f.Fail("pixels", "expected 16 to 4096");
}

void GroundPicture::Start() {
    _texture = VectorArt::LoadTexture(Assets::Path(picture + ".svg"), pixels);
    Fluid* fluid = Game::Instance ? Game::Instance->fluid : nullptr;
    if (!_texture) {
        Log::Error("ground picture {}: cannot read {}", gameObject()->name, Assets::Path(picture + ".svg"));
        return;
    }
    LevelObject* level = gameObject()->GetComponentInParent<LevelObject>();
    // Without a LevelObject above it, the picture's own transform places the ground.
    if (fluid) fluid->InitGround(_texture.get(), level ? level->transform() : transform());
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<SpriteRenderer>();
    // Pixels per world unit, so the resolution changes the detail and not the size: a 512-pixel
    // texture is 512 / (512 / H) = H units tall, H being kGroundTextureWorldHeight.
    renderer->sprite = Sprite::Create(_texture, {0.5f, 0.5f}, (float)_texture->height() / Fluid::kGroundTextureWorldHeight);
    renderer->sortingOrder = kSortingOrder;
}

void GroundPicture::OnDestroy() {
    Fluid* fluid = Game::Instance ? Game::Instance->fluid : nullptr;
    // A picture that failed to load has no texture and leaves the liquid's ground as it is.
    if (fluid && _texture && fluid->HaveGroundTexture) fluid->InitGround(nullptr, nullptr);
}

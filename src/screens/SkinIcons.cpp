/*
 * Fills an image with a skin's rendered preview, keeping the sprite in a map keyed by the skin's
 * address, so later requests for the same Skin object reuse it until Clear empties the map.
 */
#include "screens/SkinIcons.h"
#include <map>
#include <memory>
#include "platform/render/Graphics.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "progression/Skin.h"
#include "rendering/SkinPreview.h"

namespace {
std::map<const Skin*, std::shared_ptr<Sprite>>& Cache() {
    static std::map<const Skin*, std::shared_ptr<Sprite>> cache;
    return cache;
}
}

void SkinIcons::Apply(const Skin& skin, Image& image) {
    if (!Graphics::available()) {
        skin.InitImageWithSkinIcon(image);
        return;
    }
    auto& cache = Cache();
    auto it = cache.find(&skin);
    if (it == cache.end()) {
        // A failed render is stored as a null sprite, so it isn't tried again before Clear.
        std::shared_ptr<Sprite> sprite;
        if (auto texture = SkinPreview::Render(skin, SkinPreview::kDefaultSize, {0, 0, 0, 0})) sprite = Sprite::Create(texture);
        it = cache.emplace(&skin, sprite).first;
    }
    if (!it->second) {
        skin.InitImageWithSkinIcon(image);
        return;
    }
    image.sprite = it->second;
    image.color = {1, 1, 1, 1};
}

void SkinIcons::Clear() { Cache().clear(); }

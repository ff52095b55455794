/*
 * Turns a named vector picture into a sprite and puts it on the object's renderer. ReadFields
 * checks the name and size, and Awake then fetches the sprite through Get, whose cache lets
 * objects with the same picture and size share one.
 */
#include "rendering/ArtSprite.h"
#include <cmath>
#include <filesystem>
#include <map>
#include "platform/render/SpriteRenderer.h"
#include "platform/render/VectorArt.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Assets.h"

namespace {
// Too few pixels and the outline blurs away even when the sprite is drawn small.
constexpr int kMinPixels = 32;
} // namespace

std::shared_ptr<Sprite> ArtSprite::Get(const std::string& art, float size) {
    static std::map<std::pair<std::string, float>, std::shared_ptr<Sprite>> loaded;
    // A failed load leaves the slot null, so the next request for it tries again.
    auto& slot = loaded[{art, size}];
    if (!slot) {
        // Past the largest raster a picture is drawn from a coarser one rather than eating gigabytes.
        const float wanted = std::ceil(std::min(size, kMaxSize) * kPixelsPerUnit);
        // Size 30 gives 120 pixels; size 5 gives 20, which is raised to 32.
        const int pixels = std::clamp((int)wanted, kMinPixels, VectorArt::kMaxPixels);
        slot = VectorArt::LoadArtSprite(art, pixels, size);
    }
    return slot;
}

void ArtSprite::Awake() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<SpriteRenderer>();
    // A sprite already set on the renderer wins over the picture.
    if (!renderer->sprite && !art.empty()) renderer->sprite = Get(art, size);
}

void ArtSprite::ReadFields(FieldReader& f) {
    f.Read("art", art);
    f.Read("size", size, 0.0f, kMaxSize);
    CheckArt(f, "art", art);
    // Written as a negation so that NaN fails as well as zero.
    if (!(size > 0)) f.Fail("size", "must be positive");
}

void ArtSprite::CheckArt(FieldReader& f, const std::string& field, const std::string& art) {
    if (art.empty()) f.Fail(field.c_str(), "names no picture");
    if (!Assets::Inside("art/" + art)) f.Fail(field.c_str(), Assets::Outside(art));
    if (!std::filesystem::is_regular_file(Assets::Path("art/" + art + ".svg")))
        f.Fail(field.c_str(), "no picture " + Assets::Path("art/" + art + ".svg"));
}

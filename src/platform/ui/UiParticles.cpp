/*
 * Turns the particles of the ParticleEffect on the same object into rotated, tinted quads in the
 * canvas batch. The effect owns the particles and their motion; this code only reads them at each
 * draw.
 */
#include "platform/ui/UiParticles.h"
#include <cmath>
#include "platform/render/ParticleEffect.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiBatch.h"

void UiParticles::Awake() {
    if (auto* effect = GetComponent<ParticleEffect>()) effect->drawnByCameras = false;
}

void UiParticles::Draw(UiBatch& batch) {
    auto* effect = GetComponent<ParticleEffect>();
    if (!effect || effect->particleCount() == 0) return;
    // Cleared again here because an effect added after Awake ran would otherwise be drawn by the
    // cameras too.
    effect->drawnByCameras = false;
    const Sprite* sprite = effect->sprite.get();
    batch.SetTexture(sprite && sprite->texture ? sprite->texture.get() : nullptr);
    Vec2 uv0{0, 0}, uv1{1, 1};
    if (sprite && sprite->texture) {
        float tw = (float)sprite->texture->width(), th = (float)sprite->texture->height();
        // The sprite's pixel rectangle becomes texture fractions; without a texture the full 0 to
        // 1 range stays.
        uv0 = {sprite->rect.x / tw, sprite->rect.y / th};
        uv1 = {sprite->rect.xMax() / tw, sprite->rect.yMax() / th};
    }
    const Vec2 uvs[4] = {uv0, {uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}};
    ColorF tintColor = DrawColor();
    Vec2 origin = transform()->position().xy();
    for (const ParticleEffect::Particle& p : effect->particles()) {
        Vec2 c = p.position.xy() - origin;
        // The cosine and sine already carry the half size: size 10 at rotation 0 gives 5 and 0, so
        // the corners run from (-5, -5) through (-5, 5) and (5, 5) to (5, -5), the order AddQuad
        // expects.
        float h = p.size * 0.5f, r = p.rotation * kDeg2Rad, cs = std::cos(r) * h, sn = std::sin(r) * h;
        const Vec2 quad[4] = {c + Vec2{-cs + sn, -sn - cs}, c + Vec2{-cs - sn, -sn + cs}, c + Vec2{cs - sn, sn + cs}, c + Vec2{cs + sn, sn - cs}};
        ColorF pc{p.color.r * tintColor.r, p.color.g * tintColor.g, p.color.b * tintColor.b, p.color.a * tintColor.a};
        // Alpha falls linearly with age: at 0.5 of a lifetime of 2 it keeps 0.75. The clamp stops
        // an age past the lifetime from making it negative.
        if (effect->fadeOut && p.lifetime > 0) pc.a *= std::fmax(0.0f, 1 - p.age / p.lifetime);
        batch.AddQuad(quad, uvs, pc);
    }
}

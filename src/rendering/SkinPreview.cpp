#include "rendering/SkinPreview.h"

#include <cmath>
#include <cstdint>
#include <vector>
#include "fluid/Fluid.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/LayerMask.h"
#include "progression/Skin.h"
#include "rendering/FluidDistanceFieldRenderer.h"
#include "rendering/FluidQuad.h"
#include "rendering/FluidSkinApplier.h"
#include "rendering/FluidSpritesRenderer.h"

namespace {
// A layer of its own, so the preview camera sees only the preview and nothing of the level.
constexpr int kPreviewLayer = 31;
// The liquid's interaction radius the renderers were tuned with (settings.json), world units.
constexpr float kH = 8;
// Spacing of the preview's liquid, world units: the game's settled liquid has its nearest neighbour about
// 2.5 away and 18 to 27 neighbours, which the size-by-count skins are tuned for.
constexpr float kSpacing = 2.9f;

// A small generator of its own: the previews must not move the engine's random stream.
struct Jitter {
    uint32_t state = 0x2545F491u;
    float Next() {  // -1 .. 1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float)(state & 0xFFFFFF) / (float)0x7FFFFF - 1.0f;
    }
};

struct Drop {
    Vec2 pos, velocity;
};

// A round body of liquid of `radius` around `centre`, all moving at `velocity`.
void AddBlob(std::vector<Drop>& drops, Jitter& j, Vec2 centre, float radius, Vec2 velocity) {
    const float row = kSpacing * 0.87f;
    for (float y = -radius; y <= radius; y += row) {
        int r = (int)std::lround((y + radius) / row);
        for (float x = -radius + (r % 2) * kSpacing * 0.5f; x <= radius; x += kSpacing)
            if (x * x + y * y <= radius * radius)
                drops.push_back({{centre.x + x + 0.5f * j.Next(), centre.y + y + 0.5f * j.Next()},
                                 {velocity.x + 2 * j.Next(), velocity.y + 2 * j.Next()}});
    }
}

// A drop falling into a puddle and throwing up a crown of splashes.
std::vector<Drop> PreviewDrops() {
    std::vector<Drop> drops;
    Jitter j;
    // The puddle: a low dome on an invisible floor, stirred by the drops before this one.
    const float floorY = -30, halfWidth = 40, height = 17, row = kSpacing * 0.87f;
    for (float y = floorY; y <= floorY + height; y += row) {
        int r = (int)std::lround((y - floorY) / row);
        for (float x = -halfWidth + (r % 2) * kSpacing * 0.5f; x <= halfWidth; x += kSpacing) {
            float t = x / halfWidth;
            float top = floorY + height * std::pow(std::max(0.0f, 1 - t * t), 0.55f);
            if (y > top) continue;
            Vec2 p{x + 0.6f * j.Next(), y + 0.6f * j.Next()};
            drops.push_back({p, {0.4f * (p.y - (floorY + 6)), -0.25f * p.x}});
        }
    }
    // The falling drop and a smaller one behind it.
    AddBlob(drops, j, {-3, 16}, 7.5f, {0, -55});
    AddBlob(drops, j, {-2, 34}, 3.6f, {0, -62});
    // The crown: small clusters thrown up and out on both sides of where the last drop landed.
    const Drop crown[] = {{{-27, -7}, {-26, 30}}, {{-36, 2}, {-30, 36}}, {{20, -7}, {24, 30}}, {{29, 3}, {28, 38}}};
    for (const Drop& c : crown) AddBlob(drops, j, c.pos, 2.6f, c.velocity);
    return drops;
}

Skin PreviewLook(const Skin& skin) {
    Skin look = skin;
    // Copies of the materials: the skin's own are shared with the game's liquid.
    if (skin.fluidMaterial) look.fluidMaterial = std::make_shared<Material>(*skin.fluidMaterial);
    if (skin.fluidMaterial2) look.fluidMaterial2 = std::make_shared<Material>(*skin.fluidMaterial2);
    // A one-random-colour skin is shown in its first colour, without a draw from the engine's stream.
    if (look.useOneRandomColor && !look.spriteColors.empty()) {
        look.spriteColors = {look.spriteColors.front()};
        look.useOneRandomColor = false;
    }
    return look;
}

GameObject* PreviewObject(const char* name, bool active) {
    GameObject* o = GameObject::Create(name);
    o->layer = kPreviewLayer;
    o->SetActive(active);
    return o;
}
} // namespace

void SkinPreview::FillPreviewLiquid(Fluid& fluid) {
    std::vector<Drop> drops = PreviewDrops();
    const int n = (int)drops.size();
    fluid.simulationPars = {};
    fluid.simulationPars.capacity = n;
    fluid.simulationPars.h = kH;
    fluid.particles.assign((size_t)n, FluidParticle{});
    for (int i = 0; i < n; ++i) {
        FluidParticle& p = fluid.particles[(size_t)i];
        p.pos = {drops[(size_t)i].pos.x, drops[(size_t)i].pos.y};
        p.prevPos = p.pos;
        p.velocity = {drops[(size_t)i].velocity.x, drops[(size_t)i].velocity.y};
        p.index = (uint16_t)i;
    }
    fluid.particlesCount = n;
    // The pairs and counts a neighbour search gives, found here by brute force: the native search is
    // single-instance and belongs to the game's liquid.
    fluid.allPairs.clear();
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b) {
            FluidParticle& pa = fluid.particles[(size_t)a];
            FluidParticle& pb = fluid.particles[(size_t)b];
            float dx = pb.pos.x - pa.pos.x, dy = pb.pos.y - pa.pos.y;
            float d2 = dx * dx + dy * dy;
            if (d2 >= kH * kH) continue;
            float r = std::sqrt(d2);
            FluidPair pair{};
            pair.i1 = (uint16_t)a;
            pair.i2 = (uint16_t)b;
            if (r > 0) pair.cachedValues = {dx / r, dy / r, r / kH, 0};
            fluid.allPairs.push_back(pair);
            ++pa.neighboursCount;
            ++pb.neighboursCount;
        }
    fluid.pairsCount = (int)fluid.allPairs.size();
}

std::shared_ptr<Texture2D> SkinPreview::Render(const Skin& skin, int size, ColorF background) {
    if (!Graphics::available() || size <= 0) return nullptr;
    Skin look = PreviewLook(skin);
    Fluid fluid;
    FillPreviewLiquid(fluid);
    RenderTexture target(size, size, 24);

    GameObject* cameraObject = PreviewObject("Skin preview camera", true);
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = kViewHalfSize;
    camera->backgroundColor = background;
    camera->cullingMask = 1 << kPreviewLayer;
    camera->targetTexture = &target;
    camera->depth = 1000;  // never the main camera, even for the moment it exists

    GameObject* quadObject = PreviewObject("Skin preview quad", true);
    auto* quad = quadObject->AddComponent<FluidQuad>();
    // What FluidQuad does each frame for the main camera, for this camera's square view.
    quadObject->transform()->SetLocalScale({2 * kViewHalfSize, 2 * kViewHalfSize, 1});

    GameObject* spritesObject = PreviewObject("Skin preview sprites", false);
    auto* sprites = spritesObject->AddComponent<FluidSpritesRenderer>();
    sprites->fluid = &fluid;

    auto* field = cameraObject->AddComponent<FluidDistanceFieldRenderer>();
    field->fluid = &fluid;
    field->fluidQuad = quad;
    // The field target has a fixed size whatever the camera's; a quarter of the game's is still finer
    // than the preview's pixels and costs a quarter of the fill.
    field->distanceFieldScale = 1;
    // Drawn at once, before any frame could start it.
    field->Start();

    FluidSkinApplier::ApplySkin(look, quad, sprites);
    if (spritesObject->activeSelf()) sprites->UpdateMesh();
    Graphics::RenderCamera(*camera);

    Graphics::SetRenderTarget(&target);
    std::vector<uint8_t> rows = Screenshot::ReadPixels(0, 0, size, size);  // top row first
    Graphics::SetRenderTarget(nullptr);

    // The objects go at the end of the frame; until then nothing may point at this call's locals.
    field->Cleanup();
    camera->targetTexture = nullptr;
    field->fluid = nullptr;
    sprites->fluid = nullptr;
    sprites->skin = nullptr;
    for (GameObject* o : {cameraObject, quadObject, spritesObject}) {
        o->SetActive(false);
        GameObject::Destroy(o);
    }

    auto texture = std::make_shared<Texture2D>(size, size);
    std::vector<uint8_t>& data = texture->data();
    const size_t row = (size_t)size * 4;
    for (int y = 0; y < size; ++y)
        std::copy_n(rows.begin() + (ptrdiff_t)((size_t)(size - 1 - y) * row), row, data.begin() + (ptrdiff_t)((size_t)y * row));
    texture->Apply();
    return texture;
}

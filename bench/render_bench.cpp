// Drawing cost of the liquid's shape on llvmpipe: 3000 sprite quads rebuilt in one dynamic mesh each
// frame (as the particle quad mesh does), and 3000 sprite renderers batched by the renderer. Offscreen
// swaps do not present, so these are CPU + software rasteriser costs, kept for the record.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <cmath>
#include <vector>
#include "platform/engine/EngineContext.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/App.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"

namespace {
constexpr int kQuads = 3000;

// Starts from a reset context, so objects of an earlier benchmark do not add to this one's frames.
// On false there is nothing to draw with, and the caller must skip its run.
bool StartEngine() {
    App& app = App::Instance();
    EngineContext::Reset();
    SceneManager::Install();
    SceneWorld::Install();
    AppOptions o;
    o.headless = true;
    o.offscreenRender = true;
    // The order matters: graphics is asked about only once Init has succeeded, and is installed
    // only if it is available.
    if (!app.Init(o) || !Graphics::available()) return false;
    Graphics::Install();
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = 284;
    cam->transform()->SetPosition({0, 0, -10});
    return true;
}

void StopEngine() { EngineContext::Reset(); }

std::shared_ptr<Texture2D> Dot() {
    auto t = std::make_shared<Texture2D>(8, 8, TextureFormat::Alpha8);
    // Alpha 200 of 255 leaves each texel slightly transparent. Apply comes after the fill, so it
    // sees the finished bytes.
    for (auto& b : t->data()) b = 200;
    t->Apply();
    return t;
}
} // namespace

static void BM_DynamicQuadMesh(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no GL context");
        return;
    }
    auto texture = Dot();
    auto mesh = std::make_shared<Mesh>();
    mesh->MarkDynamic();
    GameObject* o = GameObject::Create("liquid");
    o->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto material = Material::Create("Sprite");
    // The material is given a raw pointer, so the local shared pointer has to keep the texture
    // alive through the loop.
    material->SetMainTexture(texture.get());
    o->AddComponent<MeshRenderer>()->sharedMaterial = material;
    std::vector<Vec3> v(kQuads * 4);
    std::vector<ColorF> c(kQuads * 4, ColorF{0.2f, 0.5f, 1, 1});
    std::vector<Vec2> uv(kQuads * 4);
    std::vector<int> tris(kQuads * 6);
    for (int i = 0; i < kQuads; ++i) {
        // Corners go lower left, upper left, upper right, lower right; the positions written in
        // the frame loop must keep this order.
        uv[i * 4] = {0, 0}, uv[i * 4 + 1] = {0, 1}, uv[i * 4 + 2] = {1, 1}, uv[i * 4 + 3] = {1, 0};
        int b = i * 4;
        int* t = &tris[i * 6];
        // Two triangles share the diagonal from corner 0 to corner 2: quad 1 has b = 4 and gets 4,
        // 5, 6 and 4, 6, 7.
        t[0] = b, t[1] = b + 1, t[2] = b + 2, t[3] = b, t[4] = b + 2, t[5] = b + 3;
    }
    int frame = 0;
    for (auto _ : state) {
        float phase = (float)frame++ * 0.05f;
        for (int i = 0; i < kQuads; ++i) {
            // Quad 61 rests at (-232, -192). The sine sways it by up to 3 units, and adding i to
            // the phase keeps neighbours from moving in step.
            float x = (float)(i % 60) * 8 - 240 + std::sin(phase + (float)i) * 3, y = (float)(i / 60) * 8 - 200;
            v[i * 4] = {x - 5, y - 5, 0}, v[i * 4 + 1] = {x - 5, y + 5, 0}, v[i * 4 + 2] = {x + 5, y + 5, 0},
                  v[i * 4 + 3] = {x + 5, y - 5, 0};
        }
        // Only the positions change, yet all four arrays are sent again so that each frame pays
        // for a full rebuild.
        mesh->SetVertices(v);
        mesh->SetColors(c);
        mesh->SetUVs(uv);
        mesh->SetTriangles(tris);
        App::Instance().RunFrame(App::kFixedFrameTime);
        glFinish();  // llvmpipe rasterises lazily; count the pixels too
    }
    state.counters["drawCalls"] = Graphics::drawCallsLastFrame();
    StopEngine();
}
BENCHMARK(BM_DynamicQuadMesh)->Unit(benchmark::kMillisecond);

static void BM_SpriteRenderers(benchmark::State& state) {
    if (!StartEngine()) {
        state.SkipWithError("no GL context");
        return;
    }
    // At 0.8 pixels per unit the 8 pixel dot is 10 units wide, like the quads of the mesh
    // benchmark.
    auto sprite = Sprite::Create(Dot(), {0.5f, 0.5f}, 0.8f);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < kQuads; ++i) {
        auto* r = GameObject::Create("dot")->AddComponent<SpriteRenderer>();
        r->sprite = sprite;
        // The same grid without the sway: the sprites stand still, so the loop measures drawing
        // and batching of unchanged objects.
        r->transform()->SetPosition({(float)(i % 60) * 8 - 240, (float)(i / 60) * 8 - 200, 0});
        sprites.push_back(r);
    }
    for (auto _ : state) {
        App::Instance().RunFrame(App::kFixedFrameTime);
        glFinish();
    }
    // Covers the last frame only, and is read before StopEngine resets the engine.
    state.counters["drawCalls"] = Graphics::drawCallsLastFrame();
    StopEngine();
}
BENCHMARK(BM_SpriteRenderers)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

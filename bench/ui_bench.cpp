// A HUD-sized canvas each frame: 40 elements (panels, icons, buttons), 10 texts, two fills and one
// animator moving a badge (so the layout is redone every frame, the worst case), laid out, meshed and
// batched. The CPU side is the goal (0.3 ms a frame); the offscreen variant adds the GL submission on
// llvmpipe and is kept for the record. A third case changes one text per frame and counts what is
// redone: one layout, and rasterising only for glyphs never drawn before.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include "platform/engine/EngineContext.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiPalette.h"
#include "platform/ui/UiRenderer.h"

namespace {
bool StartEngine(bool gl) {
    App& app = App::Instance();
    EngineContext::Reset();
    SceneManager::Install();
    SceneWorld::Install();
    AppOptions o;
    o.headless = true;
    o.offscreenRender = gl;
    if (!app.Init(o)) return false;
    if (gl) {
        if (!Graphics::available()) return false;
        Graphics::Install();
        UiRenderer::Install();
        GameObject::Create("Main Camera")->AddComponent<Camera>()->transform()->SetPosition({0, 0, -10});
    }
    return true;
}

void StopEngine() { EngineContext::Reset(); }

struct Hud {
    std::vector<Text*> texts;
    Animator* animator = nullptr;
};

// The in-level HUD's shape: a top bar of pills with icons and counters, key slots, a progress bar, a ring,
// a row of round buttons and a pop-up badge.
Hud BuildHud() {
    Hud hud;
    Canvas* canvas = UiBuilder::MakeCanvas("HUD", 0);
    int elements = 0;
    auto count = [&](auto* x) { ++elements; return x; };
    for (int i = 0; i < 4; ++i) {
        Image* pill = count(UiBuilder::Panel(canvas, fmt::format("Pill{}", i), {0, 1}, {12 + i * 130.0f, -12}, {120, 48}, UiPalette::ink));
        count(UiBuilder::Panel(pill, "Icon", {0, 0.5f}, {4, 0}, {40, 40}, UiPalette::sun));
        hud.texts.push_back(count(UiBuilder::Label(pill, "Value", fmt::format("{}", 100 * i + 25), 24, {1, 1, 1, 1}, {1, 0.5f}, {-8, 0}, {70, 40})));
    }
    for (int i = 0; i < 3; ++i) count(UiBuilder::Panel(canvas, fmt::format("KeySlot{}", i), {0.5f, 1}, {(i - 1) * 56.0f, -76}, {48, 48}, UiPalette::card));
    Image* track = count(UiBuilder::Panel(canvas, "Track", {0.5f, 1}, {0, -140}, {400, 28}, UiPalette::shade));
    Image* bar = count(UiBuilder::Panel(track, "Bar", {0, 0.5f}, {2, 0}, {396, 24}, UiPalette::mint));
    bar->fillAmount = 0.4f;
    Image* ring = count(UiBuilder::Panel(canvas, "Ring", {1, 1}, {-16, -80}, {80, 80}, UiPalette::coral));
    ring->sprite = UiBuilder::SharedSprite("ui/ring");
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillAmount = 0.7f;
    hud.texts.push_back(count(UiBuilder::Label(ring, "Percent", "70%", 20, UiPalette::ink)));
    const char* labels[5] = {"Restart", "Skip", "Hint", "Shop", "Menu"};
    for (int i = 0; i < 5; ++i)
        hud.texts.push_back(count(UiBuilder::PillButton(canvas, labels[i], labels[i], {0, 0}, {12 + i * 104.0f, 16}, {96, 56}, UiPalette::orange, nullptr)
                                      ->transform()->Find("Label")->gameObject()->GetComponent<Text>()));
    elements += 5;  // the buttons' own images
    Image* badge = count(UiBuilder::Panel(canvas, "Badge", {0.5f, 0.5f}, {}, {200, 80}, UiPalette::lavender));
    for (int i = 0; i < 40 - elements - 1; ++i)
        count(UiBuilder::Panel(badge, fmt::format("Dot{}", i), {0, 0.5f}, {10 + (i % 12) * 15.0f, (i / 12) * 12.0f - 12}, {10, 10}, {1, 1, 1, 1}));
    hud.animator = badge->gameObject()->AddComponent<Animator>();
    hud.animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(R"({"states": {"pulse": {"length": 1, "loop": true,
        "tracks": [{"property": "position", "keys": [[0, 0, 0], [0.5, 0, 30], [1, 0, 0]]},
                   {"property": "scale", "keys": [[0, 1], [0.5, 1.1], [1, 1]]}]}}})"), "hud.anim.json"));
    hud.animator->Play("pulse");
    return hud;
}

void RunFrames(benchmark::State& state, bool gl) {
    if (!StartEngine(gl) || !FontAtlas::Get(FontAtlas::DefaultFontPath(), 24)) {
        state.SkipWithError("no GL context or no font");
        return;
    }
    BuildHud();
    for (int i = 0; i < 3; ++i) App::Instance().RunFrame(App::kFixedFrameTime);
    uint64_t layouts = RectTransform::layoutPasses();
    for (auto _ : state) {
        App::Instance().RunFrame(App::kFixedFrameTime);  // the animator moves the badge: layout is redone
        if (!gl) UiRenderer::Render(false);
    }
    state.counters["quads"] = UiRenderer::quadsLastPass();
    state.counters["draw_calls"] = UiRenderer::drawCallsLastPass();
    state.counters["layout_passes_per_frame"] = benchmark::Counter((double)(RectTransform::layoutPasses() - layouts),
                                                                   benchmark::Counter::kAvgIterations);
    StopEngine();
}

void BM_HudFrameCpu(benchmark::State& state) { RunFrames(state, false); }
void BM_HudFrameOffscreen(benchmark::State& state) { RunFrames(state, true); }

void BM_ChangeOneText(benchmark::State& state) {
    if (!StartEngine(false) || !FontAtlas::Get(FontAtlas::DefaultFontPath(), 24)) {
        state.SkipWithError("no font");
        return;
    }
    Hud hud = BuildHud();
    hud.animator->SetEnabled(false);
    UiRenderer::Render(false);
    uint64_t layouts = Text::layouts(), glyphs = FontAtlas::glyphsRasterised();
    int n = 0;
    for (auto _ : state) {
        hud.texts[0]->text = fmt::format("{}", 1000 + (n++ % 9000));
        UiRenderer::Render(false);
    }
    state.counters["text_layouts_per_frame"] = benchmark::Counter((double)(Text::layouts() - layouts), benchmark::Counter::kAvgIterations);
    state.counters["glyphs_rasterised"] = (double)(FontAtlas::glyphsRasterised() - glyphs);
    StopEngine();
}
} // namespace

BENCHMARK(BM_HudFrameCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HudFrameOffscreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeOneText)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

/*
 * Walks every root canvas depth first and feeds its graphics into one UiBatch per pass. Install
 * hooks Render in as the graphics overlay. The batcher, the material and the last pass's counts
 * live in one shared state, which Render fills on demand and Shutdown partly empties.
 */
#include "platform/ui/UiRenderer.h"
#include <memory>
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/SpriteBatcher.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBatch.h"

namespace {
struct State {
    std::unique_ptr<SpriteBatcher> batcher;
    std::shared_ptr<Material> material;
    int quads = 0, drawCalls = 0;
};
State& S() {
    static State s;
    return s;
}

void DrawTree(const GameObject& o, const Affine2D& parentToScreen, UiBatch& batch) {
    // An inactive object hides its whole subtree, since the walk stops here.
    if (!o.activeSelf()) return;
    const RectTransform* rt = o.GetComponent<RectTransform>();
    // An object without a rectangle (a holder of effects) sits at its parent's pivot.
    Affine2D m = rt ? rt->LocalToScreen(parentToScreen) : parentToScreen;
    if (rt) {
        batch.SetElement(m, 1);
        for (auto& c : o.components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->Draw(batch);
    }
    // Children come after their parent's own graphics, so they appear on top of it, and later
    // siblings cover earlier ones.
    for (Transform* child : o.transform()->children()) DrawTree(*child->gameObject(), m, batch);
}
} // namespace

void UiRenderer::Install() {
    Graphics::SetOverlay([] { Render(true); });
}

void UiRenderer::Render(bool draw) {
    State& s = S();
    draw = draw && Graphics::available();
    // Made even for a headless pass, because UiBatch holds a reference to it.
    if (!s.batcher) s.batcher = std::make_unique<SpriteBatcher>();
    if (draw && !s.material) s.material = Material::Create("Sprite");
    // Without a material or its shader the pass still runs, but only counts.
    draw = draw && s.material && s.material->shader();
    if (draw) {
        Graphics::SetRenderTarget(nullptr);
        // One unit is one screen pixel with the origin at the lower left, matching the pixel
        // positions that the element maps produce.
        Graphics::SetViewProjection(Matrix4x4::Ortho(0, (float)Screen::width, 0, (float)Screen::height, -1, 1));
    }
    s.batcher->BeginPass();
    UiBatch batch(*s.batcher, s.material.get(), draw);
    for (Canvas* canvas : Canvas::SortedRootCanvases()) DrawTree(*canvas->gameObject(), Affine2D{}, batch);
    // No texture change follows the last run, so it has to be flushed here, before the counts are
    // read, or its draw call would be missing.
    batch.Flush();
    s.quads = batch.quads();
    s.drawCalls = batch.drawCalls();
}

int UiRenderer::quadsLastPass() { return S().quads; }
int UiRenderer::drawCallsLastPass() { return S().drawCalls; }

void UiRenderer::Shutdown() {
    // The counts stay, and a later Render would create both objects again.
    S().batcher.reset();
    S().material.reset();
}

#pragma once
#include <epoxy/gl.h>
#include <vector>
#include "../render/OffscreenApp.h"
#include "UiTest.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/runtime/Log.h"
#include "platform/ui/UiRenderer.h"

/// A headless engine with an offscreen GL context the size of the reference screen (540 × 960), a
/// camera clearing to dark blue and the user interface drawn after it. Skips when no context can be made.
class UiRenderFixture : public UiTest {
protected:
    static constexpr int kWidth = 540, kHeight = 960;

    void SetUp() override {
        UiTest::SetUp();
        if (!InitOffscreenApp(kWidth, kHeight)) GTEST_SKIP() << "no GL context here";
        Graphics::Install();
        UiRenderer::Install();
        Camera* camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        camera->transform()->SetPosition({0, 0, -10});
    }
    void TearDown() override {
        UiRenderer::Shutdown();
        Graphics::SetOverlay(nullptr);
        Graphics::Shutdown();
        UiTest::TearDown();
    }

    static constexpr ColorF kBackground{0.1f, 0.1f, 0.3f, 1};
    struct Rgba {
        int r, g, b, a;
    };
    /// The screen's pixels, rows from the bottom.
    std::vector<Rgba> ReadScreen() {
        Graphics::SetRenderTarget(nullptr);
        std::vector<uint8_t> px((size_t)kWidth * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        std::vector<Rgba> out(px.size() / 4);
        for (size_t i = 0; i < out.size(); ++i) out[i] = {px[i * 4], px[i * 4 + 1], px[i * 4 + 2], px[i * 4 + 3]};
        return out;
    }
    /// Pixels inside (or, with `inside` false, outside) the screen rectangle that satisfy `pred`.
    template <class P> static int Count(const std::vector<Rgba>& px, const Rect& r, bool inside, P pred) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (r.Contains({x + 0.5f, y + 0.5f}) == inside && pred(px[(size_t)y * kWidth + x])) ++n;
        return n;
    }
};

#pragma once
#include <epoxy/gl.h>
#include <memory>
#include <vector>
#include "OffscreenApp.h"
#include "../EngineTest.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Shader.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"

/// A headless engine with an offscreen GL context (SDL's offscreen driver on EGL) of 64 × 128 pixels
/// and a camera of orthographic size 10 at the origin: the view spans x in [-5, 5] and y in [-10, 10],
/// 6.4 pixels per world unit. Skips when no context can be made.
class RenderFixture : public EngineTest {
protected:
    static constexpr int kWidth = 64, kHeight = 128;

    void SetUp() override {
        EngineTest::SetUp();
        if (!InitOffscreenApp(kWidth, kHeight)) GTEST_SKIP() << "no GL context here";
        Graphics::Install();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        camera->orthographicSize = 10;
        camera->backgroundColor = {0, 0, 0, 1};
        camera->transform()->SetPosition({0, 0, -10});
    }
    void TearDown() override {
        Graphics::Shutdown();
        EngineTest::TearDown();
    }

    struct Rgba {
        int r, g, b, a;
    };
    /// The screen pixel at (x, y), origin lower left.
    Rgba Pixel(int x, int y) {
        Graphics::SetRenderTarget(nullptr);
        uint8_t p[4];
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba PixelAtWorld(Vec3 world) {
        Vec3 s = camera->WorldToScreenPoint(world);
        return Pixel((int)s.x, (int)s.y);
    }
    /// Screen pixels whose colour satisfies `pred`.
    template <class P> int Count(P pred) {
        Graphics::SetRenderTarget(nullptr);
        std::vector<uint8_t> px(kWidth * kHeight * 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int n = 0;
        for (size_t i = 0; i < px.size(); i += 4) n += pred(Rgba{px[i], px[i + 1], px[i + 2], px[i + 3]}) ? 1 : 0;
        return n;
    }

    Camera* camera = nullptr;
};

#pragma once
#include <functional>
#include <memory>
#include "platform/render/Matrix4x4.h"
#include "platform/render/Shader.h"
#include "platform/render/TextureRef.h"

class Camera;
class CommandBuffer;
class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;

/// The GL side of the render layer: draws every enabled camera once a frame in the app's Render phase
/// (by depth: command buffers at their events, opaque then transparent renderers sorted by sorting layer,
/// sorting order and distance, image effects, debug lines, post-render listeners), and offers the drawing
/// calls those steps are made of. Without a GL context (plain headless runs) nothing is drawn, and the
/// per-frame bookkeeping (debug lines, temporaries) still happens.
class Graphics {
public:
    /// Adds the render step to App's Render phase. Call once after App::Init.
    static void Install();
    /// True while a GL context is current.
    static bool available();

    /// One frame: every camera, or a clear to `fallbackClearColor` when there is none.
    static void RenderFrame();
    static void RenderCamera(Camera& camera);
    /// The screen's colour when no camera draws.
    static inline ColorF fallbackClearColor{0, 0, 0, 1};
    /// Drawn on the screen after every camera, before the frame is read back or shown (the user
    /// interface); nullptr removes it.
    static void SetOverlay(std::function<void()> draw);

    /// nullptr = the screen. Sets the viewport to the whole target.
    static void SetRenderTarget(RenderTexture* target);
    static RenderTexture* activeRenderTexture();
    static void ClearRenderTarget(bool depth, bool color, ColorF background);
    /// Draws every pass (pass -1) or one pass of `material`; `block` overrides material values.
    static void DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass = -1,
                         const MaterialPropertyBlock* block = nullptr);
    /// Draws `source` over all of `destination` (nullptr = the screen) with `material`'s pass (its
    /// _MainTex is the source), or copies when material is null.
    static void Blit(TextureRef source, RenderTexture* destination, const Material* material = nullptr, int pass = -1);
    /// Runs a command buffer now; temporaries it leaves unreleased are released at the end.
    static void ExecuteCommandBuffer(const CommandBuffer& buffer);

    /// The view-projection of what is being drawn (the camera's, identity for blits).
    static const Matrix4x4& viewProjection();
    static void SetViewProjection(const Matrix4x4& vp);
    /// Size of the bound target, pixels.
    static int targetWidth();
    static int targetHeight();
    static void ApplyBlend(BlendMode mode);

    /// Draw calls issued in the last RenderFrame (diagnostics, benchmarks).
    static int drawCallsLastFrame();

    /// Drops the layer's GPU objects and shared materials (tests that make a new context).
    static void Shutdown();
};

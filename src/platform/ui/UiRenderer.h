#pragma once
#include <cstdint>

/// Draws every canvas over the finished world image, in screen space: canvases by sorting order, each
/// one's elements in hierarchy order through one sprite batcher, so neighbours that share a texture go
/// out in one draw call.
class UiRenderer {
public:
    /// Makes the renderer draw after the cameras each frame. Call once after Graphics::Install.
    static void Install();
    /// One pass over every canvas. Without `draw` (or without GL) it lays out and meshes but issues no
    /// GL calls: tests and benchmarks measure the CPU side with it.
    static void Render(bool draw);
    /// Quads and draw calls of the last pass.
    static int quadsLastPass();
    static int drawCallsLastPass();
    /// Drops the batcher's GPU meshes and the material (before the GL context goes).
    static void Shutdown();
};

#pragma once
#include <cstdint>
#include "platform/render/Texture2D.h"

enum class RenderTextureFormat {
    Default,   ///< 8 bits per channel RGBA
    ARGB32,    ///< the same as Default
    ARGBHalf,  ///< 16-bit float RGBA (fields that must not saturate)
    R8,        ///< one 8-bit channel, sampled in .r
};

/// A texture the GPU draws into: a colour texture plus an optional depth buffer behind a framebuffer.
/// The GL objects are made on first use with a context; a RenderTexture can be created and sized headless.
class RenderTexture {
public:
    /// depthBits: 0, 16, 24 or 32 (24 and 32 both give a 24-bit depth buffer on GL ES 3).
    RenderTexture(int width, int height, int depthBits = 0, RenderTextureFormat format = RenderTextureFormat::Default);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return _width; }
    int height() const { return _height; }
    int depthBits() const { return _depthBits; }
    RenderTextureFormat format() const { return _format; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;
    /// Compute kernels may write to it (kept for GL ES 3.1 image stores).
    bool enableRandomWrite = false;

    /// Makes the GL objects now (needs a context); false when the driver refuses the format.
    bool Create();
    /// Frees the GL objects (they come back on next use).
    void Release();
    /// GL names (0 until created in the current context).
    unsigned colorTexture();
    unsigned framebuffer();

    /// A pooled target of at least this description; give it back with ReleaseTemporary. Reuses a
    /// released one of the same size, depth and format when there is one.
    static RenderTexture* GetTemporary(int width, int height, int depthBits = 0,
                                       RenderTextureFormat format = RenderTextureFormat::Default);
    static void ReleaseTemporary(RenderTexture* texture);
    /// Deletes pooled targets that have been free for more than `frames` frames (the renderer calls it
    /// once a frame) — or all free ones with 0.
    static void ReleaseUnusedTemporaries(int frames);
    /// Pooled targets in use, and all pooled targets (tests, diagnostics).
    static int temporariesInUse();
    static int temporariesPooled();

private:
    bool EnsureCreated();
    int _width, _height, _depthBits;
    RenderTextureFormat _format;
    unsigned _texture = 0, _fbo = 0, _depth = 0;
    uint64_t _generation = 0;
    FilterMode _appliedFilter = FilterMode::Bilinear;
    TextureWrapMode _appliedWrap = TextureWrapMode::Clamp;
};

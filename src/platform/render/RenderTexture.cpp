/*
 * Wraps an offscreen colour texture, its framebuffer and an optional depth buffer, and pools such
 * textures for temporary use. Construction only records the settings; the GL objects appear when
 * EnsureCreated first runs, through Create, colorTexture or framebuffer. The context generation
 * stored with them shows whether they still belong to the current GL context, and if not they are
 * made anew. GetTemporary and ReleaseTemporary lend pooled textures out and take them back, and
 * ReleaseUnusedTemporaries destroys those left idle.
 */
#include "platform/render/RenderTexture.h"
#include <epoxy/gl.h>
#include <memory>
#include <vector>
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Window.h"

namespace {
// The entry owns its texture through a pointer, so the address handed out by GetTemporary stays
// valid when the vector grows or moves its entries.
struct PoolEntry {
    std::unique_ptr<RenderTexture> texture;
    bool inUse = false;
    int releasedFrame = 0;
};
std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}

GLenum FilterOf(FilterMode f) { return f == FilterMode::Point ? GL_NEAREST : GL_LINEAR; }
GLenum WrapOf(TextureWrapMode w) {
    return w == TextureWrapMode::Repeat ? GL_REPEAT : w == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE;
}

// Leaves `texture` bound to GL_TEXTURE_2D.
void ApplySampling(GLuint texture, FilterMode filter, TextureWrapMode wrap) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterOf(filter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(wrap));
}
} // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : _width(width < 1 ? 1 : width), _height(height < 1 ? 1 : height), _depthBits(depthBits), _format(format) {}

RenderTexture::~RenderTexture() { Release(); }

void RenderTexture::Release() {
    // GL names mean something only in the context that made them. After a context change the same
    // numbers could belong to other objects, so they are forgotten instead of deleted.
    if (_generation == Window::contextGeneration() && Window::contextAlive()) {
        if (_fbo) glDeleteFramebuffers(1, &_fbo);
        if (_texture) glDeleteTextures(1, &_texture);
        if (_depth) glDeleteRenderbuffers(1, &_depth);
    }
    _fbo = _texture = _depth = 0;
    _generation = 0;
}

bool RenderTexture::Create() { return EnsureCreated(); }

bool RenderTexture::EnsureCreated() {
    if (!Window::contextAlive()) return false;
    if (_generation == Window::contextGeneration() && _fbo) {
        // filterMode and wrapMode are plain fields that can change at any time, so they are
        // compared with the last applied values on each use. Applying them leaves this texture
        // bound.
        if (_appliedFilter != filterMode || _appliedWrap != wrapMode) {
            ApplySampling(_texture, filterMode, wrapMode);
            _appliedFilter = filterMode;
            _appliedWrap = wrapMode;
        }
        return true;
    }
    Release();
    // Must come after Release, which resets the generation to 0, and before any failure below, so
    // that the Release there recognises the new objects as its own and deletes them.
    _generation = Window::contextGeneration();
    GLenum internal = GL_RGBA8, fmt = GL_RGBA, type = GL_UNSIGNED_BYTE;
    if (_format == RenderTextureFormat::ARGBHalf) internal = GL_RGBA16F, type = GL_HALF_FLOAT;
    if (_format == RenderTextureFormat::R8) internal = GL_R8, fmt = GL_RED;
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Compute kernels can only bind immutable storage as an image.
    if (enableRandomWrite && _format != RenderTextureFormat::R8) glTexStorage2D(GL_TEXTURE_2D, 1, internal, _width, _height);
    else glTexImage2D(GL_TEXTURE_2D, 0, (GLint)internal, _width, _height, 0, fmt, type, nullptr);
    ApplySampling(_texture, filterMode, wrapMode);
    _appliedFilter = filterMode;
    _appliedWrap = wrapMode;
    // The caller may be in the middle of drawing to another framebuffer, so its binding is saved
    // and put back. The texture and renderbuffer bindings are not restored.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _texture, 0);
    if (_depthBits > 0) {
        glGenRenderbuffers(1, &_depth);
        glBindRenderbuffer(GL_RENDERBUFFER, _depth);
        // Requests of 1 to 16 bits get a 16-bit depth buffer and larger ones get 24, so asking for
        // 32 also gives 24.
        glRenderbufferStorage(GL_RENDERBUFFER, _depthBits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, _width, _height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("render texture {}x{} (format {}, depth {}): framebuffer incomplete (0x{:x})", _width, _height,
                   (int)_format, _depthBits, status);
        // Dropping the partial objects clears _fbo, so the next use tries to create them again.
        Release();
        return false;
    }
    return true;
}

// Getting a name may create the objects first; 0 means that failed or that no context is alive.
unsigned RenderTexture::colorTexture() { return EnsureCreated() ? _texture : 0; }
unsigned RenderTexture::framebuffer() { return EnsureCreated() ? _fbo : 0; }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits, RenderTextureFormat format) {
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    // Folds two names for one format together so that either request can reuse the same pooled
    // texture.
    if (format == RenderTextureFormat::ARGB32) format = RenderTextureFormat::Default;
    for (auto& e : Pool()) {
        RenderTexture& t = *e.texture;
        if (!e.inUse && t._width == width && t._height == height && t._depthBits == depthBits && t._format == format) {
            e.inUse = true;
            // The previous borrower may have changed the sampling; the reset reaches GL at the
            // next EnsureCreated. The pixels are not cleared, so a reused texture still holds old
            // content.
            t.filterMode = FilterMode::Bilinear;
            t.wrapMode = TextureWrapMode::Clamp;
            return &t;
        }
    }
    Pool().push_back({std::make_unique<RenderTexture>(width, height, depthBits, format), true, 0});
    return Pool().back().texture.get();
}

// Only marks the entry as free and notes the frame; the GL objects stay for reuse. A pointer that
// is not in the pool, null included, is ignored.
void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    for (auto& e : Pool())
        if (e.texture.get() == texture) {
            e.inUse = false;
            e.releasedFrame = Time::frameCount;
            return;
        }
}

void RenderTexture::ReleaseUnusedTemporaries(int frames) {
    // With frames = 3, a texture released in frame 100 goes from frame 103 on. Erasing the entry
    // destroys the texture, whose destructor frees the GL objects. Textures on loan are kept
    // however old they are.
    std::erase_if(Pool(), [&](const PoolEntry& e) { return !e.inUse && Time::frameCount - e.releasedFrame >= frames; });
}

int RenderTexture::temporariesInUse() {
    int n = 0;
    for (auto& e : Pool()) n += e.inUse ? 1 : 0;
    return n;
}

// Counts idle textures as well as those on loan.
int RenderTexture::temporariesPooled() { return (int)Pool().size(); }

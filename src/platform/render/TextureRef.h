#pragma once

class Texture2D;
class RenderTexture;

/// A texture a material may sample: a CPU-side Texture2D or a RenderTexture (not owned either way).
struct TextureRef {
    const Texture2D* texture2D = nullptr;
    RenderTexture* renderTexture = nullptr;

    TextureRef() = default;
    TextureRef(const Texture2D* t) : texture2D(t) {}
    TextureRef(RenderTexture* t) : renderTexture(t) {}
    explicit operator bool() const { return texture2D || renderTexture; }
    bool operator==(const TextureRef&) const = default;
    int width() const;
    int height() const;
};

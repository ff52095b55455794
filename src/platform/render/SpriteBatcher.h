#pragma once
#include <memory>
#include <vector>
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/TextureRef.h"

class Material;
class SpriteRenderer;
class Texture2D;

/// Gathers neighbouring sprites that share a material and a texture into one world-space quad mesh and
/// draws it in one call. The meshes are pooled and rewritten in place frame after frame.
class SpriteBatcher {
public:
    /// Makes the pooled meshes available again (once per group of draws).
    void BeginPass() { _next = 0; }
    /// `block`: the first sprite's own values, for a batch of that one sprite.
    /// `texture`: a Texture2D or a RenderTexture (a raw image shows one); empty draws plain white.
    void Begin(const Material& material, TextureRef texture, const MaterialPropertyBlock* block = nullptr);
    void Add(const SpriteRenderer& sprite);
    /// One quad given by its corners (lower-left, upper-left, upper-right, lower-right) and their uvs.
    void AddQuad(const Vec3 corners[4], const Vec2 uvs[4], ColorF color);
    /// Nothing gathered since Begin.
    bool empty() const { return _triangles.empty(); }
    /// Draws the gathered quads (GL).
    void Flush();

    /// Four corners of a sprite in world space, in the order lower-left, upper-left, upper-right,
    /// lower-right, with their uvs (pure: tests use it without GL).
    static void Corners(const SpriteRenderer& sprite, Vec3 corners[4], Vec2 uvs[4]);

private:
    struct Batch {
        std::unique_ptr<Mesh> mesh;
        MaterialPropertyBlock block;
    };
    std::vector<Batch> _pool;
    size_t _next = 0;
    const Material* _material = nullptr;
    std::vector<Vec3> _vertices;
    std::vector<ColorF> _colors;
    std::vector<Vec2> _uvs;
    std::vector<int> _triangles;
    TextureRef _texture;
    const MaterialPropertyBlock* _rendererBlock = nullptr;
};

/*
 * Gathers sprites that share a material, texture and property block into one mesh and draws them
 * with a single call. Begin sets the shared state and empties the arrays, Add or AddQuad appends
 * quads, and Flush uploads and draws them. Begin stores pointers to the material and block, so
 * both must outlive the Flush.
 */
#include "platform/render/SpriteBatcher.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Transform.h"

void SpriteBatcher::Begin(const Material& material, TextureRef texture, const MaterialPropertyBlock* block) {
    _material = &material;
    _texture = texture;
    _rendererBlock = block;
    _vertices.clear();
    _colors.clear();
    _uvs.clear();
    _triangles.clear();
}

// Corners run lower left, upper left, upper right, lower right before flipping. A 200x100 pixel
// sprite at 100 pixels per unit with a centred pivot spans x -1 to 1 and y -0.5 to 0.5. The sprite
// must not be null.
void SpriteBatcher::Corners(const SpriteRenderer& r, Vec3 corners[4], Vec2 uvs[4]) {
    const Sprite& s = *r.sprite;
    Vec2 size = r.drawMode == SpriteDrawMode::Simple ? s.size() : r.size;
    float x0 = -s.pivot.x * size.x, y0 = -s.pivot.y * size.y;
    float x1 = x0 + size.x, y1 = y0 + size.y;
    // Negating the offsets mirrors about the pivot, not the centre: with pivot x 0 and width 2,
    // the span 0 to 2 becomes 0 to -2.
    if (r.flipX) x0 = -x0, x1 = -x1;
    if (r.flipY) y0 = -y0, y1 = -y1;
    const Transform* t = r.transform();
    Matrix4x4 m = Matrix4x4::TRS(t->position(), t->rotation(), t->lossyScale());
    corners[0] = m.MultiplyPoint({x0, y0, 0});
    corners[1] = m.MultiplyPoint({x0, y1, 0});
    corners[2] = m.MultiplyPoint({x1, y1, 0});
    corners[3] = m.MultiplyPoint({x1, y0, 0});
    float tw = s.texture ? (float)s.texture->width() : 1, th = s.texture ? (float)s.texture->height() : 1;
    float u0 = s.rect.x / tw, v0 = s.rect.y / th, u1 = s.rect.xMax() / tw, v1 = s.rect.yMax() / th;
    uvs[0] = {u0, v0};
    uvs[1] = {u0, v1};
    uvs[2] = {u1, v1};
    uvs[3] = {u1, v0};
}

void SpriteBatcher::Add(const SpriteRenderer& r) {
    Vec3 c[4];
    Vec2 uv[4];
    Corners(r, c, uv);
    AddQuad(c, uv, r.color);
}

void SpriteBatcher::AddQuad(const Vec3 c[4], const Vec2 uv[4], ColorF color) {
    // Indices count from the quad's first vertex; the second quad has base 4 and adds 4, 5, 6, 4,
    // 6, 7.
    int base = (int)_vertices.size();
    for (int k = 0; k < 4; ++k) {
        _vertices.push_back(c[k]);
        _uvs.push_back(uv[k]);
        _colors.push_back(color);
    }
    // Clockwise seen from the camera, as the game's meshes are; culling is off anyway.
    for (int k : {0, 1, 2, 0, 2, 3}) _triangles.push_back(base + k);
}

void SpriteBatcher::Flush() {
    if (_triangles.empty() || !_material) return;
    if (_next == _pool.size()) {
        _pool.push_back({std::make_unique<Mesh>(), {}});
        _pool.back().mesh->MarkDynamic();
    }
    Batch& b = _pool[_next++];
    // Triangles first when shrinking, so they never index past the new vertices.
    if ((int)_vertices.size() < b.mesh->vertexCount()) b.mesh->SetTriangles(nullptr, 0);
    b.mesh->SetVertices(_vertices);
    b.mesh->SetColors(_colors);
    b.mesh->SetUVs(_uvs);
    b.mesh->SetTriangles(_triangles);
    // Copied so that setting the batch's texture leaves the renderer's block untouched; without
    // one, Clear drops values from the pooled block's previous use.
    if (_rendererBlock) b.block = *_rendererBlock;
    else b.block.Clear();
    b.block.SetTexture(Material::MainTexId(), _texture);
    // The identity matrix fits because Corners has already moved the vertices to world space.
    Graphics::DrawMesh(*b.mesh, Matrix4x4::Identity(), *_material, -1, &b.block);
}

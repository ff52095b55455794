/*
 * Mirrors CPU meshes and textures in GL objects, uploading on demand. Mesh and Texture look up an
 * entry by object address, upload it again when its recorded version is out of date, and stamp it
 * with the current frame, which Collect later uses to free idle entries. They reach the shared
 * State through S(), which first drops names belonging to an earlier context, so a lookup after a
 * context change uploads afresh.
 */
#include "platform/render/GpuResources.h"
#include <epoxy/gl.h>
#include <cstring>
#include <unordered_map>
#include <vector>
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Window.h"

namespace {
// Interleaved vertex: position, colour as four normalised bytes, uv. 24 bytes.
struct Vertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};
static_assert(sizeof(Vertex) == 24, "vertex layout is shared with the attribute setup");

// vboBytes and iboBytes are the sizes allocated in GL, which for a dynamic mesh can exceed what
// the current data fills.
struct MeshEntry {
    GpuResources::MeshBuffers buffers;
    size_t vboBytes = 0, iboBytes = 0;
    uint64_t version = 0;
    int lastUsed = 0;
};
struct TextureEntry {
    GLuint texture = 0;
    uint64_t version = 0;
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    int lastUsed = 0;
};

struct State {
    uint64_t generation = 0;
    std::unordered_map<const Mesh*, MeshEntry> meshes;
    std::unordered_map<const Texture2D*, TextureEntry> textures;
    GLuint white = 0;
    std::vector<Vertex> staging;
    uint64_t uploads = 0, allocations = 0;
};
// The counters and the staging vector survive a context change; only GL names and the entries that
// record them are dropped.
State& S() {
    static State s;
    // A new context: the old names died with the old one.
    if (s.generation != Window::contextGeneration()) {
        s.meshes.clear();
        s.textures.clear();
        s.white = 0;
        s.generation = Window::contextGeneration();
    }
    return s;
}

// Clamps, then rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float f) { return (uint8_t)(f <= 0 ? 0 : f >= 1 ? 255 : f * 255.0f + 0.5f); }

void Upload(const Mesh& mesh, MeshEntry& e, State& s) {
    auto& b = e.buffers;
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
        // The VAO must be bound before the index buffer, and the vertex buffer before the
        // attribute pointers, because these calls capture what is bound at that moment.
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, x));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)offsetof(Vertex, r));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, u));
    } else {
        // The index buffer binding is part of the VAO and returns with it; the GL_ARRAY_BUFFER
        // binding is not, so it is made again.
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    }
    const auto& pos = mesh.vertices();
    const auto& col = mesh.colors();
    const auto& uv = mesh.uv();
    // Colours or uvs whose count differs from the positions are ignored as a whole, giving white
    // and (0, 0).
    bool hasColor = col.size() == pos.size(), hasUv = uv.size() == pos.size();
    s.staging.resize(pos.size());
    for (size_t i = 0; i < pos.size(); ++i) {
        Vertex& v = s.staging[i];
        v.x = pos[i].x;
        v.y = pos[i].y;
        v.z = pos[i].z;
        if (hasColor) v.r = ToByte(col[i].r), v.g = ToByte(col[i].g), v.b = ToByte(col[i].b), v.a = ToByte(col[i].a);
        else v.r = v.g = v.b = v.a = 255;
        v.u = hasUv ? uv[i].x : 0;
        v.v = hasUv ? uv[i].y : 0;
    }
    GLenum usage = mesh.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Dynamic meshes get head room so a mesh that grows a little each frame is not re-allocated each frame.
    auto capacity = [&](size_t bytes) { return mesh.isDynamic() ? bytes + bytes / 2 : bytes; };
    size_t vbytes = s.staging.size() * sizeof(Vertex);
    // A dynamic mesh of 100 vertices needs 2400 bytes and gets 3600, so it is rewritten in place
    // up to 150 vertices; at 151 it needs 3624 and gets 5436. A static buffer is allocated again
    // at the exact size whenever its size changes, even when it shrinks.
    if (vbytes > e.vboBytes || (!mesh.isDynamic() && vbytes != e.vboBytes)) {
        e.vboBytes = capacity(vbytes);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)e.vboBytes, nullptr, usage);
        ++s.allocations;
    }
    if (vbytes) glBufferSubData(GL_ARRAY_BUFFER, 0, (GLsizeiptr)vbytes, s.staging.data());
    const auto& tris = mesh.triangles();
    size_t ibytes = tris.size() * sizeof(int);
    if (ibytes > e.iboBytes || (!mesh.isDynamic() && ibytes != e.iboBytes)) {
        e.iboBytes = capacity(ibytes);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, (GLsizeiptr)e.iboBytes, nullptr, usage);
        ++s.allocations;
    }
    // Triangle indices are non-negative ints, so their bytes are already GL_UNSIGNED_INT indices.
    if (ibytes) glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, (GLsizeiptr)ibytes, tris.data());
    b.indexCount = (int)tris.size();
    // Unbinding keeps a later GL_ELEMENT_ARRAY_BUFFER bind elsewhere from replacing this mesh's
    // index buffer.
    glBindVertexArray(0);
    ++s.uploads;
}

// Trilinear without mips falls back to GL_LINEAR, since a mipmap filter on a texture that has only
// level 0 would in general leave it incomplete.
GLenum FilterOf(FilterMode f, bool mips) {
    if (f == FilterMode::Point) return mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    if (f == FilterMode::Trilinear && mips) return GL_LINEAR_MIPMAP_LINEAR;
    return mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
}
GLenum WrapOf(TextureWrapMode w) {
    return w == TextureWrapMode::Repeat ? GL_REPEAT : w == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT : GL_CLAMP_TO_EDGE;
}

void UploadTexture(const Texture2D& t, TextureEntry& e) {
    if (!e.texture) glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    // Rows are read as packed without padding: an RGB24 row 5 pixels wide is 15 bytes, where the
    // default alignment of 4 would step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = GL_RGBA8, fmt = GL_RGBA;
    if (t.format() == TextureFormat::RGB24) internal = GL_RGB8, fmt = GL_RGB;
    if (t.format() == TextureFormat::Alpha8) internal = GL_R8, fmt = GL_RED;
    glTexImage2D(GL_TEXTURE_2D, 0, (GLint)internal, t.width(), t.height(), 0, fmt, GL_UNSIGNED_BYTE, t.data().data());
    if (t.format() == TextureFormat::Alpha8) {
        // Sampled as (1, 1, 1, a) like an alpha-only texture, so shaders read .a whatever the format.
        GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    }
    // The smaller levels are computed from level 0, so this has to follow glTexImage2D.
    if (t.mipChain()) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterOf(t.filterMode, t.mipChain()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapOf(t.wrapMode));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapOf(t.wrapMode));
    e.version = t.version();
    e.width = t.width();
    e.height = t.height();
    e.format = t.format();
    e.filter = t.filterMode;
    e.wrap = t.wrapMode;
}

void Free(MeshEntry& e) {
    glDeleteVertexArrays(1, &e.buffers.vao);
    glDeleteBuffers(1, &e.buffers.vbo);
    glDeleteBuffers(1, &e.buffers.ibo);
}
} // namespace

const GpuResources::MeshBuffers& GpuResources::Mesh(const ::Mesh& mesh) {
    State& s = S();
    MeshEntry& e = s.meshes[&mesh];
    // The vao test catches an entry the lookup has just created, even if the mesh's version equals
    // the entry's initial 0.
    if (e.version != mesh.version() || !e.buffers.vao) {
        Upload(mesh, e, s);
        e.version = mesh.version();
    }
    e.lastUsed = Time::frameCount;
    // The reference survives the adding of other meshes, since unordered_map does not move its
    // elements, but not a Collect, Clear or context change that drops the entry.
    return e.buffers;
}

unsigned GpuResources::Texture(TextureRef t) {
    if (t.renderTexture) return t.renderTexture->colorTexture();
    if (!t.texture2D) return WhiteTexture();
    TextureEntry& e = S().textures[t.texture2D];
    const Texture2D& tex = *t.texture2D;
    // Filter and wrap are compared separately from the version; a change to either runs the whole
    // upload again, pixels included.
    if (!e.texture || e.version != tex.version() || e.filter != tex.filterMode || e.wrap != tex.wrapMode)
        UploadTexture(tex, e);
    e.lastUsed = Time::frameCount;
    return e.texture;
}

unsigned GpuResources::WhiteTexture() {
    State& s = S();
    if (!s.white) {
        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &s.white);
        glBindTexture(GL_TEXTURE_2D, s.white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return s.white;
}

// With frames 10, an entry last used in frame 100 is kept through frame 109 and freed in frame
// 110. The white texture is left alone.
void GpuResources::Collect(int frames) {
    State& s = S();
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        if (Time::frameCount - it->second.lastUsed < frames) {
            ++it;
            continue;
        }
        Free(it->second);
        it = s.meshes.erase(it);
    }
    for (auto it = s.textures.begin(); it != s.textures.end();) {
        if (Time::frameCount - it->second.lastUsed < frames) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = s.textures.erase(it);
    }
}

void GpuResources::Clear() {
    State& s = S();
    if (Window::contextAlive()) {
        for (auto& [m, e] : s.meshes) Free(e);
        for (auto& [t, e] : s.textures) glDeleteTextures(1, &e.texture);
        if (s.white) glDeleteTextures(1, &s.white);
    }
    s.meshes.clear();
    s.textures.clear();
    s.white = 0;
}

uint64_t GpuResources::meshUploads() { return S().uploads; }
// Counts glBufferData calls: the first upload of a mesh with vertices and triangles adds two, and
// a rewrite in place adds none.
uint64_t GpuResources::meshBufferAllocations() { return S().allocations; }

#pragma once
#include <cstdint>
#include "platform/render/TextureRef.h"

class Mesh;

/// The GPU copies of CPU-side meshes and textures, kept by address and refreshed when the object's
/// `version` moves on. Dynamic meshes are rewritten in place (glBufferSubData) while they fit in the
/// buffers they have. Copies nobody drew for a while are freed, so deleted meshes leave nothing behind.
/// Everything here needs a current GL context.
class GpuResources {
public:
    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    /// The mesh's buffers, uploaded if needed; indexCount 0 for an empty mesh.
    static const MeshBuffers& Mesh(const ::Mesh& mesh);
    /// The GL texture for a Texture2D (uploaded if needed) or a render texture.
    static unsigned Texture(TextureRef t);
    /// A 1×1 opaque white texture for samplers with nothing set.
    static unsigned WhiteTexture();
    /// Frees copies unused for `frames` frames; the renderer calls it once a frame.
    static void Collect(int frames);
    /// Frees everything (or forgets it when the context is gone).
    static void Clear();
    /// Uploads done since start (tests check that unchanged meshes are not uploaded again).
    static uint64_t meshUploads();
    static uint64_t meshBufferAllocations();
};

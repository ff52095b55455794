#pragma once
#include <algorithm>
#include <array>
#include <vector>
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/MathTypes.h"

class Material;

/// The geometry of the GPU liquid's diagnostic overlay: quads in viewport space (0..1 across the camera's
/// image), drawn over the image after it rendered so their size is in pixels whatever the zoom. The
/// arrays are reused every frame so drawing allocates nothing once they have grown.
class ViewportOverlayMesh {
public:
    /// The first min(particlesCount, particles.size()) particles' positions as `camera` sees them, into
    /// `out` (grown to particles.size(), never shrunk); returns how many were placed.
    template <class Particle>
    static int Project(const Camera& camera, const std::vector<Particle>& particles, int particlesCount, std::vector<Vec3>& out) {
        const int count = std::min(particlesCount, (int)particles.size());
        if (out.size() < particles.size()) out.resize(particles.size());
        for (int i = 0; i < count; ++i) {
            const auto& p = particles[(size_t)i].pos;
            const Vec3 v = camera.WorldToViewportPoint({p.x, p.y, 0});
            out[(size_t)i] = {v.x, v.y, 0};
        }
        return count;
    }

    /// Starts the next frame's geometry.
    void Clear();
    /// A quad of four corners in winding order (two triangles 0-1-2, 0-2-3).
    void AddQuad(const std::array<Vec3, 4>& corners, ColorF color);
    /// Copies the geometry into the mesh.
    void Apply();
    /// Draws the mesh in viewport space with pass 0 of `material`, then restores the view.
    void Draw(const Material& material) const;
    const Mesh& mesh() const { return _mesh; }

private:
    Mesh _mesh;
    std::vector<Vec3> _vertices;
    std::vector<ColorF> _colors;
    std::vector<int> _triangles;
};

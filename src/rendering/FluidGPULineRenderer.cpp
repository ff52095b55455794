#include "rendering/FluidGPULineRenderer.h"

#include <algorithm>
#include "fluid/FluidGPU.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

FluidGPULineRenderer::FluidGPULineRenderer() = default;
FluidGPULineRenderer::~FluidGPULineRenderer() = default;

FluidGPULineRenderer::FluidGPULineRenderer(const FluidGPULineRenderer& o)
    : ComponentOf<FluidGPULineRenderer>(o), CameraListener(o), fluid(o.fluid), particlesColor(o.particlesColor),
      connectionsColor(o.connectionsColor), particleRadius(o.particleRadius), DrawParticles(o.DrawParticles),
      DrawConnections(o.DrawConnections), _fluidObject(o._fluidObject) {}

void FluidGPULineRenderer::OnEnable() {
    if (_initialised) return;
    _initialised = true;
    _thisCamera = GetComponent<Camera>();
    if (!fluid && _fluidObject) fluid = _fluidObject->GetComponent<FluidGPU>();
}

void FluidGPULineRenderer::BuildMesh(const Camera& camera) {
    _vertices.clear();
    _colors.clear();
    _triangles.clear();
    if (fluid) {
        const int count = std::min(fluid->particlesCount, (int)fluid->particles.size());
        if (_particlesViewportPositions.size() < fluid->particles.size())
            _particlesViewportPositions.resize(fluid->particles.size());
        for (int i = 0; i < count; ++i) {
            const Vec2 p = fluid->particles[(size_t)i].pos;
            const Vec3 v = camera.WorldToViewportPoint({p.x, p.y, 0});
            _particlesViewportPositions[(size_t)i] = {v.x, v.y, 0};
        }
        if (DrawParticles) {
            const float rx = particleRadius / (float)Screen::width, ry = particleRadius / (float)Screen::height;
            for (int i = 0; i < count; ++i) {
                const Vec3 c = _particlesViewportPositions[(size_t)i];
                const int base = (int)_vertices.size();
                _vertices.insert(_vertices.end(), {{c.x - rx, c.y, 0}, {c.x, c.y + ry, 0}, {c.x + rx, c.y, 0}, {c.x, c.y - ry, 0}});
                _colors.insert(_colors.end(), 4, particlesColor);
                _triangles.insert(_triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    }
    _mesh.Clear();
    _mesh.SetVertices(_vertices);
    _mesh.SetColors(_colors);
    _mesh.SetTriangles(_triangles);
}

void FluidGPULineRenderer::OnPostRender(Camera& camera) {
    if (&camera != _thisCamera || !fluid) return;
    if (!_material) _material = Material::Create("UnlitColor");
    if (!_material) return;
    BuildMesh(camera);
    const Matrix4x4 saved = Graphics::viewProjection();
    Graphics::SetViewProjection(Matrix4x4::Ortho(0, 1, 0, 1, -1, 1));
    Graphics::DrawMesh(_mesh, Matrix4x4::Identity(), *_material, 0);
    Graphics::SetViewProjection(saved);
}

void FluidGPULineRenderer::ReadFields(FieldReader& f) {
    f.ReadRef("fluid", _fluidObject);
    f.Read("particlesColor", particlesColor);
    f.Read("connectionsColor", connectionsColor);
    f.Read("particleRadius", particleRadius);
    f.Read("DrawParticles", DrawParticles);
    f.Read("DrawConnections", DrawConnections);
}

void FluidGPULineRenderer::RemapReferences(const CloneMap& map) {
    Remap(fluid, map);
    Remap(_fluidObject, map);
}

/*
 * Draws a small diamond over the camera's finished image for each projected particle of the GPU
 * liquid. OnEnable finds the camera and the liquid once; after each render of that camera
 * OnPostRender rebuilds the overlay mesh through BuildMesh and draws it. The positions vector is
 * kept between frames as a reusable buffer.
 */
#include "rendering/FluidGPULineRenderer.h"

#include <algorithm>
#include "fluid/FluidGPU.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

FluidGPULineRenderer::FluidGPULineRenderer() = default;
FluidGPULineRenderer::~FluidGPULineRenderer() = default;

// The initialised flag and camera are not copied, so the copy looks up the camera on its own
// object when enabled.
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
    _overlay.Clear();
    if (fluid) {
        // Loops must run to the returned count, not to the vector's size, which can be larger.
        const int count = ViewportOverlayMesh::Project(camera, fluid->particles, fluid->particlesCount, _particlesViewportPositions);
        if (DrawParticles) {
            // Viewport coordinates run from 0 to 1, so pixels are divided by the screen size:
            // radius 2 on a 1000 pixel wide screen is 0.002. The separate vertical radius keeps
            // the diamond from stretching.
            const float rx = particleRadius / (float)Screen::width, ry = particleRadius / (float)Screen::height;
            for (int i = 0; i < count; ++i) {
                const Vec3 c = _particlesViewportPositions[(size_t)i];
                _overlay.AddQuad({{{c.x - rx, c.y, 0}, {c.x, c.y + ry, 0}, {c.x + rx, c.y, 0}, {c.x, c.y - ry, 0}}}, particlesColor);
            }
        }
    }
    // Applied even without a liquid, so the mesh ends up empty instead of keeping old diamonds.
    _overlay.Apply();
}

void FluidGPULineRenderer::OnPostRender(Camera& camera) {
    if (&camera != _thisCamera || !fluid) return;
    // Made on the first draw; if creation fails, nothing is drawn and the next render tries again.
    if (!_material) _material = Material::Create("UnlitColor");
    if (!_material) return;
    BuildMesh(camera);
    _overlay.Draw(*_material);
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

/*
 * Draws the liquid's particles, the midpoints of its neighbour pairs and the links between them as
 * flat quads over the camera's image. OnEnable does the one-time setup: it finds the camera and
 * liquid, picks a material and, when a quad material is given, redirects the camera into a texture
 * which that material shows. After each render of that camera OnPostRender has BuildMesh project
 * the particles and fill the overlay, then draws it. OnDestroy undoes the redirection before the
 * texture goes away.
 */
#include "rendering/FluidLineRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include "fluid/Fluid.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/runtime/Screen.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

// Both materials are shared with the source, but the texture, camera and initialised flag are not
// copied, so the copy runs its own setup when first enabled.
FluidLineRenderer::FluidLineRenderer(const FluidLineRenderer& o)
    : ComponentOf<FluidLineRenderer>(o), CameraListener(o), fluid(o.fluid), particlesColor(o.particlesColor),
      connectionsColor(o.connectionsColor), particleRadius(o.particleRadius),
      particleCirclePointsCount(o.particleCirclePointsCount), DrawParticles(o.DrawParticles),
      DrawConnections(o.DrawConnections), DrawNeighboursParticles(o.DrawNeighboursParticles), material(o.material),
      renderToQuadMaterial(o.renderToQuadMaterial), _fluidObject(o._fluidObject) {}

FluidLineRenderer::FluidLineRenderer() = default;
FluidLineRenderer::~FluidLineRenderer() = default;

void FluidLineRenderer::OnDestroy() {
    // The camera must not keep drawing into a texture that is gone.
    if (_camera && _fluidTexture && _camera->targetTexture == _fluidTexture.get()) _camera->targetTexture = nullptr;
}

void FluidLineRenderer::OnEnable() {
    // Runs once for the component's life; switching it off and on again neither recreates the
    // texture nor picks up a changed circle point count.
    if (_initialised) return;
    _initialised = true;
    _camera = GetComponent<Camera>();
    if (!fluid && _fluidObject) fluid = _fluidObject->GetComponent<Fluid>();
    if (!material) material = Material::Create("UnlitColor");
    // Without a quad material the camera keeps its current target and the overlay goes straight
    // onto it.
    if (renderToQuadMaterial && _camera) {
        // The size is the screen's at this moment and is not updated later.
        _fluidTexture = std::make_unique<RenderTexture>(Screen::width, Screen::height, 32);
        _fluidTexture->enableRandomWrite = true;
        _camera->targetTexture = _fluidTexture.get();
        _camera->gameObject()->SetActive(true);
        renderToQuadMaterial->SetMainTexture(_fluidTexture.get());
    }
    // A negative count is treated as zero here, and the loop below then does not run.
    _dotPoints.resize((size_t)std::max(particleCirclePointsCount, 0));
    for (int i = 0; i < particleCirclePointsCount; ++i) {
        // Angles start at the top and go clockwise: a count of 4 gives (0, 1), (1, 0), (0, -1) and
        // (-1, 0).
        float t = 360.0f / (float)particleCirclePointsCount * (float)i * kDeg2Rad;
        _dotPoints[(size_t)i] = {std::sin(t), std::cos(t), 0};
    }
}

// Takes the centre and half-sizes in viewport units. The texture coordinates cover the full 0 to 1
// range, so a textured material shows its whole picture on each quad.
void FluidLineRenderer::AddQuad(Vec2 c, float rx, float ry, ColorF color) {
    _overlay.AddQuad({{{c.x - rx, c.y - ry, 0}, {c.x - rx, c.y + ry, 0}, {c.x + rx, c.y + ry, 0}, {c.x + rx, c.y - ry, 0}}},
                     {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}}, color);
}

// A line one pixel wide as a thin quad: the mesh path draws triangles only.
void FluidLineRenderer::AddLine(Vec2 a, Vec2 b, float halfWidthX, float halfWidthY, ColorF color) {
    // The unit normal is scaled by a separate half-width on each axis, since a pixel is a
    // different fraction of the width and of the height. A horizontal line has normal (0, 1), so
    // its edges lie half a pixel above and below it.
    Vec2 d = b - a;
    Vec2 n = Vec2{-d.y, d.x}.normalized();
    Vec2 o{n.x * halfWidthX, n.y * halfWidthY};
    // All four corners sample the texture's centre, so a line takes one even colour instead of the
    // particle's picture.
    const Vec2 mid{0.5f, 0.5f};
    _overlay.AddQuad({Vec3(a - o), Vec3(a + o), Vec3(b + o), Vec3(b - o)}, {mid, mid, mid, mid}, color);
}

void FluidLineRenderer::BuildMesh(const Camera& camera) {
    _overlay.Clear();
    if (fluid) {
        const int count = ViewportOverlayMesh::Project(camera, fluid->particles, fluid->particlesCount, _particlesViewportPositions);
        // Pixels to viewport units: radius 5 on a 1000 by 2000 screen gives 0.005 across and
        // 0.0025 up, which looks square.
        const float rx = particleRadius / (float)Screen::width, ry = particleRadius / (float)Screen::height;
        auto at = [&](int slot) { return _particlesViewportPositions[(size_t)slot].xy(); };
        // Takes the smaller of the stated pair count and the list's real length, so the loops
        // cannot read past the end of the list.
        const int pairs = std::min(fluid->pairsCount, (int)fluid->allPairs.size());
        // Pairs index particles by slot; one that reaches beyond the projected count is skipped,
        // as its position was not computed this frame.
        auto pairInRange = [&](const FluidPair& p) { return p.i1 < count && p.i2 < count; };
        if (DrawParticles)
            for (int i = 0; i < count; ++i) AddQuad(at(i), rx, ry, particlesColor);
        // Quads are added as particles, then midpoints, then links, so links come last in the
        // mesh.
        if (DrawNeighboursParticles)
            for (int k = 0; k < pairs; ++k) {
                const FluidPair& p = fluid->allPairs[(size_t)k];
                // Particles at (0.2, 0.4) and (0.4, 0.6) give an extra quad at (0.3, 0.5), filling
                // the gap between neighbours.
                if (pairInRange(p)) AddQuad((at(p.i1) + at(p.i2)) * 0.5f, rx, ry, particlesColor);
            }
        if (DrawConnections)
            for (int k = 0; k < pairs; ++k) {
                const FluidPair& p = fluid->allPairs[(size_t)k];
                if (pairInRange(p))
                    AddLine(at(p.i1), at(p.i2), 0.5f / (float)Screen::width, 0.5f / (float)Screen::height, connectionsColor);
            }
    }
    _overlay.Apply();
}

void FluidLineRenderer::OnPostRender(Camera& camera) {
    // The callback receives the rendering camera, so renders by other cameras are ignored here.
    if (&camera != _camera || !fluid || !material) return;
    BuildMesh(camera);
    _overlay.Draw(*material);
}

void FluidLineRenderer::ReadFields(FieldReader& f) {
    f.ReadRef("fluid", _fluidObject);
    f.Read("particlesColor", particlesColor);
    f.Read("connectionsColor", connectionsColor);
    f.Read("particleRadius", particleRadius, 0.0f, FieldReader::kMaxSize);
    f.Read("particleCirclePointsCount", particleCirclePointsCount, 3, 256);
    f.Read("DrawParticles", DrawParticles);
    f.Read("DrawConnections", DrawConnections);
    f.Read("DrawNeighboursParticles", DrawNeighboursParticles);
    std::string shader;
    f.Read("material", shader);
    if (!shader.empty()) material = Material::Create(shader);
    // Emptied so that a missing renderToQuadMaterial stays unset; a leftover name would create one
    // and switch on drawing into a texture.
    shader.clear();
    f.Read("renderToQuadMaterial", shader);
    if (!shader.empty()) renderToQuadMaterial = Material::Create(shader);
}

// The camera needs no remapping, because each copy finds its own in OnEnable.
void FluidLineRenderer::RemapReferences(const CloneMap& map) {
    Remap(fluid, map);
    Remap(_fluidObject, map);
}

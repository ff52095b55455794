#pragma once
#include <memory>
#include <vector>
#include "platform/render/CameraListener.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "rendering/ViewportOverlayMesh.h"

class Fluid;
class GameObject;
class Material;
class RenderTexture;

/// A diagnostic view of the liquid drawn over its camera's image after it rendered: a small quad per
/// particle, one per neighbour pair at the pair's midpoint, and a line per pair, all in viewport space
/// so their size is in pixels whatever the zoom. With renderToQuadMaterial set, the camera renders into a
/// screen-sized texture that becomes that material's main texture.
class FluidLineRenderer : public ComponentOf<FluidLineRenderer>, public CameraListener {
public:
    FluidLineRenderer();
    /// A copy takes the designer's fields; it sets itself up when first enabled.
    FluidLineRenderer(const FluidLineRenderer& o);
    ~FluidLineRenderer() override;

    Fluid* fluid = nullptr;
    ColorF particlesColor{1, 1, 1, 1};
    ColorF connectionsColor{0, 1, 0, 1};
    float particleRadius = 1;  ///< pixels
    int particleCirclePointsCount = 10;
    bool DrawParticles = true;
    bool DrawConnections = true;
    bool DrawNeighboursParticles = true;
    /// Plain vertex-colour material ("UnlitColor") when the scene names none.
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> renderToQuadMaterial;

    void OnEnable() override;
    void OnDestroy() override;
    void OnPostRender(Camera& camera) override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

    /// Rebuilds the viewport-space mesh from the particles as the camera sees them (no GL needed).
    void BuildMesh(const Camera& camera);
    const Mesh& mesh() const { return _overlay.mesh(); }

private:
    void AddQuad(Vec2 center, float rx, float ry, ColorF color);
    void AddLine(Vec2 a, Vec2 b, float halfWidthX, float halfWidthY, ColorF color);

    bool _initialised = false;
    std::vector<Vec3> _particlesViewportPositions;  // capacity entries once first drawn
    Camera* _camera = nullptr;
    std::vector<Vec3> _dotPoints;  // unit circle, kept for a round particle look
    std::unique_ptr<RenderTexture> _fluidTexture;
    GameObject* _fluidObject = nullptr;  // scene reference, resolved when first enabled
    ViewportOverlayMesh _overlay;
};

#pragma once
#include <memory>
#include <vector>
#include "platform/render/CameraListener.h"
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"
#include "rendering/ViewportOverlayMesh.h"

class FluidGPU;
class GameObject;
class Material;

/// A view of the GPU liquid drawn over its camera's image after it rendered: one diamond per particle,
/// `particleRadius` pixels from its centre to each corner, in viewport space so its size is in pixels
/// whatever the zoom. The connection fields are kept for the scene files; the GPU liquid has no pair list
/// to draw.
class FluidGPULineRenderer : public ComponentOf<FluidGPULineRenderer>, public CameraListener {
public:
    FluidGPULineRenderer();
    /// A copy takes the designer's fields; it sets itself up when first enabled.
    FluidGPULineRenderer(const FluidGPULineRenderer& o);
    ~FluidGPULineRenderer() override;

    FluidGPU* fluid = nullptr;
    ColorF particlesColor{1, 1, 1, 1};
    ColorF connectionsColor{0, 1, 0, 1};
    float particleRadius = 1;  ///< pixels
    bool DrawParticles = true;
    bool DrawConnections = true;

    void OnEnable() override;
    void OnPostRender(Camera& camera) override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

    /// Rebuilds the viewport-space mesh from the particles as the camera sees them (no GL needed).
    void BuildMesh(const Camera& camera);
    const Mesh& mesh() const { return _overlay.mesh(); }

private:
    std::shared_ptr<Material> _material;  // plain vertex colour, made on first draw
    std::vector<Vec3> _particlesViewportPositions;  // capacity entries once first drawn
    Camera* _thisCamera = nullptr;
    bool _initialised = false;
    GameObject* _fluidObject = nullptr;  // scene reference, resolved when first enabled
    ViewportOverlayMesh _overlay;
};

#pragma once
#include <memory>
#include "platform/render/CameraEvent.h"
#include "platform/render/CameraListener.h"
#include "platform/scene/Component.h"

class Camera;
class CommandBuffer;
class Fluid;
class FluidQuad;
class GameObject;
class Material;
class QuadsMesh;
class Texture2D;

/// Draws the liquid's density as a field for the liquid quad of Quad and Both skins: before each render
/// of its camera it records a command buffer that clears a fixed-size temporary target "_DistanceTempTex",
/// draws one soft blob per particle with at least two neighbours and one per close neighbour pair into it
/// (additively, so overlaps accumulate), and publishes it as the global texture "_FluidDistanceField".
/// The buffer is attached for that one render and taken off again before the next. Lives on the main
/// camera's object; draws nothing while the liquid quad's object is switched off (Sprites skins).
class FluidDistanceFieldRenderer : public ComponentOf<FluidDistanceFieldRenderer>, public CameraListener {
public:
    FluidDistanceFieldRenderer();
    /// A copy takes the designer's fields; it builds its own mesh, texture and buffer at Start.
    FluidDistanceFieldRenderer(const FluidDistanceFieldRenderer& o);
    ~FluidDistanceFieldRenderer() override;

    Fluid* fluid = nullptr;
    /// The liquid quad whose object's activity switches the field on; found in the loaded scenes at Start
    /// when the scene does not name it (the game controller holds the same one).
    FluidQuad* fluidQuad = nullptr;
    /// Half-size of every blob quad, world units; set to 6 at Start whatever the scene says.
    float distanceFieldParticleRadius = 6;
    /// The field target is distanceFieldScale × (320 × 568) pixels, whatever the screen size.
    int distanceFieldScale = 2;
    /// Edge of the blob texture, pixels.
    int distanceFieldParticleTextureSize = 8;
    /// Draws the blob quads; its main texture becomes the blob. The "FluidBlob" shader when the scene
    /// names none.
    std::shared_ptr<Material> materialNoGPUI;

    static constexpr CameraEvent WhenAddBuffer = CameraEvent::AfterForwardOpaque;
    static constexpr int kMeshCapacity = 5000;
    static constexpr int kMinNeighbours = 2;

    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPreRender(Camera& camera) override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

    /// Takes the buffer off the camera and empties it.
    void Cleanup();
    /// Rebuilds the command buffer and the blob texture when a parameter changed since the last build.
    void Reinit();
    /// The normal density with standard deviation 0.5 at `dist`.
    static float CalcGaussianWeight(float dist);

    const std::shared_ptr<CommandBuffer>& commandBuffer() const { return _commandBuffer; }
    const Texture2D* blobTexture() const { return _blobTexture.get(); }
    const QuadsMesh* fluidMesh() const { return _fluidMesh.get(); }

private:
    void BuildBlobTexture();

    Camera* _camera = nullptr;
    std::shared_ptr<CommandBuffer> _commandBuffer;
    std::shared_ptr<Texture2D> _blobTexture;  // the material only refers to it
    std::unique_ptr<QuadsMesh> _fluidMesh;
    float _oldDistanceFieldParticleRadius = 0;
    int _oldDistanceFieldTextureDownScaleK = 0;
    int _oldDistanceFieldParticleTextureSize = 0;
    GameObject* _fluidObject = nullptr;      // scene references, resolved at Start
    GameObject* _fluidQuadObject = nullptr;
};

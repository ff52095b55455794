/*
 * Records, before each render of its own camera, the commands that draw the liquid's particles as
 * soft blobs into a temporary target and publish it to shaders. Start resolves the references,
 * creates the mesh and calls Reinit, which builds the command buffer and blob texture and repeats
 * that whenever a parameter changes. OnPreRender first detaches and empties the last buffer, then
 * refills the mesh, records the commands and attaches the buffer again. Cleanup is the shared
 * detaching step, also run on enable, disable, destruction and rebuild.
 */
#include "rendering/FluidDistanceFieldRenderer.h"

#include <cmath>
#include <string>
#include "fluid/Fluid.h"
#include "platform/render/Camera.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Material.h"
#include "platform/render/Texture2D.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "rendering/FluidQuad.h"
#include "rendering/QuadsMesh.h"

namespace {
int DistanceTempTexId() {
    static const int id = Shader::PropertyToID("_DistanceTempTex");
    return id;
}
int FluidDistanceFieldId() {
    static const int id = Shader::PropertyToID("_FluidDistanceField");
    return id;
}
// The field target at distanceFieldScale 1, pixels: half of the reference phone screen.
constexpr int kFieldWidth = 320, kFieldHeight = 568;
} // namespace

// The remembered parameters are left at zero and the buffer, mesh and texture empty, so the copy's
// first Reinit builds its own set. The blob material, if already set, is shared with the source.
FluidDistanceFieldRenderer::FluidDistanceFieldRenderer(const FluidDistanceFieldRenderer& o)
    : ComponentOf<FluidDistanceFieldRenderer>(o), fluid(o.fluid), fluidQuad(o.fluidQuad),
      distanceFieldParticleRadius(o.distanceFieldParticleRadius), distanceFieldScale(o.distanceFieldScale),
      distanceFieldParticleTextureSize(o.distanceFieldParticleTextureSize), materialNoGPUI(o.materialNoGPUI),
      _fluidObject(o._fluidObject), _fluidQuadObject(o._fluidQuadObject) {}

FluidDistanceFieldRenderer::FluidDistanceFieldRenderer() = default;
FluidDistanceFieldRenderer::~FluidDistanceFieldRenderer() = default;

// The factor is 1 / (0.5 · sqrt(2π)), so the weight is about 0.798 at 0 and 0.108 at 1.
float FluidDistanceFieldRenderer::CalcGaussianWeight(float dist) { return 0.7978849f * std::exp(-2 * dist * dist); }

void FluidDistanceFieldRenderer::Start() {
    distanceFieldParticleRadius = 6;
    _camera = GetComponent<Camera>();
    if (!fluid && _fluidObject) fluid = _fluidObject->GetComponent<Fluid>();
    if (!fluid) fluid = GameObject::FindObjectOfType<Fluid>(true);
    if (!fluidQuad && _fluidQuadObject) fluidQuad = _fluidQuadObject->GetComponent<FluidQuad>();
    if (!fluidQuad) fluidQuad = GameObject::FindObjectOfType<FluidQuad>(true);
    if (!materialNoGPUI) materialNoGPUI = Material::Create("FluidBlob");
    _fluidMesh = std::make_unique<QuadsMesh>(kMeshCapacity, kMinNeighbours);
    // The remembered radius starts at 0 and the current one is 6, so this first call always
    // builds.
    Reinit();
}

// Parameters are plain public fields with no setter, so changes are noticed by comparing them
// every frame.
void FluidDistanceFieldRenderer::Update() { Reinit(); }

void FluidDistanceFieldRenderer::OnEnable() { Cleanup(); }
void FluidDistanceFieldRenderer::OnDisable() { Cleanup(); }
// The camera's buffer draws our mesh by address: it must not stay attached once we are gone.
void FluidDistanceFieldRenderer::OnDestroy() { Cleanup(); }

// Does nothing before the first build, which lets OnEnable call it ahead of Start. The buffer is
// detached before it is emptied, and it stays allocated for the next recording.
void FluidDistanceFieldRenderer::Cleanup() {
    if (!_commandBuffer) return;
    if (_camera) _camera->RemoveCommandBuffer(WhenAddBuffer, _commandBuffer.get());
    _commandBuffer->Clear();
}

void FluidDistanceFieldRenderer::Reinit() {
    if (Mathf::Approximately(_oldDistanceFieldParticleRadius, distanceFieldParticleRadius) &&
        _oldDistanceFieldTextureDownScaleK == distanceFieldScale &&
        _oldDistanceFieldParticleTextureSize == distanceFieldParticleTextureSize)
        return;
    // A rebuild while running would otherwise leave the old buffer on the camera for one more render.
    Cleanup();
    _commandBuffer = std::make_shared<CommandBuffer>("Fluid Rendering Command Buffer");
    BuildBlobTexture();
    // Rebuilding replaces the texture and the material holds only a plain pointer to it, so the
    // material must be pointed at the new one each time.
    if (materialNoGPUI) materialNoGPUI->SetMainTexture(_blobTexture.get());
    _oldDistanceFieldParticleRadius = distanceFieldParticleRadius;
    _oldDistanceFieldTextureDownScaleK = distanceFieldScale;
    _oldDistanceFieldParticleTextureSize = distanceFieldParticleTextureSize;
}

void FluidDistanceFieldRenderer::BuildBlobTexture() {
    const int w = distanceFieldParticleTextureSize;
    _blobTexture = std::make_shared<Texture2D>(w, w, TextureFormat::Alpha8, false);
    // The distance is measured to the pixel's corner, so the peak sits at pixel (c, c), half a pixel off
    // the centre; the weight is fed the squared distance, which flattens the top and steepens the rim.
    const float c = (float)w / 2;
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < w; ++x) {
            // Distances are in blob radii. With w = 8, c is 4: pixel (4, 4) has d = 0 and alpha
            // 0.080, pixel (0, 4) has d = 1 and alpha 0.011, and the corner (0, 0) has d = 2 and
            // alpha 0.
            float dx = ((float)x - c) / c, dy = ((float)y - c) / c;
            float d = dx * dx + dy * dy;
            float alpha = d <= 1 ? 0.1f * CalcGaussianWeight(d) : 0.0f;
            _blobTexture->SetPixel(x, y, {1, 1, 1, alpha});
        }
    _blobTexture->Apply();
}

void FluidDistanceFieldRenderer::OnPreRender(Camera& camera) {
    if (&camera != _camera || !_camera) return;
    // Comes before the checks below, so that when one of them returns early no buffer from the
    // previous render remains attached.
    Cleanup();
    if (!gameObject()->activeInHierarchy() || !enabled()) return;
    if (!fluidQuad || !fluidQuad->gameObject()->activeInHierarchy()) return;
    if (!fluid || !_commandBuffer || !_fluidMesh) return;

    const int temp = DistanceTempTexId();
    // At the default scale of 2 the target is 640 by 1136 pixels.
    _commandBuffer->GetTemporaryRT(temp, distanceFieldScale * kFieldWidth, distanceFieldScale * kFieldHeight,
                                   24, FilterMode::Bilinear, RenderTextureFormat::Default);
    _commandBuffer->SetRenderTarget(temp);
    _commandBuffer->ClearRenderTarget(true, true, {0, 0, 0, 0});
    // The buffer refers to the mesh by pointer, so the mesh must hold this frame's particles
    // before the camera executes the commands.
    _fluidMesh->UpdateMeshWithFluidPlusNeighbours(*fluid, distanceFieldParticleRadius);
    // The identity matrix leaves the vertices as the mesh stores them, without applying this
    // object's own transform.
    _commandBuffer->DrawMesh(_fluidMesh->mesh.get(), Matrix4x4::Identity(), materialNoGPUI);
    _commandBuffer->SetGlobalTexture(FluidDistanceFieldId(), temp);
    _camera->AddCommandBuffer(WhenAddBuffer, _commandBuffer);
}

void FluidDistanceFieldRenderer::ReadFields(FieldReader& f) {
    f.ReadRef("fluid", _fluidObject);
    f.ReadRef("fluidQuad", _fluidQuadObject);
    f.Read("distanceFieldParticleRadius", distanceFieldParticleRadius, 0.0f, FieldReader::kMaxSize);
    f.Read("distanceFieldScale", distanceFieldScale, 1, 64);
    f.Read("distanceFieldParticleTextureSize", distanceFieldParticleTextureSize, 1, 1024);
    if (distanceFieldScale < 1) f.Fail("distanceFieldScale", "must be at least 1");
    // A single pixel would have c = 0.5 and d = 2, giving alpha 0 and an invisible blob; at size
    // 2, pixel (1, 1) holds the peak.
    if (distanceFieldParticleTextureSize < 2) f.Fail("distanceFieldParticleTextureSize", "must be at least 2");
    std::string shader;
    f.Read("materialNoGPUI", shader);
    if (!shader.empty()) materialNoGPUI = Material::Create(shader);
}

void FluidDistanceFieldRenderer::RemapReferences(const CloneMap& map) {
    Remap(fluid, map);
    Remap(fluidQuad, map);
    Remap(_fluidObject, map);
    Remap(_fluidQuadObject, map);
}

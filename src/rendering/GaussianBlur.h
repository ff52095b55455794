#pragma once
#include <cstdint>
#include <memory>
#include "platform/render/CameraListener.h"
#include "platform/scene/Component.h"

class Material;
class Shader;

/// How far the blur shrinks the image before blurring it.
enum class DownSampleMode : int32_t { Off = 0, Half = 1, Quarter = 2 };

/// A camera post-effect: the rendered image, shrunk, is blurred in `iteration` ping-pong rounds (pass 1
/// then pass 2 of `shader`: the two blur directions) and combined with the sharp image by `opMaterial`
/// ("_A" blurred, "_B" sharp, "_DofIllum", "_DofOffset"). It switches itself off every frame, so it only
/// takes part in the frames in which something enables it again after its Update.
class GaussianBlur : public ComponentOf<GaussianBlur>, public CameraListener {
public:
    GaussianBlur() = default;
    /// A copy takes the designer's fields and makes its own materials.
    GaussianBlur(const GaussianBlur& o);

    float dofIllum = 1.5f;
    float dofOffset = 0;
    /// Passes: 0 down-sampling, 1 and 2 the blur directions. "GaussianBlur" when the scene names none.
    std::shared_ptr<Shader> shader;
    /// The combining pass. "GaussianBlurCombine" when the scene names none.
    std::shared_ptr<Shader> opShader;
    DownSampleMode _downSampleMode = DownSampleMode::Quarter;
    int iteration = 4;
    std::shared_ptr<Material> material;
    std::shared_ptr<Material> opMaterial;

    void OnEnable() override;
    void Update() override;
    bool WantsRenderImage() const override { return true; }
    void OnRenderImage(Camera& camera, RenderTexture* source, RenderTexture* destination) override;
    void ReadFields(FieldReader& f) override;

    /// Size of the blur textures for a source of width × height pixels (integer division).
    static int DownSampled(int size, DownSampleMode mode);
};

#pragma once
#include <memory>
#include "platform/render/CameraListener.h"
#include "platform/scene/Component.h"

class Material;

/// A camera post-effect that makes the view look like an old television: dark scan lines, corners
/// darkened and the picture bowed outward so its corners round off. Only while enabled: a disabled one
/// costs the camera nothing.
class RetroTV : public ComponentOf<RetroTV>, public CameraListener {
public:
    RetroTV() = default;
    /// A copy takes the designer's fields and makes its own material.
    RetroTV(const RetroTV& o);

    /// How much a scan line darkens the picture at its darkest, 0..1.
    float scanlineDarkness = 0.3f;
    /// Scan lines over the target's height; each is a whole number of pixels (at least two) so no beat
    /// pattern shows at any screen size.
    int scanlineCount = 320;
    /// How much the corners darken, 0..1.
    float vignette = 0.35f;
    /// How far the picture bows outward: the corners move out by this share of the half diagonal.
    float curvature = 0.05f;

    bool WantsRenderImage() const override { return true; }
    void OnRenderImage(Camera& camera, RenderTexture* source, RenderTexture* destination) override;
    void ReadFields(FieldReader& f) override;

    /// Pixels from one scan line to the next on a target `height` pixels high.
    static int ScanlinePixels(int height, int scanlineCount);

private:
    std::shared_ptr<Material> _material;
};

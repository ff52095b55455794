/*
 * Redraws the camera's image through a material that adds the television look. The fields are sent
 * to it for every image, so a changed value shows in the next one.
 */
#include "rendering/RetroTV.h"
#include <algorithm>
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/FieldReader.h"

// _material is left out and starts null, so OnRenderImage creates one for the copy.
RetroTV::RetroTV(const RetroTV& o)
    : ComponentOf<RetroTV>(o), CameraListener(o), scanlineDarkness(o.scanlineDarkness), scanlineCount(o.scanlineCount),
      vignette(o.vignette), curvature(o.curvature) {}

int RetroTV::ScanlinePixels(int height, int scanlineCount) {
    // Below two pixels a line and its gap cannot both show.
    return std::max(2, scanlineCount > 0 ? (height + scanlineCount / 2) / scanlineCount : 2);
}

void RetroTV::OnRenderImage(Camera&, RenderTexture* source, RenderTexture* destination) {
    if (!source) return;
    if (!_material) _material = Material::Create("RetroTV");
    // Without a destination texture, the height comes from the current target.
    const int height = destination ? destination->height() : Graphics::targetHeight();
    _material->SetFloat("_ScanlineDarkness", scanlineDarkness);
    _material->SetFloat("_ScanlinePixels", (float)ScanlinePixels(height, scanlineCount));
    _material->SetFloat("_Vignette", vignette);
    _material->SetFloat("_Curvature", curvature);
    Graphics::Blit(source, destination, _material.get(), 0);
}

void RetroTV::ReadFields(FieldReader& f) {
    f.Read("scanlineDarkness", scanlineDarkness, 0, 1);
    f.Read("scanlineCount", scanlineCount, 1, 10000);
    f.Read("vignette", vignette, 0, 1);
    f.Read("curvature", curvature, 0, 0.5f);
}

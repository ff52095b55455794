/*
 * Blurs a shrunken copy of the camera's image and combines it with the sharp one into the
 * destination. OnEnable prepares the combining material, while the blurring material waits for the
 * first rendered image. Update switches the component off, so whoever wants the effect enables it
 * later in the same frame, as CameraEffects does in its LateUpdate. Shaders named in the scene are
 * kept; the defaults are looked up only when none is set.
 */
#include "rendering/GaussianBlur.h"

#include <algorithm>
#include <string>
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/scene/FieldReader.h"

GaussianBlur::GaussianBlur(const GaussianBlur& o)
    : ComponentOf<GaussianBlur>(o), CameraListener(o), dofIllum(o.dofIllum), dofOffset(o.dofOffset), shader(o.shader),
      opShader(o.opShader), _downSampleMode(o._downSampleMode), iteration(o.iteration) {}

// Division rounds down: 1919 pixels at Quarter give 479, and 3 give 0, which OnRenderImage raises
// to 1.
int GaussianBlur::DownSampled(int size, DownSampleMode mode) {
    switch (mode) {
    case DownSampleMode::Off: return size;
    case DownSampleMode::Half: return size / 2;
    case DownSampleMode::Quarter: return size / 4;
    }
    // Reached only by a value outside the enum, which then counts as Off.
    return size;
}

void GaussianBlur::OnEnable() {
    if (!opShader) opShader = Shader::Find("GaussianBlurCombine");
    // Whoever keeps the blur on enables it again every frame: one material serves them all.
    if (!opMaterial || opMaterial->shader() != opShader) opMaterial = std::make_shared<Material>(opShader);
}

void GaussianBlur::Update() { SetEnabled(false); }

void GaussianBlur::OnRenderImage(Camera&, RenderTexture* source, RenderTexture* destination) {
    if (!material) {
        if (!shader) shader = Shader::Find("GaussianBlur");
        material = std::make_shared<Material>(shader);
    }
    if (!source || !opMaterial) return;
    opMaterial->SetFloat("_DofIllum", dofIllum);
    opMaterial->SetFloat("_DofOffset", dofOffset);

    // At least a pixel, so a tiny target still blurs instead of failing to make a texture.
    const int w = std::max(1, DownSampled(source->width(), _downSampleMode));
    const int h = std::max(1, DownSampled(source->height(), _downSampleMode));
    RenderTexture* a = RenderTexture::GetTemporary(w, h, 0);
    RenderTexture* b = RenderTexture::GetTemporary(w, h, 0);
    // Quarter shrinks through the blur shader's pass 0; Half and Off use a plain blit.
    if (_downSampleMode == DownSampleMode::Quarter) Graphics::Blit(source, a, material.get(), 0);
    else Graphics::Blit(source, a);
    // Each blit overwrites its whole target, so nothing needs discarding between the rounds.
    for (int i = 0; i < iteration; ++i) {
        // Each round goes from `a` to `b` and back, so the result is in `a` after any number of
        // rounds. With `iteration` at 0, `a` is just the shrunken image.
        Graphics::Blit(a, b, material.get(), 1);
        Graphics::Blit(b, a, material.get(), 2);
    }
    opMaterial->SetTexture("_A", a);
    opMaterial->SetTexture("_B", source);
    Graphics::Blit(source, destination, opMaterial.get(), 0);
    // Released only after the combining blit, which still samples `a` through "_A".
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

void GaussianBlur::ReadFields(FieldReader& f) {
    f.Read("dofIllum", dofIllum);
    f.Read("dofOffset", dofOffset);
    f.Read("iteration", iteration, 0, 64);
    f.ReadEnum("_downSampleMode", _downSampleMode,
               {{"Off", DownSampleMode::Off}, {"Half", DownSampleMode::Half}, {"Quarter", DownSampleMode::Quarter}});
    std::string name;
    f.Read("shader", name);
    // The assignment inside the test stores the lookup's result, so an unknown name leaves
    // `shader` null and is reported. An empty name keeps the current shader.
    if (!name.empty() && !(shader = Shader::Find(name))) f.Fail("shader", "no shader asset '" + name + "'");
    name.clear();
    f.Read("opShader", name);
    if (!name.empty() && !(opShader = Shader::Find(name))) f.Fail("opShader", "no shader asset '" + name + "'");
}

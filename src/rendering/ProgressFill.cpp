#include "rendering/ProgressFill.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

std::shared_ptr<Material> ProgressFill::SharedMaterial() {
    static std::shared_ptr<Material> material = Material::Create("ProgressFill");
    return material;
}

void ProgressFill::Awake() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<SpriteRenderer>();
    renderer->sharedMaterial = SharedMaterial();
    renderer->propertyBlock.SetColor("_FillColor", fillColor);
    // Empty until the first report: a fill that showed full for a frame would read as a collected crystal.
    renderer->propertyBlock.SetFloat("_Progress", 0);
}

void ProgressFill::ReadFields(FieldReader& f) { f.Read("fillColor", fillColor); }

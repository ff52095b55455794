#include "rendering/WindStreaks.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"

std::shared_ptr<Material> WindStreaks::SharedMaterial() {
    static std::shared_ptr<Material> material = Material::Create("WindStreaks");
    return material;
}

void WindStreaks::LateUpdate() {
    // The zone's renderer comes with its LevelShape's first Start, which may run after ours: take it over
    // whenever it is there, and keep the values fresh for a designer tuning them live.
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) return;
    renderer->sharedMaterial = SharedMaterial();
    renderer->propertyBlock.SetColor("_StreakColor", streakColor);
    renderer->propertyBlock.SetFloat("_StreakSpeed", speed);
    renderer->propertyBlock.SetFloat("_TintAlpha", tintAlpha);
    if (auto* filter = GetComponent<MeshFilter>(); filter && filter->sharedMesh) {
        const Bounds& b = filter->sharedMesh->bounds();
        renderer->propertyBlock.SetVector("_ZoneRect", {b.min().x, b.min().y, b.max().x, b.max().y});
    }
    _applied = true;
}

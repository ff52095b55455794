/*
 * Fits the background sprite to the main camera's view and hands the configured materials to the
 * background, the ground pieces and the liquid quad. ReadFields stores object references and
 * creates the named materials; Start then turns the references into components and applies
 * everything. Each step checks what it needs and is skipped without it, so a partly filled scene
 * still gets the rest.
 */
#include "rendering/BackgroundWithPattern.h"

#include <string>
#include "fluid/Ground.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "rendering/FluidQuad.h"

void BackgroundWithPattern::Start() {
    if (!bg && _bgObject) bg = _bgObject->GetComponent<SpriteRenderer>();
    if (!fluidQuad && _fluidQuadObject) fluidQuad = _fluidQuadObject->GetComponent<FluidQuad>();
    // Searched for only when neither the field nor the named object gave a quad, so the scene's
    // own choice wins.
    if (!fluidQuad) fluidQuad = GameObject::FindObjectOfType<FluidQuad>(true);

    if (bg && bgMaterial) bg->sharedMaterial = bgMaterial;
    Camera* cam = Camera::main();
    if (cam && bg && bg->sprite) {
        // The camera is centred on the origin, so the view's corner is half its size.
        Vec3 corner = cam->ViewportToWorldPoint({1, 1, 0});
        // A corner at (5, 9) and a sprite of 2 × 3 units give a scale of (5, 6): 10 / 2 and 18 /
        // 3.
        Vec2 spriteSize = bg->sprite->size();
        // Against the sprite's own size, so the result fills the view whatever scale the scene gave it.
        if (spriteSize.x > 0 && spriteSize.y > 0)
            bg->transform()->SetLocalScale({2 * corner.x / spriteSize.x, 2 * corner.y / spriteSize.y, 1});
    }
    if (groundMaterial)
        for (Ground* ground : GameObject::FindObjectsOfType<Ground>()) {
            if (ground->gameObject()->name == "shadow") continue;  // the drop shadow keeps its own look
            // A piece with both renderers takes the material on its mesh only.
            if (auto* mesh = ground->GetComponent<MeshRenderer>()) mesh->sharedMaterial = groundMaterial;
            else if (auto* sprite = ground->GetComponent<SpriteRenderer>()) sprite->sharedMaterial = groundMaterial;
        }
    if (fluidMaterial && fluidQuad)
        if (auto* r = fluidQuad->meshRenderer()) r->sharedMaterial = fluidMaterial;
}

void BackgroundWithPattern::ReadFields(FieldReader& f) {
    f.ReadRef("bg", _bgObject);
    f.ReadRef("fluidQuad", _fluidQuadObject);
    std::string shader;
    f.Read("bgMaterial", shader);
    if (!shader.empty()) bgMaterial = Material::Create(shader);
    // Emptied before the next read, so a field that is left out cannot pick up the previous
    // material's name.
    shader.clear();
    f.Read("groundMaterial", shader);
    if (!shader.empty()) groundMaterial = Material::Create(shader);
    shader.clear();
    f.Read("fluidMaterial", shader);
    if (!shader.empty()) fluidMaterial = Material::Create(shader);
}

void BackgroundWithPattern::RemapReferences(const CloneMap& map) {
    Remap(bg, map);
    Remap(fluidQuad, map);
    Remap(_bgObject, map);
    Remap(_fluidQuadObject, map);
}

/*
 * When it starts, puts the object at a fixed depth, clones it under the same parent and turns the
 * clone into a passive shadow. The clone loses its colliders and its Ground, then gets its own
 * position and material. Only after that is the original given a ChipmunkCollider if it has none.
 */
#include "fluid/Ground.h"

#include <string>
#include "fluid/ChipmunkCollider.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Log.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace {
// Takes a component off the shadow at once: disabling drops its physics and native state now, the
// object keeps it only until the end of the frame.
void Strip(Component* c) {
    if (!c) return;
    c->SetEnabled(false);
    GameObject::Destroy(c);
}
} // namespace

void Ground::Start() {
    Transform* t = transform();
    const Vec3 p = t->position();
    t->SetPosition({p.x, p.y, kGroundZ});

    GameObject* shadow = GameObject::Instantiate(*gameObject(), t->parent());
    Strip(shadow->GetComponent<ChipmunkCollider>());
    Strip(shadow->GetComponent<PolygonCollider2D>());
    // Without this the copy's own Start would make a shadow of the shadow, and so on without end.
    Strip(shadow->GetComponent<Ground>());
    shadow->name = "shadow";
    shadow->transform()->SetPosition({p.x + shadowOffset.x, p.y + shadowOffset.y, kShadowZ});
    // A mesh renderer takes precedence; the sprite renderer is tried only when there is no mesh.
    if (auto* mesh = shadow->GetComponent<MeshRenderer>()) mesh->sharedMaterial = shadowMaterial;
    else if (auto* sprite = shadow->GetComponent<SpriteRenderer>()) sprite->sharedMaterial = shadowMaterial;
    Log::Debug("added {}", shadow->name);

    if (!GetComponent<ChipmunkCollider>()) gameObject()->AddComponent<ChipmunkCollider>();
}

void Ground::ReadFields(FieldReader& f) {
    std::string shader;
    f.Read("shadowMaterial", shader);
    if (!shader.empty()) shadowMaterial = Material::Create(shader);
    f.Read("shadowOffset", shadowOffset);
}

/*
 * Builds a separate object with its own sprite renderer and copies the source's material, sprite,
 * draw settings and enabled state onto it; renderer settings not assigned here keep their
 * defaults.
 */
#include "common/UtilsSprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

SpriteRenderer* Utils::CreateSpriteClone(const SpriteRenderer& src, Transform* parent) {
    GameObject* clone = GameObject::Create("clone", parent ? parent->gameObject()->scene() : nullptr);
    clone->transform()->SetParent(parent, false);
    // The source's world z becomes a local z, so the depths agree only if the parent adds no z
    // offset, scale or tilt.
    clone->transform()->SetLocalPosition({0, 0, src.transform()->position().z});
    clone->transform()->SetLocalRotation(Quat{});
    clone->transform()->SetLocalScale({1, 1, 1});
    auto* renderer = clone->AddComponent<SpriteRenderer>();
    renderer->sharedMaterial = src.sharedMaterial;
    renderer->sprite = src.sprite;
    renderer->drawMode = src.drawMode;
    renderer->tileMode = src.tileMode;
    renderer->size = src.size;
    renderer->SetEnabled(src.enabled());
    return renderer;
}

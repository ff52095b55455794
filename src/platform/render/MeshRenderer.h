#pragma once
#include <memory>
#include <string>
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/scene/Component.h"

/// Draws its object's MeshFilter mesh with a material at the object's transform.
class MeshRenderer : public ComponentOf<MeshRenderer> {
public:
    MeshRenderer() = default;
    /// A copy starts out sharing the material; material() then makes its own.
    MeshRenderer(const MeshRenderer& o)
        : ComponentOf<MeshRenderer>(o), sharedMaterial(o.sharedMaterial), sortingOrder(o.sortingOrder),
          sortingLayerName(o.sortingLayerName), propertyBlock(o.propertyBlock) {}

    /// Shared between the renderers that were given it; null draws nothing.
    std::shared_ptr<Material> sharedMaterial;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    /// Values that override the material's for this renderer only.
    MaterialPropertyBlock propertyBlock;

    /// This renderer's own copy of the shared material, made on first call (later changes to the shared
    /// material no longer reach it).
    Material* material();
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock = block; }

private:
    bool _ownsMaterial = false;
};

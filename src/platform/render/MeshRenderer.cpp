/*
 * Gives a renderer its own material on demand by replacing the shared pointer with a copy.
 */
#include "platform/render/MeshRenderer.h"

Material* MeshRenderer::material() {
    if (!sharedMaterial) return nullptr;
    if (!_ownsMaterial) {
        sharedMaterial = std::make_shared<Material>(*sharedMaterial);
        _ownsMaterial = true;
    }
    return sharedMaterial.get();
}

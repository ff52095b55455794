#pragma once
#include <memory>
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

/// Holds the mesh its object's MeshRenderer draws (shared: a copied object draws the same mesh).
class MeshFilter : public ComponentOf<MeshFilter> {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

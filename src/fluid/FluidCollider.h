#pragma once
#include "platform/scene/Component.h"

class PolygonCollider2D;

/// Marks an object whose polygon collider the liquid treats as a level wall; it only remembers the collider.
class FluidCollider : public ComponentOf<FluidCollider> {
public:
    /// The object's polygon collider as of Awake, or null.
    PolygonCollider2D* polygon = nullptr;

    void Awake() override;
};

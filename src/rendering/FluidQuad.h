#pragma once
#include "platform/scene/Component.h"

class MeshRenderer;

/// The liquid surface of Quad and Both skins: a unit quad kept over the whole view of the main camera.
/// Its renderer's material (the skin's) samples the distance field the FluidDistanceFieldRenderer drew
/// this frame and paints the liquid. Adds a MeshFilter with the unit quad and a MeshRenderer when the
/// object has none; whether its object is active is what switches the distance field on.
class FluidQuad : public ComponentOf<FluidQuad> {
public:
    void Awake() override;
    /// After the camera has moved for this frame.
    void LateUpdate() override;

    MeshRenderer* meshRenderer() const;
};

#pragma once
#include <memory>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Material;

/// The level's ground piece: gives itself a drop shadow (a plain copy of its object, drawn with
/// `shadowMaterial` behind it and shifted by `shadowOffset`) and makes sure its colliders reach the
/// native shape space.
class Ground : public ComponentOf<Ground> {
public:
    std::shared_ptr<Material> shadowMaterial;
    /// World units.
    Vec2 shadowOffset;

    /// Depths in front of the camera: the ground, and its shadow just behind it.
    static constexpr float kGroundZ = 22;
    static constexpr float kShadowZ = kGroundZ + 5;

    void Start() override;
    /// "shadowMaterial" names a shader asset.
    void ReadFields(FieldReader& f) override;
};

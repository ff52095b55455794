#pragma once
#include <vector>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Fluid;
class GameObject;
class Material;

/// Hands every particle position to its material as the vector array "_Points" (x, y, 0, 0 in world
/// units) with the count in "_ParticlesCount", for a shader that draws the liquid from the points. Its
/// object carries a 10 × 10 plane that this stretches over the screen.
class FluidRenderer : public ComponentOf<FluidRenderer> {
public:
    FluidRenderer() = default;
    /// A copy takes the designer's fields and sets itself up when first enabled.
    FluidRenderer(const FluidRenderer& o);

    Fluid* fluid = nullptr;
    ColorF fluidColor;  // not read: the material has the colour
    /// This renderer's own copy of the mesh renderer's material.
    Material* material = nullptr;
    /// One entry per particle slot; entries past particlesCount keep old positions.
    std::vector<Vec4> points;
    int particlesCount = 0;

    void OnEnable() override;
    void Update() override;
    void ReadFields(FieldReader& f) override;
    void RemapReferences(const CloneMap& map) override;

private:
    bool _initialised = false;
    GameObject* _fluidObject = nullptr;  // scene reference, resolved when first enabled
};

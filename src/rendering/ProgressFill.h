#pragma once
#include <memory>
#include "platform/runtime/MathTypes.h"
#include "platform/scene/Component.h"

class Material;

/// Draws its object's picture filled from the bottom up, in `fillColor`, to the share its renderer's
/// "_Progress" holds (0 empty, 1 full; the crystal writes it as the liquid reaches it). The surface of the
/// fill ripples and carries a light rim, so a rising level reads as liquid.
class ProgressFill : public ComponentOf<ProgressFill> {
public:
    ColorF fillColor{0.49f, 0.78f, 0.97f, 0.8f};

    void Awake() override;
    void ReadFields(FieldReader& f) override;

    /// The material every fill draws with (its colour comes through each renderer's property block).
    static std::shared_ptr<Material> SharedMaterial();
};

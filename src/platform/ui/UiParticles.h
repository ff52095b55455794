#pragma once
#include "platform/ui/Graphic.h"

/// Draws the ParticleEffect on its object inside the canvas, over the interface (coins and confetti
/// bursting from a button): the effect simulates as usual, in canvas units around this object, and the
/// cameras leave it alone. `color` tints every particle.
class UiParticles : public ComponentOf<UiParticles, Graphic> {
public:
    UiParticles() { raycastTarget = false; }
    void Awake() override;
    void Draw(UiBatch& batch) override;
    void ReadFields(FieldReader& f) override { ReadGraphicFields(f); }
};

#pragma once
#include "fluid/IFluidController.h"

/// The controller used while no game controller is installed: no special colliders, no calls to
/// report, and the first Fluid of the loaded scenes as the liquid. It keeps the last emission time so
/// tools and tests can read it.
class StandInFluidController : public IFluidController {
public:
    Fluid* GetFluid() override;
    int SpecialCollidersAllLayersMask() const override { return 0; }
    void OnStartSpecialCollissions() override {}
    void OnSpecialCollission(int, Collider2D*) override {}
    void OnEndSpecialCollissions() override {}
    void SetLastEmitTime(float time) override { LastEmitTime = time; }

    /// Seconds of engine time; 0 until a tap emits.
    float LastEmitTime = 0;
};

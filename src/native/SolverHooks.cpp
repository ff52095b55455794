#include "native/SolverHooks.h"

// No ground field and no shape space exist yet in this module, so both passes have nothing to push against.

void FluidGroundPass(FluidParticle*, int32_t, FluidSimulationPars*, float) {}

void FluidShapeSpacePass(FluidParticle*, int32_t, FluidSimulationPars*, float) {}

/*
 * Hands the solver's two contact passes on, one to the active ground field, particle by particle,
 * and the other to the rigid-shape collision routine.
 */
#include "native/SolverHooks.h"

#include "native/GroundFieldApi.h"

void FluidGroundPass(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                     float groundCollisionsRotation) {
    GroundField* ground = ActiveGroundField();
    if (ground == nullptr) return;
    // Set ahead of the loop so every particle meets the same rotation.
    ground->SetRotation(groundCollisionsRotation);
    for (int32_t i = 0; i < particlesCount; ++i) ground->PushOut(particles[i], pars->r);
}

void FluidShapeSpacePass(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars, float dt) {
    ResolveFluidChipmunkCollisions(particles, particlesCount, pars, dt);
}

/*
 * Connects the solver to its two contact passes: ground push-out is split into index ranges on the
 * job pool, while rigid-shape contact is handed on whole, with its arguments unchanged.
 */
#include "native/SolverHooks.h"

#include "native/GroundFieldApi.h"
#include "native/JobPool.h"

void FluidGroundPass(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                     float groundCollisionsRotation) {
    GroundField* ground = ActiveGroundField();
    if (ground == nullptr) return;
    // Must come before the loop below: the ranges share this one field and may run side by side,
    // so its rotation has to be settled first.
    ground->SetRotation(groundCollisionsRotation);
    const float r = pars->r;
    // A particle's push-out reads the field and writes only that particle.
    constexpr int32_t grain = 1024;
    SolverJobs().For(particlesCount, grain, [=](int32_t begin, int32_t end) {
        for (int32_t i = begin; i < end; ++i) ground->PushOut(particles[i], r);
    });
}

void FluidShapeSpacePass(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars, float dt) {
    ResolveFluidShapeSpaceCollisions(particles, particlesCount, pars, dt);
}

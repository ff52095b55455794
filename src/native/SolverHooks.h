#pragma once
// Contact passes the solver runs inside the module: the ground field's push-out and the rigid-shape
// space's push-out. Both receive the caller's particle records in place; neither allocates.

#include "native/FluidPlugin.h"

#include <cstdint>

// Ground contact: does nothing without a ground field; otherwise sets the field's rotation to
// groundCollisionsRotation (radians) and pushes every slot 0 .. particlesCount-1 out of the ground with
// radius pars->r (world units); each push reads the field and its own particle only, so ranges of slots
// go side by side.
void FluidGroundPass(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                     float groundCollisionsRotation);

// Rigid-shape contact for one half step of dt seconds: the same work as ResolveFluidShapeSpaceCollisions
// (push-out with radius pars->r, per-body contact records); does nothing without a space.
void FluidShapeSpacePass(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars, float dt);

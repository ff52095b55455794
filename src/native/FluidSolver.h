#pragma once
// The solver's passes over the caller's particle records, in the order the steps run them. Each pass
// visits every slot 0 .. count-1, frozen or not (frozen ones are parked out of reach first), sharing the
// work with the pool's threads in a way that gives the same bits as one thread.

#include "native/FluidPlugin.h"
#include "native/JobPool.h"
#include "native/NeighbourIndex.h"
#include "native/RankedParticles.h"

#include <cstdint>

namespace FluidSolver {

// Frozen slot i goes to (100000 + 1000 i) on both axes, at rest: parked slots lie over 1414 units apart and
// far from play, so they meet no neighbour and no collider.
void ParkFrozen(FluidParticle* particles, int32_t count, JobPool& jobs);

// velocity += (gravity + force) dt, force cleared; then speeds above velocityLimit are scaled down to it.
void Accelerate(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars, float dt, JobPool& jobs);

// prevPos = pos; pos += velocity dt.
void Predict(FluidParticle* particles, int32_t count, float dt, JobPool& jobs);

// Moves both ends of every spring towards its rest length (springK stiffness, dt in seconds).
void ApplySprings(FluidParticle* particles, const FluidSpring* springs, int32_t springsCount,
                  const FluidSimulationPars& pars, float dt);

// Double density relaxation over each slot's neighbour list, slots ascending; neighbours move at once.
// Entries no longer within (0, h) are dropped from the relaxed particle's own list until the next search.
// Works on copies by rank in `ranked`, written back when done. Given regions of the last search, the
// pool's threads work through them side by side in the order that gives the same bits (Wavefront).
void Relax(FluidParticle* particles, int32_t count, NeighbourIndex& index, RankedParticles& ranked,
           const FluidSimulationPars& pars, float dt, const StripRegions& regions, JobPool& jobs);

// velocity = (pos - prevPos) / dt.
void RebuildVelocities(FluidParticle* particles, int32_t count, float dt, JobPool& jobs);

} // namespace FluidSolver

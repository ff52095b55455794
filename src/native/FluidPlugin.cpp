// The C entry points of the solver core. Module state is single-instance and main-thread only.

#include "native/FluidPlugin.h"

#include "native/FluidSolver.h"
#include "native/NeighbourIndex.h"
#include "native/RankedParticles.h"
#include "native/SolverHooks.h"
#include "native/Viscosity.h"

namespace {
NeighbourIndex g_index;
RankedParticles g_ranked;
Viscosity g_viscosity;
FluidPair* g_pairs = nullptr; // the last search's pairs, read by viscosity
int32_t g_pairCount = 0;
FluidDebugCallback g_debugCallback = nullptr; // kept for text meant for the game's log; the solver sends none yet

int32_t Search(FluidParticle* particles, int32_t count, FluidPair* pairs, int32_t maxPairs,
               const FluidSimulationPars& pars) {
    g_pairs = pairs;
    g_pairCount = g_index.Search(particles, count, pairs, maxPairs, pars.h);
    return g_pairCount;
}

// Viscosity over the last search's pairs, on the velocities laid out by rank. The pairs name slots of
// that search only.
void ApplyViscosity(FluidParticle* particles, const FluidSimulationPars& pars, float dt) {
    if (g_pairCount == 0) return;
    const int32_t searched = g_index.Searched();
    FluidVec2* velocities = g_ranked.GatherVelocities(particles, searched, g_index.RankOfSlot());
    g_viscosity.Apply(velocities, g_index.PairRanks(), g_pairs, g_pairCount, pars, dt);
    g_ranked.ScatterVelocities(particles, searched, g_index.RankOfSlot());
}
} // namespace

extern "C" {

void FluidInit(int32_t maxParticlesCount, FluidSimulationPars* pars) {
    g_index.Init(maxParticlesCount, pars->h);
    g_ranked.Reserve(g_index.Capacity());
    g_viscosity.Reserve(g_index.Capacity());
    g_pairs = nullptr;
    g_pairCount = 0;
}

int32_t FluidUpdateNeighbours(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                              int32_t maxPairs, FluidSimulationPars* pars) {
    return Search(particles, particlesCount, allPairs, maxPairs, *pars);
}

void FluidStepBeforeCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars,
                               FluidSpring* springs, int32_t springsCount, float dt) {
    FluidSolver::ParkFrozen(particles, particlesCount);
    ApplyViscosity(particles, *pars, dt);
    FluidSolver::Accelerate(particles, particlesCount, *pars, dt);
    FluidSolver::Predict(particles, particlesCount, dt);
    FluidSolver::ApplySprings(particles, springs, springsCount, *pars, dt);
    FluidSolver::Relax(particles, particlesCount, g_index, g_ranked, *pars, dt);
}

void FluidStepAfterCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars, float dt,
                              float groundCollisionsRotation) {
    FluidGroundPass(particles, particlesCount, pars, groundCollisionsRotation);
    FluidSolver::RebuildVelocities(particles, particlesCount, dt);
}

int32_t FluidFullStep2Iterations(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                                 int32_t maxPairs, FluidSimulationPars* pars, float dt,
                                 float groundCollisionsRotation) {
    FluidSolver::ParkFrozen(particles, particlesCount);
    const int32_t pairCount = Search(particles, particlesCount, allPairs, maxPairs, *pars);
    const float halfDt = 0.5f * dt;
    for (int iteration = 0; iteration < 2; ++iteration) {
        ApplyViscosity(particles, *pars, halfDt);
        FluidSolver::Accelerate(particles, particlesCount, *pars, halfDt);
        FluidSolver::Predict(particles, particlesCount, halfDt);
        FluidSolver::Relax(particles, particlesCount, g_index, g_ranked, *pars, halfDt);
        FluidGroundPass(particles, particlesCount, pars, groundCollisionsRotation);
        FluidShapeSpacePass(particles, particlesCount, pars, halfDt);
        FluidSolver::RebuildVelocities(particles, particlesCount, halfDt);
    }
    return pairCount;
}

void RegisterDebugCallback(FluidDebugCallback cb) { g_debugCallback = cb; }

} // extern "C"

// The C entry points of the solver core. Module state is single-instance; the entry points are called
// from one thread at a time, which shares each pass with the module's pool.

#include "native/FluidPlugin.h"

#include "native/FluidSolver.h"
#include "native/JobPool.h"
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
    g_pairCount = g_index.Search(particles, count, pairs, maxPairs, pars.h, &SolverJobs());
    return g_pairCount;
}

// Viscosity over the last search's pairs, on the velocities laid out by rank. The pairs name slots of
// that search only.
void ApplyViscosity(FluidParticle* particles, const FluidSimulationPars& pars, float dt) {
    if (g_pairCount == 0) return;
    const int32_t searched = g_index.Searched();
    JobPool& jobs = SolverJobs();
    FluidVec2* velocities = g_ranked.GatherVelocities(particles, searched, g_index.RankOfSlot(), jobs);
    const StripRegions regions = jobs.Threads() > 1 ? g_index.Split(jobs.Threads()) : StripRegions{};
    g_viscosity.ApplyByRegions(velocities, g_index.PairRanks(), g_pairs, g_pairCount, pars, dt, regions, jobs);
    g_ranked.ScatterVelocities(particles, searched, g_index.RankOfSlot(), jobs);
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
    JobPool& jobs = SolverJobs();
    FluidSolver::ParkFrozen(particles, particlesCount, jobs);
    ApplyViscosity(particles, *pars, dt);
    FluidSolver::Accelerate(particles, particlesCount, *pars, dt, jobs);
    FluidSolver::Predict(particles, particlesCount, dt, jobs);
    FluidSolver::ApplySprings(particles, springs, springsCount, *pars, dt);
    FluidSolver::Relax(particles, particlesCount, g_index, g_ranked, *pars, dt, jobs);
}

void FluidStepAfterCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars, float dt,
                              float groundCollisionsRotation) {
    FluidGroundPass(particles, particlesCount, pars, groundCollisionsRotation);
    FluidSolver::RebuildVelocities(particles, particlesCount, dt, SolverJobs());
}

int32_t FluidFullStep2Iterations(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                                 int32_t maxPairs, FluidSimulationPars* pars, float dt,
                                 float groundCollisionsRotation) {
    JobPool& jobs = SolverJobs();
    FluidSolver::ParkFrozen(particles, particlesCount, jobs);
    const int32_t pairCount = Search(particles, particlesCount, allPairs, maxPairs, *pars);
    const float halfDt = 0.5f * dt;
    for (int iteration = 0; iteration < 2; ++iteration) {
        ApplyViscosity(particles, *pars, halfDt);
        FluidSolver::Accelerate(particles, particlesCount, *pars, halfDt, jobs);
        FluidSolver::Predict(particles, particlesCount, halfDt, jobs);
        FluidSolver::Relax(particles, particlesCount, g_index, g_ranked, *pars, halfDt, jobs);
        FluidGroundPass(particles, particlesCount, pars, groundCollisionsRotation);
        FluidShapeSpacePass(particles, particlesCount, pars, halfDt);
        FluidSolver::RebuildVelocities(particles, particlesCount, halfDt, jobs);
    }
    return pairCount;
}

void RegisterDebugCallback(FluidDebugCallback cb) { g_debugCallback = cb; }

int32_t FluidSetThreadCount(int32_t threads) { return SolverJobs().SetThreads(threads); }

} // extern "C"

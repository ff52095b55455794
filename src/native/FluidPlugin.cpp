// The C entry points of the solver core. Module state is single-instance; the entry points are called
// from one thread at a time, which shares each pass with the module's pool.

#include "native/FluidPlugin.h"

#include "native/FluidSolver.h"
#include "native/JobPool.h"
#include "native/NeighbourIndex.h"
#include "native/RankedParticles.h"
#include "native/SolverHooks.h"
#include "native/SplitChooser.h"
#include "native/Viscosity.h"

#include <algorithm>
#include <chrono>

namespace {
NeighbourIndex g_index;
RankedParticles g_ranked;
Viscosity g_viscosity;
// Borrowed from the caller, so the array must stay alive and unmoved until the last
// FluidStepBeforeCollisions that relies on it.
FluidPair* g_pairs = nullptr; // the last search's pairs, read by viscosity
int32_t g_pairCount = 0;
FluidDebugCallback g_debugCallback = nullptr; // kept for text meant for the game's log; the solver sends none yet

SplitChooser g_relaxRegions;
SplitChooser g_viscosityRegions;
bool g_timePasses = false;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Runs an ordered pass in as many regions as `chooser` judges fastest, and tells it how long the pass
// took. With one thread there is nothing to choose and nothing is timed.
template <typename Pass> void InRegions(SplitChooser& chooser, int32_t items, Pass&& run) {
    if (SolverJobs().Threads() <= 1) {
        run(StripRegions{});
        return;
    }
    const int32_t regions = chooser.Regions();
    const double start = Now();
    run(regions > 1 ? g_index.Split(regions) : StripRegions{});
    chooser.Ran(regions, Now() - start, items);
}

double g_passSeconds[FLUID_PASS_COUNT] = {};

// Runs one pass, adding its wall time to its total while passes are timed (one test when they are not).
template <typename Pass> void Timed(int32_t pass, Pass&& run) {
    if (!g_timePasses) {
        run();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    run();
    g_passSeconds[pass] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int32_t Search(FluidParticle* particles, int32_t count, FluidPair* pairs, int32_t maxPairs,
               const FluidSimulationPars& pars) {
    Timed(FLUID_PASS_SEARCH, [&] {
        g_pairs = pairs;
        g_pairCount = g_index.Search(particles, count, pairs, maxPairs, pars.h, &SolverJobs());
    });
    return g_pairCount;
}

// Viscosity over the last search's pairs, on the velocities laid out by rank. The pairs name slots of
// that search only.
void ApplyViscosity(FluidParticle* particles, const FluidSimulationPars& pars, float dt) {
    if (g_pairCount == 0) return;
    Timed(FLUID_PASS_VISCOSITY, [&] {
        const int32_t searched = g_index.Searched();
        JobPool& jobs = SolverJobs();
        FluidVec2* velocities = g_ranked.GatherVelocities(particles, searched, g_index.RankOfSlot(), jobs);
        InRegions(g_viscosityRegions, g_pairCount, [&](const StripRegions& regions) {
            g_viscosity.ApplyByRegions(velocities, g_index.PairRanks(), g_pairs, g_pairCount, pars, dt, regions, jobs);
        });
        g_ranked.ScatterVelocities(particles, searched, g_index.RankOfSlot(), jobs);
    });
}

// The passes the entry points share, each on its own clock.
void Relax(FluidParticle* particles, int32_t count, const FluidSimulationPars& pars, float dt) {
    Timed(FLUID_PASS_RELAXATION, [&] {
        InRegions(g_relaxRegions, count, [&](const StripRegions& regions) {
            FluidSolver::Relax(particles, count, g_index, g_ranked, pars, dt, regions, SolverJobs());
        });
    });
}

void RebuildVelocities(FluidParticle* particles, int32_t count, float dt) {
    Timed(FLUID_PASS_VELOCITIES, [&] { FluidSolver::RebuildVelocities(particles, count, dt, SolverJobs()); });
}

void Ground(FluidParticle* particles, int32_t count, FluidSimulationPars* pars, float rotation) {
    Timed(FLUID_PASS_GROUND, [&] { FluidGroundPass(particles, count, pars, rotation); });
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
    Timed(FLUID_PASS_FORCES, [&] { FluidSolver::ParkFrozen(particles, particlesCount, jobs); });
    ApplyViscosity(particles, *pars, dt);
    Timed(FLUID_PASS_FORCES, [&] {
        FluidSolver::Accelerate(particles, particlesCount, *pars, dt, jobs);
        FluidSolver::Predict(particles, particlesCount, dt, jobs);
        FluidSolver::ApplySprings(particles, springs, springsCount, *pars, dt);
    });
    Relax(particles, particlesCount, *pars, dt);
}

void FluidStepAfterCollisions(FluidParticle* particles, int32_t particlesCount, FluidSimulationPars* pars, float dt,
                              float groundCollisionsRotation) {
    Ground(particles, particlesCount, pars, groundCollisionsRotation);
    RebuildVelocities(particles, particlesCount, dt);
}

int32_t FluidFullStep2Iterations(FluidParticle* particles, int32_t particlesCount, FluidPair* allPairs,
                                 int32_t maxPairs, FluidSimulationPars* pars, float dt,
                                 float groundCollisionsRotation) {
    JobPool& jobs = SolverJobs();
    Timed(FLUID_PASS_FORCES, [&] { FluidSolver::ParkFrozen(particles, particlesCount, jobs); });
    const int32_t pairCount = Search(particles, particlesCount, allPairs, maxPairs, *pars);
    const float halfDt = 0.5f * dt;
    for (int iteration = 0; iteration < 2; ++iteration) {
        ApplyViscosity(particles, *pars, halfDt);
        Timed(FLUID_PASS_FORCES, [&] {
            FluidSolver::Accelerate(particles, particlesCount, *pars, halfDt, jobs);
            FluidSolver::Predict(particles, particlesCount, halfDt, jobs);
        });
        Relax(particles, particlesCount, *pars, halfDt);
        Ground(particles, particlesCount, pars, groundCollisionsRotation);
        Timed(FLUID_PASS_SHAPES, [&] { FluidShapeSpacePass(particles, particlesCount, pars, halfDt); });
        RebuildVelocities(particles, particlesCount, halfDt);
    }
    return pairCount;
}

void RegisterDebugCallback(FluidDebugCallback cb) { g_debugCallback = cb; }

int32_t FluidSetThreadCount(int32_t threads) {
    const int32_t before = SolverJobs().Threads();
    const int32_t now = SolverJobs().SetThreads(threads);
    if (now != before) {
        g_relaxRegions.SetThreads(now);
        g_viscosityRegions.SetThreads(now);
    }
    return now;
}

void FluidTimePasses(int32_t on) {
    g_timePasses = on != 0;
    if (g_timePasses) std::fill(std::begin(g_passSeconds), std::end(g_passSeconds), 0.0);
}

void FluidReadPassSeconds(double* seconds, int32_t count) {
    for (int32_t pass = 0; pass < std::min<int32_t>(count, FLUID_PASS_COUNT); ++pass) seconds[pass] = g_passSeconds[pass];
}

} // extern "C"

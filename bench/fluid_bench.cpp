// Native liquid solver benchmarks. Time per neighbour per half step is the figure to watch: the solver's
// work grows with particles x neighbours, so it stays comparable across liquid sizes.
//
//   BM_SolverFrame/N/T    one game frame with T threads: two half steps of search + forces/relaxation +
//                         velocity rebuild. Counters: us_per_particle_frame, ns_per_neighbour_halfstep, and
//                         the share of the frame each pass takes by the solver's own pass clock
//                         (FluidTimePasses): share_search, share_viscosity, share_forces (parking, gravity,
//                         prediction), share_relaxation, share_velocities (with the ground pass, which has
//                         no field here); share_rest is the walls' clamps and the calls between passes.
//   BM_NeighbourSearch/N  the neighbour search alone, one thread
//
// Scene: a dam break in a 320 x 568 box (the phone screen in world units), relaxed for 300 frames before
// timing; walls are position clamps so only the solver is measured.
//
// BM_SolverFrame runs 24 frames at its thread count before timing, as the relaxation and viscosity
// passes measure which number of regions suits this machine (SplitChooser); each repetition starts anew.
// BM_SolverFrame's figures are wall time, which is what a frame waits for with several threads (the CPU
// column is the calling thread's alone); on a shared machine the wall clock also counts the slices other
// processes take from the cores, so repeat the runs (--benchmark_repetitions) and read the medians.
// BM_NeighbourSearch reports the thread's CPU time. Compare builds side by side.

#include "native/FluidPlugin.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <random>
#include <utility>
#include <vector>
#include "../tests/native/TestClouds.h"

namespace {

double Seconds(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

double ThreadSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }

constexpr float BoxWidth = 320.0f;
constexpr float BoxHeight = 568.0f;
constexpr float FluidStep = 0.15f; // simulated seconds per frame, as the fluid manager advances
constexpr float Spacing = 3.0f;    // initial particle spacing, world units

struct Liquid {
    std::vector<FluidParticle> particles;
    std::vector<FluidPair> pairs;
    FluidSimulationPars pars;

    int32_t Count() const { return static_cast<int32_t>(particles.size()); }
    int32_t MaxPairs() const { return static_cast<int32_t>(pairs.size()); }
};

void ClampToBox(Liquid& liquid) {
    for (FluidParticle& p : liquid.particles) {
        p.pos.x = std::clamp(p.pos.x, 1.0f, BoxWidth - 1.0f);
        p.pos.y = std::clamp(p.pos.y, 1.0f, BoxHeight - 1.0f);
    }
}

int32_t HalfStep(Liquid& liquid) {
    const int32_t pairs = FluidUpdateNeighbours(liquid.particles.data(), liquid.Count(), liquid.pairs.data(),
                                                liquid.MaxPairs(), &liquid.pars);
    FluidStepBeforeCollisions(liquid.particles.data(), liquid.Count(), &liquid.pars, nullptr, 0, 0.5f * FluidStep);
    ClampToBox(liquid);
    FluidStepAfterCollisions(liquid.particles.data(), liquid.Count(), &liquid.pars, 0.5f * FluidStep, 0.0f);
    return pairs;
}

double MeanNeighbours(const Liquid& liquid) {
    double sum = 0;
    for (const FluidParticle& p : liquid.particles) sum += p.neighboursCount;
    return sum / static_cast<double>(liquid.Count());
}

// A column of liquid half the box wide against the left wall, let go and settled for 300 frames.
// Built once per size; each benchmark run starts from a copy.
const Liquid& RelaxedDamBreak(int32_t n) {
    static std::map<int32_t, Liquid> cache;
    auto found = cache.find(n);
    if (found != cache.end()) return found->second;
    Liquid liquid{{}, std::vector<FluidPair>(static_cast<size_t>(ManagerPairCapacity(n))), GameLiquidPars(n)};
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> jitter(-0.2f, 0.2f);
    const int32_t columns = static_cast<int32_t>(0.5f * BoxWidth / Spacing);
    for (int32_t i = 0; i < n; ++i) {
        const float x = 2.0f + Spacing * static_cast<float>(i % columns) + jitter(rng);
        const float y = 2.0f + Spacing * static_cast<float>(i / columns) + jitter(rng);
        liquid.particles.push_back(MakeParticle(i, x, y));
    }
    FluidInit(n, &liquid.pars);
    for (int frame = 0; frame < 300; ++frame) {
        HalfStep(liquid);
        HalfStep(liquid);
    }
    return cache.emplace(n, std::move(liquid)).first->second;
}

void Report(benchmark::State& state, const Liquid& liquid, double neighbours, double seconds, int halfStepsPerIteration) {
    const double n = liquid.Count();
    const double units = n * neighbours * halfStepsPerIteration * static_cast<double>(state.iterations());
    state.counters["particles"] = n;
    state.counters["neighbours_per_particle"] = neighbours;
    state.counters["ns_per_neighbour_halfstep"] = units > 0 ? seconds * 1e9 / units : 0.0;
}

void BM_SolverFrame(benchmark::State& state) {
    const int32_t threads = static_cast<int32_t>(state.range(1));
    Liquid liquid = RelaxedDamBreak(static_cast<int32_t>(state.range(0)));
    FluidSetThreadCount(threads);
    FluidInit(liquid.Count(), &liquid.pars);
    // A game runs the solver frame after frame: let the passes settle how many regions they split into
    // (a few runs of each count) before the clock starts.
    for (int frame = 0; frame < 24; ++frame) {
        HalfStep(liquid);
        HalfStep(liquid);
    }
    double neighbours = 0;
    double seconds = 0;
    FluidTimePasses(1);
    for (auto _ : state) {
        const double start = Seconds(CLOCK_MONOTONIC);
        for (int half = 0; half < 2; ++half) {
            FluidUpdateNeighbours(liquid.particles.data(), liquid.Count(), liquid.pairs.data(), liquid.MaxPairs(),
                                  &liquid.pars);
            if (half == 0) {
                const double t = Seconds(CLOCK_MONOTONIC);
                neighbours += MeanNeighbours(liquid); // after the search, before relaxation shortens them
                seconds -= Seconds(CLOCK_MONOTONIC) - t;
            }
            FluidStepBeforeCollisions(liquid.particles.data(), liquid.Count(), &liquid.pars, nullptr, 0, 0.5f * FluidStep);
            ClampToBox(liquid);
            FluidStepAfterCollisions(liquid.particles.data(), liquid.Count(), &liquid.pars, 0.5f * FluidStep, 0.0f);
        }
        seconds += Seconds(CLOCK_MONOTONIC) - start;
        benchmark::DoNotOptimize(liquid.particles.data());
    }
    double passes[FLUID_PASS_COUNT];
    FluidReadPassSeconds(passes, FLUID_PASS_COUNT);
    FluidTimePasses(0);
    FluidSetThreadCount(1);
    const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    Report(state, liquid, neighbours / frames, seconds, 2);
    state.counters["threads"] = threads;
    state.counters["us_per_particle_frame"] = seconds * 1e6 / (frames * liquid.Count());
    const std::pair<const char*, double> shares[] = {
        {"share_search", passes[FLUID_PASS_SEARCH]},
        {"share_viscosity", passes[FLUID_PASS_VISCOSITY]},
        {"share_forces", passes[FLUID_PASS_FORCES]},
        {"share_relaxation", passes[FLUID_PASS_RELAXATION]},
        {"share_velocities", passes[FLUID_PASS_GROUND] + passes[FLUID_PASS_VELOCITIES]},
    };
    double rest = seconds;
    for (const auto& [name, passSeconds] : shares) {
        state.counters[name] = seconds > 0 ? passSeconds / seconds : 0.0;
        rest -= passSeconds;
    }
    state.counters["share_rest"] = seconds > 0 ? rest / seconds : 0.0;
}

void BM_NeighbourSearch(benchmark::State& state) {
    Liquid liquid = RelaxedDamBreak(static_cast<int32_t>(state.range(0)));
    FluidInit(liquid.Count(), &liquid.pars);
    double seconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        benchmark::DoNotOptimize(FluidUpdateNeighbours(liquid.particles.data(), liquid.Count(), liquid.pairs.data(),
                                                       liquid.MaxPairs(), &liquid.pars));
        seconds += ThreadSeconds() - start;
    }
    Report(state, liquid, MeanNeighbours(liquid), seconds, 1);
}

} // namespace

BENCHMARK(BM_SolverFrame)
    ->ArgsProduct({{1000, 2000, 4000, 8000, 16000, 32000}, {1}})
    ->ArgsProduct({{4000, 32000}, {2, 4}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NeighbourSearch)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Arg(16000)->Arg(32000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include "platform/runtime/MathTypes.h"

/// What a random draw is for. Each purpose draws from a stream of its own, so retuning an effect, an
/// interface animation or a reward never moves where the liquid goes, and a recorded solution keeps winning.
enum class RandomStream {
    Simulation,  ///< taps, emitters, the liquid, moving items: anything that changes where the liquid goes
    Effects,     ///< particle effects
    Colours,     ///< liquid colours
    Interface,   ///< interface animation
    Rewards,     ///< chests, skins, coins
    Count
};

/// The engine's random generator (xoshiro128**), one seedable stream per purpose, so headless runs repeat.
class Random {
public:
    static Random& Stream(RandomStream stream) { return _streams[(size_t)stream]; }
    static Random& Simulation() { return Stream(RandomStream::Simulation); }
    static Random& Effects() { return Stream(RandomStream::Effects); }
    static Random& Colours() { return Stream(RandomStream::Colours); }
    static Random& Interface() { return Stream(RandomStream::Interface); }
    static Random& Rewards() { return Stream(RandomStream::Rewards); }

    /// Seeds every stream from the run's seed, each purpose differently.
    static void InitState(uint32_t seed);
    /// Seeds the simulation's stream from the run's seed and the level's name: a level plays the same
    /// however much was drawn before it (menus, earlier levels, a restart).
    static void SeedSimulation(std::string_view level);
    /// The run's starting seed (InitState's).
    static uint32_t runSeed() { return _runSeed; }

    /// This stream from `seed` (splitmix32 spreads it, so nearby seeds give unrelated streams).
    void Seed(uint32_t seed);
    /// Integer uniform in [low, high); returns low when high <= low.
    int Range(int low, int high);
    /// Float uniform in [low, high], both ends included.
    float Range(float low, float high);
    /// Float uniform in [0, 1], both ends included.
    float value();
    /// A point uniform in the unit disc.
    Vec2 insideUnitCircle();
    uint32_t NextUInt();

private:
    uint32_t _s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x6A09E667u};

    static std::array<Random, (size_t)RandomStream::Count> _streams;
    static inline uint32_t _runSeed = 0;
};

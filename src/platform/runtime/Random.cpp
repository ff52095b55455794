/*
 * Keeps one generator per purpose, each seeded by hashing the run's seed with that purpose's name.
 * Static start-up, InitState and SeedSimulation all go through Mix and then Seed. A draw advances
 * only the stream it is called on.
 */
#include "platform/runtime/Random.h"

namespace {
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// FNV-1a, folded into the run's seed: each stream's own seed comes from the run's and from what it is for.
uint32_t Mix(uint32_t seed, std::string_view what) {
    uint32_t h = 2166136261u ^ seed;
    for (char c : what) h = (h ^ (uint8_t)c) * 16777619u;
    return h;
}

// Indexed by RandomStream, so the order must match the enum; the assert checks only the count.
constexpr std::string_view kStreamNames[] = {"simulation", "effects", "colours", "interface", "rewards"};
static_assert(std::size(kStreamNames) == (size_t)RandomStream::Count, "a name for every stream");
} // namespace

std::array<Random, (size_t)RandomStream::Count> Random::_streams = [] {
    std::array<Random, (size_t)RandomStream::Count> streams;
    for (size_t i = 0; i < streams.size(); ++i) streams[i].Seed(Mix(0, kStreamNames[i]));
    return streams;
}();

void Random::InitState(uint32_t seed) {
    _runSeed = seed;
    for (size_t i = 0; i < _streams.size(); ++i) _streams[i].Seed(Mix(seed, kStreamNames[i]));
}

void Random::SeedSimulation(std::string_view level) {
    Simulation().Seed(Mix(Mix(_runSeed, kStreamNames[(size_t)RandomStream::Simulation]), level));
}

void Random::Seed(uint32_t seed) {
    for (uint32_t& s : _s) {
        seed += 0x9E3779B9u;
        uint32_t z = seed;
        z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
        z = (z ^ (z >> 13)) * 0xC2B2AE35u;
        s = z ^ (z >> 16);
    }
    // An all-zero state would stay zero and yield nothing but zeros.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

uint32_t Random::NextUInt() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

int Random::Range(int low, int high) {
    if (high <= low) return low;
    // Widened first, because high - low can overflow an int. The multiply and shift then scale the
    // draw: for Range(0, 10), a draw of 0x80000000 gives 5.
    uint64_t span = (uint64_t)((int64_t)high - (int64_t)low);
    return (int)((int64_t)low + (int64_t)(((uint64_t)NextUInt() * span) >> 32));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    return (float)(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float low, float high) { return low + (high - low) * value(); }

Vec2 Random::insideUnitCircle() {
    // Points of the square outside the disc are redrawn, so the number of draws used varies.
    for (;;) {
        Vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

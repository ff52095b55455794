#pragma once
#include <iterator>
#include <span>
#include <utility>
#include "platform/runtime/Random.h"

/// Random choices from one of the engine's streams (the caller names what the draw is for).
namespace Utils {
/// True in `percent` of the calls: an integer drawn from [0, 100) is below `percent`.
bool probability(Random& stream, float percent);
/// An index drawn by weight (as a float); the last index when nothing matched.
float Choose(Random& stream, std::span<const float> probs);
/// Fisher–Yates from the end; `rng.Next(n)` gives an integer in [0, n).
template <class Rng, class List> void Shuffle(Rng& rng, List& list) {
    for (int i = (int)std::size(list) - 1; i >= 1; --i) {
        int k = rng.Next(i + 1);
        std::swap(list[i], list[k]);
    }
}
/// One of the engine's streams in the shape Shuffle expects.
struct EngineRng {
    Random& stream;
    int Next(int maxExclusive) { return stream.Range(0, maxExclusive); }
};
} // namespace Utils

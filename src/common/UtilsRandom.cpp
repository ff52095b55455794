/*
 * Makes yes/no and weighted choices, each from one draw of the caller's stream.
 */
#include "common/UtilsRandom.h"

bool Utils::probability(Random& stream, float percent) { return stream.Range(0, 100) < percent; }

float Utils::Choose(Random& stream, std::span<const float> probs) {
    float total = 0;
    for (float w : probs) total += w;
    float r = stream.value() * total;
    for (size_t i = 0; i < probs.size(); ++i) {
        // Weights 1, 3 with r = 2: 2 ≥ 1 leaves 1, below 3: index 1.
        if (r < probs[i]) return (float)i;
        r -= probs[i];
    }
    return (float)probs.size() - 1;
}

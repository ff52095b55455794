/*
 * Sorts entries by the raw bits of their distance, in up to three passes that move them back and
 * forth between the caller's array and the scratch buffer. Reserve must come first, with a
 * capacity of at least the count later sorted.
 */
#include "native/DistanceSort.h"

#include <cstring>
#include <utility>

namespace {
uint32_t KeyBits(const SortEntry& e) {
    uint32_t bits;
    std::memcpy(&bits, &e.d, sizeof bits);
    return bits;
}
} // namespace

void DistanceSort::Reserve(int32_t capacity) {
    _scratch.assign(static_cast<size_t>(capacity), SortEntry{});
    _histogram.assign(static_cast<size_t>(Digits) * Radix, 0);
}

void DistanceSort::Sort(SortEntry* entries, int32_t count) {
    if (count < 2) return;
    uint32_t* histogram = _histogram.data();
    std::memset(histogram, 0, _histogram.size() * sizeof(uint32_t));
    // One scan fills all three histograms, since reordering the entries does not change how often
    // a digit occurs.
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t key = KeyBits(entries[i]);
        for (int digit = 0; digit < Digits; ++digit)
            ++histogram[digit * Radix + ((key >> (digit * DigitBits)) & (Radix - 1))];
    }
    SortEntry* from = entries;
    SortEntry* to = _scratch.data();
    for (int digit = 0; digit < Digits; ++digit) {
        uint32_t* counts = histogram + digit * Radix;
        const int shift = digit * DigitBits;
        // A digit shared by every key (the high bits usually are) would only copy: skip it.
        if (counts[(KeyBits(from[0]) >> shift) & (Radix - 1)] == static_cast<uint32_t>(count)) continue;
        // Turns counts into start positions: 2, 0, 3 become 0, 2, 2.
        uint32_t sum = 0;
        for (uint32_t b = 0; b < Radix; ++b) {
            const uint32_t c = counts[b];
            counts[b] = sum;
            sum += c;
        }
        // Scanning forward keeps equal digits in order, which the later passes rely on.
        for (int32_t i = 0; i < count; ++i) to[counts[(KeyBits(from[i]) >> shift) & (Radix - 1)]++] = from[i];
        std::swap(from, to);
    }
    // After an odd number of passes the result lies in the scratch buffer and is copied back.
    if (from != entries) std::memcpy(entries, from, static_cast<size_t>(count) * sizeof(SortEntry));
}

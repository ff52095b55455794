#pragma once
// Orders the neighbour search's entries by their distance key.

#include <cstdint>
#include <vector>

// One particle as the sweep sees it: a copy of its position and its distance key (world units).
struct SortEntry {
    float d;
    float x;
    float y;
    int32_t slot;
};

// Stable LSD radix sort on the key's bits: keys are distances (>= 0), whose bit patterns order like the
// values, and a NaN key sorts last instead of breaking a comparison sort. Stability makes equal keys keep
// slot order, so the order is fully determined.
class DistanceSort {
public:
    // Allocates the scratch for up to capacity entries; Sort never allocates.
    void Reserve(int32_t capacity);
    // Sorts entries[0 .. count) in place, ascending key, ties in input order.
    void Sort(SortEntry* entries, int32_t count);

private:
    static constexpr int DigitBits = 11;
    static constexpr int Digits = 3; // 33 bits cover the 32-bit key
    static constexpr uint32_t Radix = 1u << DigitBits;

    std::vector<SortEntry> _scratch;
    std::vector<uint32_t> _histogram; // Digits x Radix counts
};

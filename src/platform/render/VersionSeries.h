#pragma once
#include <cstdint>

/// A starting `version` for a new mesh or texture, 2^32 apart from every other object's. The GPU caches
/// key copies by address and version, so an object that takes a freed one's address never looks
/// up-to-date by accident.
inline uint64_t NewVersionSeries() {
    static uint64_t next = 0;
    return ++next << 32;
}

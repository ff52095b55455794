#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include "platform/system/NrbfGraph.h"

/// Reads one MS-NRBF stream into an NrbfGraph. The input is untrusted: every length and count is checked
/// against the bytes left, nesting and totals are bounded, and a reference to an id the stream never defines
/// is an error. Method-call records are refused. Bytes after the end record are ignored.
class NrbfReader {
public:
    static constexpr int kMaxDepth = 64;                 ///< objects written inline inside one another
    static constexpr size_t kMaxObjects = 1u << 18;      ///< objects in one stream
    static constexpr size_t kMaxValues = 1u << 20;       ///< members and array elements in one stream

    /// False with `error` set to "byte N: what was wrong" when the stream is malformed or exceeds a bound.
    static bool Read(std::string_view bytes, NrbfGraph& graph, std::string* error);
};

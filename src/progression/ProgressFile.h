#pragma once
#include <string>
#include <string_view>
#include "platform/system/Files.h"
#include "platform/system/NrbfGraph.h"
#include "progression/ProgressMaps.h"

/// The progress file's object graph: a "UserProgress" root holding three string-keyed dictionaries, in the
/// binary format. Reading looks members up by name, so any equivalent encoding loads the same; writing
/// always produces the same fixed graph.
class ProgressFile {
public:
    /// Real stores are a few kilobytes; anything past this is not a progress file and is refused unread.
    static constexpr size_t kMaxFileSize = Files::kMaxProgressBytes;

    /// False with "byte N: reason" when the stream is damaged or is not a progress store.
    static bool Decode(std::string_view bytes, ProgressMaps& out, std::string* error);
    static std::string Encode(const ProgressMaps& maps);

    /// Reads one Dictionary`2 over (System.String, `valueType`) from `dict` into `out`; the value type is
    /// "System.Int32", "System.Single" or "System.String". Null string values read as "".
    template <class Map>
    static bool ReadDictionary(const NrbfGraph& graph, const NrbfObject& dict, Map& out, std::string* error);
};

#pragma once
#include <cstdint>
#include <map>
#include <string>

/// The three maps the progress file holds. Keys compare by exact, case-sensitive text; ordered maps keep
/// the written file identical for identical contents.
struct ProgressMaps {
    std::map<std::string, int32_t> IntValues;
    std::map<std::string, float> FloatValues;  ///< always empty in play; kept so the file keeps its shape
    std::map<std::string, std::string> StringValues;

    bool operator==(const ProgressMaps&) const = default;
};

#pragma once
#include <string>
#include <nlohmann/json.hpp>

/// The game's "editor values": tuning a designer sets once (assets/settings.json), read by name.
class Settings {
public:
    /// Loads the file; false with a message naming the file (and the JSON error position) when missing or malformed.
    static bool Load(const std::string& path, std::string* error);
    /// The whole document; an empty object until Load succeeds.
    static const nlohmann::json& Root();
    /// The member at a '/'-separated path ("fluid/capacity"), or nullptr.
    static const nlohmann::json* Find(const std::string& path);
    /// For tests and tools that build their own values.
    static void Set(nlohmann::json root);
};

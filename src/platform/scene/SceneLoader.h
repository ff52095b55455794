#pragma once
#include <string>
#include <nlohmann/json.hpp>

class Scene;

/// Builds a scene from its JSON file:
///   {"objects": [{"name": "Tap", "layer": "Default", "active": true, "position": [x, y, z],
///                 "rotation": degrees about z or [x, y, z], "scale": s or [x, y, z],
///                 "components": [{"type": "PointEmitter", "particlePerSecond": 150}], "children": [...]}]}
/// Errors name the file, the object path and the field.
class SceneLoader {
public:
    /// How deep objects may nest; a level needs a few dozen at most.
    static constexpr int kMaxDepth = 100;

    static bool LoadFile(const std::string& path, Scene& scene, std::string* error);
    /// `file` only names the source in messages.
    static bool LoadJson(const nlohmann::json& doc, const std::string& file, Scene& scene, std::string* error);
};

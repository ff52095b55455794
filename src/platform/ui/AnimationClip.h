#pragma once
#include <string>
#include <vector>
#include <nlohmann/json.hpp>

/// A short animation: keyframed tracks on the animated object or one of its children, and events at
/// clip times that call a named method on a component of the animated object. Values between keys are
/// interpolated linearly; the active flag and the sprite step from key to key.
///
/// In a file:
///     {"length": 0.5, "loop": false,
///      "tracks": [{"path": "Content", "property": "scale", "keys": [[0, 0], [0.5, 1]]},
///                 {"property": "color", "keys": [[0, "#FFFFFF00"], [0.2, "#FFFFFFFF"]]}],
///      "events": [{"time": 0.25, "component": "Fly", "method": "PlayExplosion"}]}
/// Properties: position [t, x, y] (anchored position on a rectangle, local position otherwise),
/// scale [t, s] or [t, x, y], rotation [t, degrees], color [t, r, g, b, a] or [t, "#RRGGBBAA"],
/// alpha [t, a], active [t, true|false], sprite [t, "ui/name"] (an image's picture; on a sprite renderer the
/// picture takes the world size and sharpness of the sprite it replaces).
class AnimationClip {
public:
    enum class Property { Position, Scale, Rotation, Color, Alpha, Active, Sprite };
    struct Key {
        float time = 0;
        float value[4] = {0, 0, 0, 0};
        std::string sprite;
    };
    struct Track {
        std::string path;  ///< a child's path of names from the animated object; empty = the object itself
        Property property = Property::Position;
        std::vector<Key> keys;  ///< by time
        int spritePixels = 128;
    };
    struct Event {
        float time = 0;
        std::string component, method;
    };

    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;  ///< by time

    /// Reads a clip; `where` names its place in messages. Throws a std::runtime_error naming the field.
    static AnimationClip FromJson(const nlohmann::json& j, const std::string& where);
    /// The track's value at `time` (clamped to its keys). For stepped properties the key in force.
    static void Sample(const Track& track, float time, float out[4], const Key** stepped);
};

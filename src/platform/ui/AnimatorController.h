#pragma once
#include <map>
#include <memory>
#include <string>
#include "platform/ui/AnimationClip.h"

/// An animator's named states, each one clip, read from an asset file next to the screens:
///     {"defaultState": "idle", "states": {"idle": {clip}, "restart_show": {clip}}}
class AnimatorController {
public:
    std::string path;
    std::string defaultState;
    std::map<std::string, AnimationClip> states;

    /// The controller at `path` (relative to the assets folder), read once and shared. Throws a
    /// std::runtime_error naming the file and the field when it cannot be read.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& j, const std::string& path);
};

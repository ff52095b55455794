#pragma once
#include <string>
#include <vector>

class GameObject;

/// Why a loaded level cannot be won whatever the player draws: nothing in it, no fly to burst, no tap to
/// pour, a tap or a fly inside a wall. Read once the level's objects have started (colliders in place).
class LevelPlayability {
public:
    /// One line per reason, naming the objects; empty for a level that can be played.
    static std::vector<std::string> Problems(const GameObject& level);
};

#pragma once
#include <string>

/// Where the game's read-only assets live (levels, shaders, art, settings).
class Assets {
public:
    /// The assets folder with a trailing '/': the source tree's assets/ unless SetRoot was called.
    static const std::string& Root();
    static void SetRoot(const std::string& dir);
    static std::string Path(const std::string& relative) { return Root() + relative; }
};

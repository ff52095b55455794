/*
 * Keeps the folder that asset paths are built on in one process-wide string, which Locate picks
 * from its candidates and SetRoot stores with a trailing '/'. A path built before Locate succeeds
 * uses the compiled-in folder, so the choice belongs early in startup.
 */
#include "platform/system/Assets.h"
#include <filesystem>
#include <memory>
#include <vector>
#include <SDL.h>

namespace {
std::string g_root = std::string(POURLINE_ASSETS_DIR) + "/";

// The error_code overload makes a failed lookup return false instead of throwing, so Locate can go
// on to the next place.
bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}
} // namespace

const std::string& Assets::Root() { return g_root; }

void Assets::SetRoot(const std::string& dir) {
    g_root = dir;
    if (!g_root.empty() && g_root.back() != '/') g_root += '/';
}

bool Assets::Locate(const std::string& chosen, std::string* error) {
    if (!chosen.empty()) {
        if (IsFolder(chosen)) {
            SetRoot(chosen);
            return true;
        }
        if (error) *error = "the assets folder " + chosen + " does not exist or is not a folder";
        return false;
    }
    // An installed or moved build carries its assets beside it; a build in the source tree uses the tree's.
    std::vector<std::string> places;
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    // SDL's base path ends in a separator, so "assets" is appended directly.
    if (base) places.push_back(std::string(base.get()) + "assets");
    places.push_back(POURLINE_ASSETS_DIR);
    for (const std::string& place : places) {
        if (IsFolder(place)) {
            SetRoot(place);
            return true;
        }
    }
    if (error) {
        *error = "no assets folder found; looked in";
        for (size_t i = 0; i < places.size(); ++i) *error += (i ? " and " : " ") + places[i];
        *error += " (--assets DIR names one)";
    }
    return false;
}

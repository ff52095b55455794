#include "platform/system/Assets.h"
#include <filesystem>
#include <memory>
#include <vector>
#include <SDL.h>

namespace {
std::string g_root = std::string(POURLINE_ASSETS_DIR) + "/";

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}
} // namespace

const std::string& Assets::Root() { return g_root; }

bool Assets::Inside(const std::string& relative) {
    if (relative.empty() || relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos)
        return false;
    const std::filesystem::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& step : p)
        if (step == "..") return false;
    return true;
}

std::string Assets::Outside(const std::string& relative) {
    return "\"" + relative + "\" is not a name inside the assets folder (no leading /, no .. steps)";
}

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

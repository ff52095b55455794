/*
 * Holds one process-wide assets folder and a flag telling whether it is a working copy. Locate
 * tries candidate folders in order and stores the first that exists through SetRoot, setting the
 * flag beside it; when it fails, both keep their earlier values. Inside and Outside look only at
 * the text of a name and never touch the disk.
 */
#include "platform/system/Assets.h"
#include <filesystem>
#include <memory>
#include <vector>
#include <SDL.h>

namespace {
std::string g_root = std::string(POURLINE_ASSETS_DIR) + "/";
bool g_workingCopy = true;

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// Compares what the paths lead to on disk, so a symbolic link or a trailing slash makes no
// difference; a path that does not exist gives false.
bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}
} // namespace

const std::string& Assets::Root() { return g_root; }

bool Assets::Inside(const std::string& relative) {
    if (relative.empty() || relative.find('\0') != std::string::npos || relative.find('\\') != std::string::npos)
        return false;
    const std::filesystem::path p(relative);
    if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    // Whole steps are compared: "ui/../x" is refused while "ui/a..b" passes.
    for (const auto& step : p)
        if (step == "..") return false;
    return true;
}

std::string Assets::Outside(const std::string& relative) {
    return "\"" + relative + "\" is not a name inside the assets folder (no leading /, no .. steps)";
}

// Path() joins by plain concatenation, hence the trailing slash; an empty `dir` stays empty
// instead of turning into "/". The working-copy flag is left alone.
void Assets::SetRoot(const std::string& dir) {
    g_root = dir;
    if (!g_root.empty() && g_root.back() != '/') g_root += '/';
}

bool Assets::IsWorkingCopy() { return g_workingCopy; }

bool Assets::Locate(const std::string& chosen, std::string* error) {
    if (!chosen.empty()) {
        if (IsFolder(chosen)) {
            SetRoot(chosen);
            g_workingCopy = true;
            return true;
        }
        if (error) *error = "the assets folder " + chosen + " does not exist or is not a folder";
        return false;
    }
    struct Place {
        std::string folder;
        bool workingCopy;
    };
    std::vector<Place> places;
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    if (base) {
        const std::filesystem::path program(base.get());
        // Normalised as text, so a program in /usr/bin/ gives /usr/share/games/pourline.
        places.push_back({(program / "../share/games/pourline").lexically_normal().string(), false});
        places.push_back({(program / "assets").string(), false});
    }
    // Only the program in its build folder falls back on the source tree: an installed or copied program
    // must never read (or, for a designer's tools, write) a developer's working tree by accident.
    if (base && SameFolder(base.get(), POURLINE_BUILD_DIR)) places.push_back({POURLINE_ASSETS_DIR, true});
    for (const Place& place : places) {
        if (IsFolder(place.folder)) {
            SetRoot(place.folder);
            g_workingCopy = place.workingCopy;
            return true;
        }
    }
    if (error) {
        *error = "no assets folder found; looked in";
        for (size_t i = 0; i < places.size(); ++i) *error += (i ? ", " : " ") + places[i].folder;
        *error += " (--assets DIR names one)";
    }
    return false;
}

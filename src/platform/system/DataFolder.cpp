/*
 * Resolves the writable folder on demand and caches it: an empty g_path means not chosen yet, and
 * the first Path call fills it. A successful SetPath before that fills it too, so SDL is then not
 * asked.
 */
#include "platform/system/DataFolder.h"
#include <SDL.h>
#include <filesystem>
#include <system_error>

namespace {
std::string g_path;
std::string WithSlash(std::string p) {
    if (!p.empty() && p.back() != '/') p += '/';
    return p;
}
} // namespace

const std::string& DataFolder::Path() {
    if (g_path.empty()) {
        if (char* pref = SDL_GetPrefPath("Pourline", "Pourline")) {
            g_path = WithSlash(pref);
            SDL_free(pref);
        } else {
            // No home folder (some CI sandboxes): fall back to the working folder rather than lose saves.
            g_path = WithSlash(std::filesystem::current_path().string()) + "pourline-data/";
            std::error_code ec;
            std::filesystem::create_directories(g_path, ec);
        }
    }
    return g_path;
}

bool DataFolder::SetPath(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Judged by the folder itself, not by ec, so one that already exists passes.
    if (!std::filesystem::is_directory(dir, ec)) return false;
    g_path = WithSlash(dir);
    return true;
}

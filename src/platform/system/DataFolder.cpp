#include "platform/system/DataFolder.h"
#include <SDL.h>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {
std::string g_path;
std::string g_scratch;
int g_lockFd = -1;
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

bool DataFolder::Lock(std::string* error) {
    if (g_lockFd >= 0) return true;
    const std::string path = Path() + "pourline.lock";
    // flock belongs to the open file: the system lets go when the process ends, even when it is killed,
    // so a crash never leaves the folder taken.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        if (busy && error) *error = "the game is already running with the data folder " + Path() + " (close it first, or give another --data-dir)";
        return !busy;
    }
    g_lockFd = fd;
    return true;
}

bool DataFolder::UseScratch() {
    std::error_code ec;
    const auto dir = std::filesystem::temp_directory_path(ec) / ("pourline-made-up-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir, ec);
    if (!SetPath(dir.string())) return false;
    g_scratch = dir.string();
    return true;
}

void DataFolder::RemoveScratch() {
    if (g_scratch.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(g_scratch, ec);
    g_scratch.clear();
}

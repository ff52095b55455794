#include "platform/system/AtomicFile.h"
#include <cerrno>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>
#include <signal.h>
#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// The part of a temporary name after "<file>.tmp-": the writer's process id, '-', six random characters.
std::optional<pid_t> WriterOf(std::string_view suffix) {
    size_t dash = suffix.find('-');
    if (dash == std::string_view::npos || dash == 0 || suffix.size() - dash - 1 != 6) return std::nullopt;
    pid_t pid = 0;
    auto [p, ec] = std::from_chars(suffix.data(), suffix.data() + dash, pid);
    if (ec != std::errc() || p != suffix.data() + dash || pid <= 0) return std::nullopt;
    return pid;
}

bool Failed(const std::string& what, const std::string& path, std::string* error) {
    if (error) *error = path + ": " + what + ": " + std::strerror(errno);
    return false;
}
} // namespace

bool AtomicFile::Write(const std::string& path, const std::string& data, std::string* error) {
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return Failed("cannot create the temporary file", temp, error);
    // mkostemp makes the file private to its owner; a saved file is readable like any other.
    ::fchmod(fd, 0644);
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Failed("cannot write", temp, error);
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        done += (size_t)n;
    }
    if (::fsync(fd) != 0) {
        Failed("cannot flush", temp, error);
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        Failed("cannot close", temp, error);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        Failed("cannot replace", path, error);
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a folder that cannot be opened or flushed does not undo the save.
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string prefix = target.filename().string() + ".tmp";
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || !it->is_regular_file(ec)) continue;
        std::string_view rest = std::string_view(name).substr(prefix.size());
        bool stale = rest.empty();  // the shared name of older builds
        if (!rest.empty() && rest[0] == '-') {
            std::optional<pid_t> writer = WriterOf(rest.substr(1));
            // A live process (or one we may not signal) may be mid-save: its file is not ours to take.
            stale = writer && ::kill(*writer, 0) != 0 && errno == ESRCH;
        }
        std::error_code removeError;
        if (stale && fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

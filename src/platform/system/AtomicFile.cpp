#include "platform/system/AtomicFile.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
bool Failed(const std::string& what, const std::string& path, std::string* error) {
    if (error) *error = path + ": " + what + ": " + std::strerror(errno);
    return false;
}
} // namespace

bool AtomicFile::Write(const std::string& path, const std::string& data, std::string* error) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Failed("cannot create the temporary file", temp, error);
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

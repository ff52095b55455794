/*
 * Reads and writes whole files, turning system errors into messages that start with the path.
 * ReadAll checks the name, opens it, checks the opened descriptor again and then reads in chunks
 * under the byte limit; whenever it returns false, `out` is empty.
 */
#include "platform/system/Files.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <fmt/format.h>

namespace {
// Null means a regular file, so callers use the result both as the test and as the message.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe (FIFO), not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return S_ISREG(mode) ? nullptr : "is not a regular file";
}
} // namespace

std::string Files::NotARegularFile(const std::string& path, bool missingOk) {
    struct stat st {};
    // stat follows symbolic links: a link to a regular file passes, and a dangling one counts as
    // missing. `missingOk` excuses ENOENT alone; a permission error is still reported.
    if (::stat(path.c_str(), &st) != 0) return missingOk && errno == ENOENT ? "" : path + ": " + std::strerror(errno);
    const char* kind = KindOf(st.st_mode);
    return kind ? path + ": " + kind : "";
}

bool Files::ReadAll(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
    out.clear();
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    // Checked before opening: opening a FIFO for reading waits for a writer.
    if (std::string problem = NotARegularFile(path); !problem.empty()) {
        if (error) *error = problem;
        return false;
    }
    // Non-blocking all the same, should the name be swapped for a FIFO between the check and the open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || KindOf(st.st_mode)) {
        ::close(fd);
        return fail(KindOf(st.st_mode) ? KindOf(st.st_mode) : "cannot be examined");
    }
    if ((uint64_t)st.st_size > maxBytes) {
        ::close(fd);
        return fail(fmt::format("is {} bytes, more than the {} bytes such a file can be", (uint64_t)st.st_size, maxBytes));
    }
    // Only a hint: the loop reads until end of file, whatever size was reported.
    out.reserve((size_t)st.st_size);
    char buf[65536];
    // Kept aside because close may overwrite errno before the message is built.
    int readErrno = 0;
    // A file that grows while it is read is still held to the limit.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) readErrno = errno;
        if (n <= 0) break;
        out.append(buf, (size_t)n);
        // The overshoot is at most one buffer: with a limit of 1048576 bytes, `out` stops growing
        // by 1114112.
        if (out.size() > maxBytes) break;
    }
    ::close(fd);
    if (out.size() > maxBytes) {
        out.clear();
        return fail(fmt::format("more than {} bytes", maxBytes));
    }
    if (readErrno) {
        out.clear();
        return fail(std::string("read error: ") + std::strerror(readErrno));
    }
    return true;
}

bool Files::WriteAll(const std::string& path, const std::string& data, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    int writeErrno = errno;
    // fwrite may leave data in the stdio buffer, so a full disk can first show when fclose flushes
    // it. An earlier write error keeps its own errno.
    if (std::fclose(f) != 0) {
        if (ok) writeErrno = errno;
        ok = false;
    }
    if (!ok && error) *error = path + ": write error: " + std::strerror(writeErrno);
    return ok;
}

// True for folders and devices too; a lookup that fails counts as absent instead of throwing.
bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

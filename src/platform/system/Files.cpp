#include "platform/system/Files.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <fmt/format.h>

bool Files::ReadAll(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    out.clear();
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0) {
        const char* problem = S_ISDIR(st.st_mode) ? "is a folder, not a file" : nullptr;
        std::string tooLarge;
        if (S_ISREG(st.st_mode) && (uint64_t)st.st_size > maxBytes)
            tooLarge = fmt::format("is {} bytes, more than the {} bytes such a file can be", (uint64_t)st.st_size, maxBytes);
        if (problem || !tooLarge.empty()) {
            std::fclose(f);
            if (error) *error = path + ": " + (problem ? problem : tooLarge);
            return false;
        }
    }
    char buf[65536];
    size_t n;
    // A file that grows while it is read (or a pipe) is still held to the limit.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && out.size() <= maxBytes) out.append(buf, n);
    int readErrno = errno;
    bool ok = !std::ferror(f) && out.size() <= maxBytes;
    std::fclose(f);
    if (!ok && error)
        *error = path + ": " + (out.size() > maxBytes ? fmt::format("more than {} bytes", maxBytes) : std::string("read error: ") + std::strerror(readErrno));
    return ok;
}

bool Files::WriteAll(const std::string& path, const std::string& data, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    int writeErrno = errno;
    if (std::fclose(f) != 0) {
        if (ok) writeErrno = errno;
        ok = false;
    }
    if (!ok && error) *error = path + ": write error: " + std::strerror(writeErrno);
    return ok;
}

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

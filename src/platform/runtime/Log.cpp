#include "platform/runtime/Log.h"
#include <cstdint>
#include <cstdio>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "platform/system/Files.h"

namespace {
FILE* g_file = nullptr;
bool g_quiet = false;
int g_errors = 0;
std::string g_firstError;
Log::Listener g_listener;
// Lines from before the first file opened; a run that never opens one (tests, tools) keeps only the first few.
constexpr size_t kEarlyLines = 100;
std::vector<std::string> g_early;
bool g_fileOpened = false;
const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug: ";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}
} // namespace

void Log::Write(LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) {
        ++g_errors;
        if (g_firstError.empty()) g_firstError = line;
    }
    if (!g_quiet) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
    if (g_file) {
        std::fprintf(g_file, "%s%s\n", Prefix(level), line.c_str());
        std::fflush(g_file);
    } else if (!g_fileOpened && g_early.size() < kEarlyLines) {
        g_early.push_back(Prefix(level) + line);
    }
    if (g_listener) g_listener(level, line);
}

bool Log::OpenFile(const std::string& path, const std::string& firstLine) {
    CloseFile();
    // Opening a FIFO left in the log's place would wait for a reader forever; a device is no log either.
    if (std::string problem = Files::NotARegularFile(path, true); !problem.empty()) {
        std::fprintf(stderr, "error: cannot open log file %s\n", problem.c_str());
        return false;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (uint64_t)st.st_size > Files::kMaxLogBytes) {
        // Kept one run back, so a log never grows past twice the cap.
        std::rename(path.c_str(), (path + ".old").c_str());
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
    g_file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!g_file) {
        if (fd >= 0) ::close(fd);
        std::fprintf(stderr, "error: cannot open log file %s\n", path.c_str());
        return false;
    }
    if (!firstLine.empty()) std::fprintf(g_file, "%s\n", firstLine.c_str());
    for (const std::string& line : g_early) std::fprintf(g_file, "%s\n", line.c_str());
    std::fflush(g_file);
    g_early.clear();
    g_fileOpened = true;
    return true;
}

void Log::CloseFile() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

void Log::SetListener(Listener listener) { g_listener = std::move(listener); }
int Log::ErrorCount() { return g_errors; }
const std::string& Log::FirstError() { return g_firstError; }
void Log::ForgetFirstError() { g_firstError.clear(); }
void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

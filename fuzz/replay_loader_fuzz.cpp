// libFuzzer target for replays (solution files): the bytes are read from a file as `--replay` reads one.
// Any bytes must give a solution or an error naming the file and field, never a crash, a hang or a
// sanitizer report; a solution that loads keeps its promise that frames only increase.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include "level/LevelSolution.h"

namespace {
int g_fd = -1;
std::string g_path;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // An in-memory file: a real regular file to the reader, and nothing left on disk.
    g_fd = ::memfd_create("replay", 0);
    if (g_fd < 0) std::abort();
    g_path = "/proc/self/fd/" + std::to_string(g_fd);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (::ftruncate(g_fd, 0) != 0 || ::pwrite(g_fd, data, size, 0) != (ssize_t)size) std::abort();
    LevelSolution solution;
    std::string error;
    if (!LevelSolution::Load(g_path, solution, error)) {
        if (error.empty()) std::abort();  // a refusal says why
        return 0;
    }
    int previous = -1;
    for (const LevelSolution::Stroke& s : solution.strokes) {
        if (s.points.empty()) std::abort();
        for (const LevelSolution::Point& p : s.points) {
            if (p.frame <= previous) std::abort();
            previous = p.frame;
        }
    }
    if (solution.lastInputFrame() != previous) std::abort();
    return 0;
}

/*
 * Runs this program's own level validator as a child process and polls for its result. Start
 * writes a scratch copy and spawns the child, Finished collects its verdict and recorded solution
 * once it exits, and Stop ends it early. A _pid above zero marks a child not yet waited for, so it
 * goes back to -1 once that is done.
 */
#include "app/EditorCheck.h"
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "app/EditorDocument.h"
#include "app/ScratchAssets.h"
#include "platform/system/Files.h"

extern char** environ;

namespace {
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
} // namespace

// Defined here because the header only forward-declares ScratchAssets, and unique_ptr needs the
// full type to destroy it.
EditorCheck::EditorCheck() = default;

EditorCheck::~EditorCheck() { Stop(); }

bool EditorCheck::Start(const EditorDocument& document, std::string& error) {
    Stop();
    _scratch = std::make_unique<ScratchAssets>();
    if (!_scratch->Write(document, error)) return false;
    _output = _scratch->root() + "check.txt";
    _level = document.name();
    // The same program, so the check is the one this build makes.
    char self[4096];
    // readlink adds no terminating zero, so one byte is kept free for it.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) {
        error = "cannot find this program to run the check";
        return false;
    }
    self[n] = 0;
    std::vector<std::string> args = {self, "validate-levels", "--record", "-j", "1", "--assets", _scratch->root(), document.name()};
    // These pointers lead into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, _output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&_pid, self, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        _pid = -1;
        error = "cannot start the check";
        return false;
    }
    _started = Now();
    return true;
}

bool EditorCheck::Finished(std::string& line, bool& ok) {
    if (_pid <= 0) return false;
    int status = 0;
    // WNOHANG returns 0 while the child runs, so polling never blocks the window.
    if (::waitpid(_pid, &status, WNOHANG) != _pid) return false;
    _pid = -1;
    std::string text;
    Files::ReadAll(_output, text);
    line = text.substr(0, text.find('\n'));
    if (line.empty()) line = "the check ended without a verdict";
    ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::string error;
    _checked = {};
    // The solution lies in the scratch folder, so it is loaded before _scratch is released.
    if (ok) LevelSolution::Load(_scratch->root() + "levels/" + _level + ".solution.json", _checked, error);
    _scratch.reset();
    return true;
}

double EditorCheck::elapsed() const { return _pid > 0 ? Now() - _started : 0; }

void EditorCheck::Stop() {
    if (_pid > 0) {
        ::kill(_pid, SIGTERM);
        ::waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    _scratch.reset();
}

#include "progression/UserProgress.h"
#include <algorithm>
#include <cstdio>
#include <ctime>
#include "platform/runtime/Log.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Files.h"
#include "progression/ProgressFile.h"

namespace {
std::unique_ptr<UserProgress> g_instance;

/// A free name next to `path` for a file that could not be read: "game.gd.unreadable-20250101-120000".
std::string AsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = path + ".unreadable-" + stamp;
    std::string name = base;
    for (int n = 2; Files::Exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

/// Keeps the unreadable file's bytes: renamed when possible, else copied, so the next save cannot lose them.
void MoveAside(const std::string& path, const std::string& bytes, const std::string& reason) {
    std::string aside = AsideName(path);
    std::string copyError;
    if (std::rename(path.c_str(), aside.c_str()) == 0 || Files::WriteAll(aside, bytes, &copyError))
        Log::Warning("progress: {} cannot be read ({}); kept it as {} and started with empty progress", path, reason, aside);
    else
        Log::Error("progress: {} cannot be read ({}) and could not be kept aside ({}); started with empty progress", path, reason, copyError);
}
} // namespace

std::string UserProgress::FilePath() { return DataFolder::Path() + "game.gd"; }

UserProgress& UserProgress::Instance() {
    if (!g_instance) g_instance = Load(FilePath());
    return *g_instance;
}

void UserProgress::ResetInstance() { g_instance.reset(); }

std::unique_ptr<UserProgress> UserProgress::Load(const std::string& path) {
    auto store = std::make_unique<UserProgress>();
    store->_path = path;
    if (!Files::Exists(path)) return store;
    std::string bytes, error;
    if (!Files::ReadAll(path, bytes, &error)) {
        MoveAside(path, bytes, error);
        return store;
    }
    ProgressMaps maps;
    if (!ProgressFile::Decode(bytes, maps, &error)) {
        MoveAside(path, bytes, error);
        return store;
    }
    static_cast<ProgressMaps&>(*store) = std::move(maps);
    return store;
}

int UserProgress::GetInt(const std::string& key, int defaultValue) const {
    auto it = IntValues.find(key);
    return it == IntValues.end() ? defaultValue : it->second;
}

void UserProgress::SetInt(const std::string& key, int value) { IntValues[key] = value; }

std::string UserProgress::GetString(const std::string& key) const {
    auto it = StringValues.find(key);
    return it == StringValues.end() ? std::string() : it->second;
}

void UserProgress::SetString(const std::string& key, const std::string& value) { StringValues[key] = value; }

void UserProgress::SetKeysCount(int value) { SetInt("KeysCount", std::clamp(value, 0, 3)); }

void UserProgress::SaveToDisk() {
    std::string error;
    bool saved = false;
    try {
        saved = AtomicFile::Write(_path, ProgressFile::Encode(*this), &error);
    } catch (const std::exception& e) {
        error = e.what();
    } catch (...) {
        error = "unexpected failure";
    }
    if (saved) {
        _saveFailureLogged = false;
    } else if (!_saveFailureLogged) {
        _saveFailureLogged = true;
        Log::Error("progress: saving failed, progress is kept in memory and the next save tries again: {}", error);
    }
}

void UserProgress::Clear() {
    IntValues.clear();
    FloatValues.clear();
    StringValues.clear();
    SaveToDisk();
}

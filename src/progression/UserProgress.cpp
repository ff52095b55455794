/*
 * Keeps the player's progress in memory and moves it to and from one file. Instance loads on first
 * use, setters change only the maps, and nothing reaches the disk until SaveToDisk encodes them
 * all. A file that fails to read or decode goes through MoveAside, whose result decides
 * _keepFileInPlace and so whether this store may save at all.
 */
#include "progression/UserProgress.h"
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
    // A second file set aside within the same second gets "-2" after the stamp, the next "-3", so
    // an earlier one is not overwritten.
    for (int n = 2; Files::Exists(name); ++n) name = base + "-" + std::to_string(n);
    return name;
}

/// Keeps the unreadable file's bytes: renamed when possible, else copied when they were read whole, so the
/// next save cannot lose them. False when neither worked: the file is still where it was, untouched.
bool MoveAside(const std::string& path, const std::string& bytes, bool readWhole, const std::string& reason) {
    std::string aside = AsideName(path);
    // Renaming comes first because it keeps the whole file even when its bytes could not be read.
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        Log::Warning("progress: {} cannot be read ({}); kept it as {} and started with empty progress", path, reason, aside);
        return true;
    }
    // Taken at once, since the copy attempt below can change errno.
    std::string renameError = std::strerror(errno);
    // A partial read must not pass for a full copy, as the caller would then let saves replace the
    // original.
    if (readWhole && !bytes.empty()) {
        std::string copyError;
        if (AtomicFile::Write(aside, bytes, &copyError)) {
            Log::Warning("progress: {} cannot be read ({}) nor renamed ({}); kept a copy as {} and started with empty progress",
                         path, reason, renameError, aside);
            return true;
        }
        Log::Error("progress: {} cannot be read ({}) nor renamed ({}) nor copied ({}); left it in place and will not save over it this session",
                   path, reason, renameError, copyError);
        return false;
    }
    Log::Error("progress: {} cannot be read ({}) nor renamed ({}); left it in place and will not save over it this session",
               path, reason, renameError);
    return false;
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
    if (int removed = AtomicFile::RemoveStaleTemporaries(path))
        Log::Info("progress: removed {} temporary file(s) left by interrupted saves of {}", removed, path);
    // No file is the normal first run: the store is empty and saving is allowed.
    if (!Files::Exists(path)) return store;
    std::string bytes, error;
    if (!Files::ReadAll(path, bytes, &error, ProgressFile::kMaxFileSize)) {
        // The bytes may be incomplete here, so false rules out the copy and leaves renaming as the
        // only way to keep the file.
        store->_keepFileInPlace = !MoveAside(path, bytes, false, error);
        return store;
    }
    // Decoding into a separate object keeps anything half decoded out of the store when Decode
    // fails.
    ProgressMaps maps;
    if (!ProgressFile::Decode(bytes, maps, &error)) {
        store->_keepFileInPlace = !MoveAside(path, bytes, true, error);
        return store;
    }
    // The cast assigns only the base part, the maps, so _path and the save flags set on this store
    // stay.
    static_cast<ProgressMaps&>(*store) = std::move(maps);
    return store;
}

int UserProgress::GetInt(const std::string& key, int defaultValue) const {
    // Uses find, not operator[], so asking for a missing key does not add an entry that the next
    // save would write.
    auto it = IntValues.find(key);
    return it == IntValues.end() ? defaultValue : it->second;
}

void UserProgress::SetInt(const std::string& key, int value) { IntValues[key] = value; }

std::string UserProgress::GetString(const std::string& key) const {
    auto it = StringValues.find(key);
    return it == StringValues.end() ? std::string() : it->second;
}

void UserProgress::SetString(const std::string& key, const std::string& value) { StringValues[key] = value; }

// Out-of-range counts are pulled in rather than refused: 5 is stored as 3 and -1 as 0.
void UserProgress::SetKeysCount(int value) { SetInt("KeysCount", std::clamp(value, 0, 3)); }

void UserProgress::SaveToDisk() {
    std::string error;
    bool saved = false;
    // The flag is not cleared by a save, so this store skips every write until a new one is
    // loaded.
    if (_keepFileInPlace) {
        if (!_saveFailureLogged)
            Log::Error("progress: not saved, {} is an unreadable file that could not be kept aside; progress is kept in memory", _path);
        _saveFailureLogged = true;
        return;
    }
    // An exception from encoding or writing becomes an ordinary failed save, since saved is still
    // false, and does not reach the caller.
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

// The save still obeys _keepFileInPlace, so a file that had to stay put survives a clear.
void UserProgress::Clear() {
    IntValues.clear();
    FloatValues.clear();
    StringValues.clear();
    SaveToDisk();
}

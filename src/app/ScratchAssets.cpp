/*
 * Keeps a temporary asset folder in which an edited level can be played. Write builds it on first
 * use and afterwards replaces the level and its solution; a Use object points Assets at it for as
 * long as it lives, and the destructor removes it.
 */
#include "app/ScratchAssets.h"
#include <filesystem>
#include <unistd.h>
#include "app/EditorDocument.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"

namespace fs = std::filesystem;

// Links are removed without following them, so the assets they point to remain. The error code
// keeps the destructor from throwing.
ScratchAssets::~ScratchAssets() {
    std::error_code ec;
    if (!_root.empty()) fs::remove_all(_root, ec);
}

bool ScratchAssets::Write(const EditorDocument& document, std::string& error) {
    std::error_code ec;
    // Laid out once, from the assets in use then: later writes only replace the level.
    if (_root.empty()) {
        const std::string source = Assets::Root();
        std::string dir = (fs::temp_directory_path(ec) / "pourline-edit-XXXXXX").string();
        if (!::mkdtemp(dir.data())) {
            error = "cannot make a scratch folder in " + fs::temp_directory_path(ec).string();
            return false;
        }
        _root = dir + "/";
        // The levels folder is made for real and not linked, so that writing a level does not
        // reach the source assets.
        for (const fs::directory_entry& entry : fs::directory_iterator(source, ec))
            if (entry.path().filename() != "levels") fs::create_symlink(fs::absolute(entry.path()), _root + entry.path().filename().string(), ec);
        fs::create_directories(_root + "levels", ec);
        if (ec) {
            error = "cannot lay out the scratch folder " + _root + ": " + ec.message();
            return false;
        }
    }
    const std::string level = _root + "levels/" + document.name() + ".json";
    const std::string solution = _root + "levels/" + document.name() + ".solution.json";
    if (!Files::WriteAll(level, document.Text(), &error)) return false;
    // A solution from an earlier write must not outlive its removal from the document.
    fs::remove(solution, ec);
    return !document.hasSolution() || document.solution().Save(solution, error);
}

ScratchAssets::Use::Use(const ScratchAssets& scratch) : _previous(Assets::Root()) { Assets::SetRoot(scratch.root()); }

ScratchAssets::Use::~Use() { Assets::SetRoot(_previous); }

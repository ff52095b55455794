/*
 * Brings level files to the text that LevelJson::Write produces. Arguments are read first, then
 * the assets folder is located, then each named level is read, parsed, written back to a string
 * and compared with the file's own text. Only a file whose text differs is replaced, or just
 * listed under --check. A bad level is reported and counted, and the loop goes on to the next one.
 */
#include "app/FormatLevels.h"
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include "app/LevelJson.h"
#include "platform/system/Assets.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Files.h"

int FormatLevels::Run(const std::vector<std::string>& args) {
    std::vector<std::string> names;
    std::string assetsDir;
    bool check = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // As the last argument, --assets has no value to take, so it falls through to the option
        // test below and ends the run with status 2.
        if (args[i] == "--assets" && i + 1 < args.size()) assetsDir = args[++i];
        else if (args[i] == "--check") check = true;
        else if (!args[i].empty() && args[i][0] == '-') {
            std::fprintf(stderr, "pourline format-levels: unknown option \"%s\"\n", args[i].c_str());
            return 2;
        } else names.push_back(args[i]);
    }
    std::string error;
    if (!Assets::Locate(assetsDir, &error)) {
        std::fprintf(stderr, "pourline format-levels: %s\n", error.c_str());
        return 1;
    }
    // --check writes nothing, so it may also look at the installed copy.
    if (!check && !Assets::IsWorkingCopy()) {
        std::fprintf(stderr, "pourline format-levels: %s is the game's installed copy; name a working copy with --assets DIR\n",
                     Assets::Root().c_str());
        return 1;
    }
    if (names.empty()) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(Assets::Path("levels"), ec)) {
            const std::string file = entry.path().filename().string();
            // A file such as a.solution.json also ends in .json, so the extension alone would let
            // it in as a level.
            if (entry.path().extension() == ".json" && file.find(".solution.") == std::string::npos)
                names.push_back(entry.path().stem().string());
        }
        // Directory order is unspecified; sorting keeps the output the same between runs.
        std::sort(names.begin(), names.end());
    }
    int failed = 0, changed = 0;
    for (const std::string& name : names) {
        const std::string path = Assets::Path("levels/" + name + ".json");
        std::string text;
        LevelJson::Tree tree;
        if (name.find('/') != std::string::npos || !Assets::Inside(name)) {
            std::fprintf(stderr, "pourline format-levels: \"%s\" is not a level name\n", name.c_str());
            ++failed;
            continue;
        }
        if (!Files::ReadAll(path, text, &error, Files::kMaxSceneBytes) || !LevelJson::Parse(text, path, tree, &error)) {
            std::fprintf(stderr, "pourline format-levels: %s\n", error.c_str());
            ++failed;
            continue;
        }
        const std::string canonical = LevelJson::Write(tree);
        // The comparison is on the whole text, so a difference in spacing alone counts as a
        // change.
        if (canonical == text) continue;
        ++changed;
        if (check) {
            std::printf("%s: not in the level layout (pourline format-levels %s)\n", path.c_str(), name.c_str());
        } else if (!AtomicFile::Write(path, canonical, &error)) {
            std::fprintf(stderr, "pourline format-levels: %s\n", error.c_str());
            ++failed;
        } else {
            std::printf("%s: rewritten\n", path.c_str());
        }
    }
    return failed || (check && changed) ? 1 : 0;
}

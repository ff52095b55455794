/*
 * Reads the allowed folder order from the README and reports includes under src/ that break it.
 * ReadOrder turns the layout line into a list, where a folder's index is its rank; Violations
 * walks the tree and compares the rank of each including file with that of its target; Joined
 * makes the result readable. Two tests apply this to the real source tree, and the fixture builds
 * a small temporary tree to test the checker itself.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

// The source folders' include order, as the README's layout section writes it, checked against every
// #include under src/.

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    // A file that cannot be opened gives an empty string, which ReadOrder turns into an empty
    // order and the README tests then report.
    ss << in.rdbuf();
    return ss.str();
}

/// The folders of the first "a < b < c" line of the README's layout section, bottom first; empty when
/// there is none.
std::vector<std::string> ReadOrder(const std::string& readme) {
    const size_t layout = readme.find("## Layout");
    if (layout == std::string::npos) return {};
    std::istringstream in(readme.substr(layout));
    std::string line;
    while (std::getline(in, line)) {
        // Only a line indented by four spaces and holding " < " counts, so prose that mentions the
        // order is passed over.
        if (line.rfind("    ", 0) != 0 || line.find(" < ") == std::string::npos) continue;
        std::vector<std::string> order;
        // Splits on white space, so "    native < platform < app" becomes native, platform, app.
        // Each "<" needs a space on both sides to be dropped.
        std::istringstream words(line);
        for (std::string w; words >> w;)
            if (w != "<") order.push_back(w);
        return order;
    }
    return {};
}

// The standard headers native code may name besides the C++ ones (which have no extension).
const std::set<std::string> kNativeCHeaders = {"stddef.h", "stdint.h", "stdbool.h", "math.h", "string.h",
                                               "stdlib.h", "emmintrin.h", "xmmintrin.h", "immintrin.h",
                                               "arm_neon.h"};

/// One line per include that breaks the order, naming the file, the line and the rule.
std::vector<std::string> Violations(const fs::path& src, const std::vector<std::string>& order) {
    std::vector<std::string> found;
    // Position in the order, 0 at the bottom, or -1 for a folder the README does not list.
    auto rank = [&](const std::string& folder) {
        auto it = std::find(order.begin(), order.end(), folder);
        return it == order.end() ? -1 : (int)(it - order.begin());
    };
    // The closing quote is escaped because a bare one right after the bracket would end the raw
    // string.
    const std::regex quoted(R"(^\s*#\s*include\s*"([^"]+)\")");
    const std::regex angled(R"(^\s*#\s*include\s*<([^>]+)>)");
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".c")) continue;
        const fs::path rel = fs::relative(entry.path(), src);
        const std::string folder = rel.begin()->string();
        // A path of one part has no folder to rank, so this has to come before the rank check.
        if (rel.begin() == std::prev(rel.end())) continue;  // files directly in src/ (the build list)
        const std::string where = "src/" + rel.generic_string();
        const int own = rank(folder);
        // An unlisted folder has no rank to compare with, so the file gets one line and its
        // includes are not read.
        if (own < 0) {
            found.push_back(where + ": folder " + folder + " is not in the README's include order");
            continue;
        }
        std::istringstream in(ReadAll(entry.path()));
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            std::smatch m;
            const std::string at = where + ":" + std::to_string(n) + ": ";
            // Angled includes are settled here and never ranked; only files in native are limited
            // in what they may name.
            if (std::regex_search(line, m, angled)) {
                const std::string header = m[1];
                // "vector" passes for having no dot and "stdint.h" for being in the list, while
                // "SDL.h" and "fmt/format.h" do not count as standard.
                const bool standard = header.find('/') == std::string::npos &&
                                      (header.find('.') == std::string::npos || kNativeCHeaders.count(header));
                if (folder == "native" && !standard)
                    found.push_back(at + "native includes only the standard library, not <" + header + ">");
                continue;
            }
            if (!std::regex_search(line, m, quoted)) continue;
            const std::string header = m[1];
            if (header.find('/') == std::string::npos) continue;  // beside the file itself
            // Relative includes are read from the including file's folder.
            const fs::path target = header.rfind("../", 0) == 0 || header.rfind("./", 0) == 0
                                        ? fs::relative(fs::weakly_canonical(entry.path().parent_path() / header), src)
                                        : fs::path(header);
            // For "../level/Level.h" in src/fluid/Up.cpp the target becomes level/Level.h, so the
            // folder is level. The header need not exist, as weakly_canonical accepts missing
            // paths.
            const std::string to = target.begin()->string();
            // A folder may include itself and anything lower. With native, platform, fluid, level
            // as 0 to 3, level may include fluid (2 < 3), but fluid including level (3 > 2) is
            // reported.
            const int theirs = rank(to);
            if (theirs < 0)
                found.push_back(at + "includes \"" + header + "\" from " + to + ", which is not in the include order");
            else if (theirs > own)
                found.push_back(at + folder + " includes \"" + header + "\" from " + to + ", which is above it");
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    // Each entry ends in a newline and an empty list gives "", which the fixture's tests compare
    // against exactly.
    for (const std::string& l : lines) all += l + "\n";
    return all;
}

// The macro must name the folder that holds both README.md and src.
const fs::path kRoot = POURLINE_SOURCE_DIR;

// A small tree with the README's order for the checker's own cases.
class IncludeOrderCheck : public ::testing::Test {
protected:
    fs::path src;
    void SetUp() override {
        src = fs::temp_directory_path() / ("include-order-" + std::to_string(::getpid()));
        // The name holds only the process id, so tests of one process reuse this folder in turn
        // and each must start by clearing it.
        fs::remove_all(src);
        for (const char* d : {"native", "platform/scene", "fluid", "level"}) fs::create_directories(src / d);
        // These four files use only permitted forms: standard headers in native, an angled library
        // header in platform, a header beside the file, and downward includes written both from
        // src and relative. The headers themselves are not created, since the checker reads only
        // the including text.
        Write("native/Solver.cpp", "#include \"native/Solver.h\"\n#include <vector>\n#include <stdint.h>\n");
        Write("platform/scene/Scene.cpp", "#include \"platform/scene/Scene.h\"\n#include <SDL.h>\n");
        Write("fluid/Fluid.cpp", "#include \"fluid/Fluid.h\"\n#include \"platform/scene/Scene.h\"\n#include \"Local.h\"\n");
        Write("level/Level.cpp", "#include \"fluid/Fluid.h\"\n#include \"../fluid/Fluid.h\"\n");
    }
    void TearDown() override { fs::remove_all(src); }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // Violations reads it. The parent folder must already exist.
    void Write(const std::string& file, const std::string& text) { std::ofstream(src / file) << text; }
    // The screens folder is left out, and the last two cases of EachKindOfUpwardIncludeIsNamed
    // depend on that.
    const std::vector<std::string> order{"native", "platform", "fluid", "level"};
};
} // namespace

TEST(IncludeOrder, TheReadmeWritesTheOrderBottomToTop) {
    const std::vector<std::string> order = ReadOrder(ReadAll(kRoot / "README.md"));
    ASSERT_FALSE(order.empty()) << "no \"a < b < c\" line in the README's layout section";
    EXPECT_EQ(order.front(), "native");
    EXPECT_EQ(order[1], "platform");
    EXPECT_EQ(order.back(), "app");
}

TEST(IncludeOrder, NoIncludePointsUpTheOrder) {
    const std::vector<std::string> order = ReadOrder(ReadAll(kRoot / "README.md"));
    ASSERT_FALSE(order.empty());
    // The same README order that the test above checks is used here, so moving a folder in that
    // line changes what is allowed.
    const std::vector<std::string> found = Violations(kRoot / "src", order);
    EXPECT_TRUE(found.empty()) << Joined(found);
}

TEST_F(IncludeOrderCheck, DownwardAndLocalIncludesPass) { EXPECT_EQ(Joined(Violations(src, order)), ""); }

TEST_F(IncludeOrderCheck, EachKindOfUpwardIncludeIsNamed) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"fluid/Up.cpp", "#include \"level/Level.h\"\n",
         "src/fluid/Up.cpp:1: fluid includes \"level/Level.h\" from level, which is above it\n"},
        {"fluid/Up.cpp", "#include <vector>\n#include \"../level/Level.h\"\n",
         "src/fluid/Up.cpp:2: fluid includes \"../level/Level.h\" from level, which is above it\n"},
        {"platform/scene/Up.h", "  #  include \"fluid/Fluid.h\"\n",
         "src/platform/scene/Up.h:1: platform includes \"fluid/Fluid.h\" from fluid, which is above it\n"},
        {"native/Up.cpp", "#include \"platform/scene/Scene.h\"\n",
         "src/native/Up.cpp:1: native includes \"platform/scene/Scene.h\" from platform, which is above it\n"},
        {"native/Up.cpp", "#include <fmt/format.h>\n",
         "src/native/Up.cpp:1: native includes only the standard library, not <fmt/format.h>\n"},
        {"level/Up.cpp", "#include \"screens/Menu.h\"\n",
         "src/level/Up.cpp:1: includes \"screens/Menu.h\" from screens, which is not in the include order\n"},
        {"screens/Menu.cpp", "#include \"level/Level.h\"\n",
         "src/screens/Menu.cpp: folder screens is not in the README's include order\n"},
    };
    for (const Case& c : cases) {
        // Needed for screens/Menu.cpp, whose folder SetUp does not make.
        fs::create_directories((src / c.file).parent_path());
        Write(c.file, c.text);
        // The base tree has no violations, so the whole output must be the one line caused by the
        // added file.
        EXPECT_EQ(Joined(Violations(src, order)), c.expected) << c.file << ":\n" << c.text;
        // Removed so that the next case starts from the base tree. An empty screens folder may
        // stay, because only regular files are reported.
        fs::remove(src / c.file);
    }
}

TEST(IncludeOrder, ReadsOnlyTheOrderLineOfTheLayoutSection) {
    // Holds three decoys: an indented order above the heading, an unindented one inside the
    // section, and a second indented line after the real one.
    const std::string readme = "# Game\n\n    a < b\n\n## Layout\n\ntext with a < b in it\n\n    native < platform < app\n\n"
                               "    x < y\n";
    EXPECT_EQ(ReadOrder(readme), (std::vector<std::string>{"native", "platform", "app"}));
    // Without a layout heading the result is empty, even though an order line is present.
    EXPECT_TRUE(ReadOrder("## Other\n\n    a < b\n").empty());
}

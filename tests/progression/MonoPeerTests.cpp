// Both directions against the binary formatter of the Mono runtime, a real peer: files it writes load in
// the game, files the game writes load there. Skipped where Mono is not installed.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <fmt/format.h>
#include "platform/system/Files.h"
#include "progression/ProgressFile.h"

namespace fs = std::filesystem;

namespace {

// The shell's own lookup gives exit status 0 when the tool is on the path, without starting it.
bool Have(const char* tool) { return std::system(fmt::format("command -v {} >/dev/null 2>&1", tool).c_str()) == 0; }

/// Runs a shell command; its standard output, or nullopt when it fails.
std::optional<std::string> Capture(const std::string& command) {
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // Reading to the end comes first, because pclose waits for the command and gives its exit
    // status. Output of a failed command is thrown away, while a successful command that prints
    // nothing gives an empty string, not nullopt.
    return ::pclose(p) == 0 ? std::optional(out) : std::nullopt;
}

// A multiset ignores the order in which entries are listed but still notices a line printed twice.
std::multiset<std::string> Lines(const std::string& text) {
    std::multiset<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

/// The peer's listing of a store: one line per entry.
std::multiset<std::string> Listing(const ProgressMaps& m) {
    std::multiset<std::string> lines;
    for (const auto& [k, v] : m.IntValues) lines.insert(fmt::format("int \"{}\" {}", k, v));
    for (const auto& [k, v] : m.FloatValues) lines.insert(fmt::format("float \"{}\" {}", k, v));
    for (const auto& [k, v] : m.StringValues) lines.insert(fmt::format("string \"{}\" \"{}\"", k, v));
    return lines;
}

// Compiles the peer program once for the suite and shares its folder between the tests. An empty
// s_dir means the tools are absent and the tests are skipped; a failed compile leaves s_dir set
// and s_built false, which makes them fail instead.
class MonoPeer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Have("mcs") || !Have("mono")) return;
        s_dir = fs::temp_directory_path() / fmt::format("pourline-mono-{}", ::getpid());
        fs::create_directories(s_dir);
        std::string source = std::string(POURLINE_FIXTURES_DIR) + "/../progression/mono/ProgressPeer.cs";
        // The compiler names the assembly after the output file, and the binary formatter stores
        // that name with a class, so the file name is part of the test. Only standard output is
        // silenced, which leaves compile errors visible.
        s_built = std::system(fmt::format("mcs -nologo -out:'{}/Assembly-CSharp.exe' '{}' >/dev/null", s_dir.string(), source).c_str()) == 0;
    }
    static void TearDownTestSuite() {
        // Without the tools no folder was made and there is nothing to remove.
        if (!s_dir.empty()) fs::remove_all(s_dir);
    }
    void SetUp() override {
        // A skip or a fatal failure in SetUp keeps the test body from running, so the bodies can
        // rely on a built peer.
        if (s_dir.empty()) GTEST_SKIP() << "mono is not installed";
        ASSERT_TRUE(s_built) << "the peer program did not compile";
    }
    // Both the folder and the program path are in single quotes for the shell; args is inserted as
    // it is, so callers quote their own paths.
    static std::string Peer(const std::string& args) { return fmt::format("cd '{0}' && mono '{0}/Assembly-CSharp.exe' {1}", s_dir.string(), args); }

    static inline fs::path s_dir;
    static inline bool s_built = false;
};

TEST_F(MonoPeer, FilesMonoWritesLoadWithTheRightMaps) {
    // One run of the peer writes the files that the loop below reads, so it has to succeed first.
    ASSERT_TRUE(Capture(Peer(fmt::format("write '{}'", s_dir.string()))));
    ProgressMaps populated;
    populated.IntValues = {{"Coins", 1250}, {"KeysCount", 3}, {"EnableBloom", 0}, {"last_completed_level_index", -1}, {"skin_coin_skin_0", 1}};
    populated.StringValues = {{"last_completed_level", "popart_n_007"}, {"also_level", "popart_n_007"}, {"current_skin", ""},
                              {"nothing", ""}, {"grüße_日本", "Ünïcødé ✓ 🍹"}};
    ProgressMaps floats;
    floats.FloatValues = {{"half", 0.5f}, {"neg", -3.25f}};
    for (auto [name, expected] : std::vector<std::pair<const char*, ProgressMaps>>{
             {"populated.gd", populated}, {"cleared.gd", {}}, {"floats.gd", floats}, {"fresh.gd", {}}}) {
        std::string bytes, error;
        ASSERT_TRUE(Files::ReadAll((s_dir / name).string(), bytes, &error)) << error;
        ProgressMaps maps;
        ASSERT_TRUE(ProgressFile::Decode(bytes, maps, &error)) << name << ": " << error;
        EXPECT_EQ(maps, expected) << name;
    }
}

TEST_F(MonoPeer, FilesTheGameWritesLoadInMono) {
    ProgressMaps populated;
    populated.IntValues = {{"Coins", 77}, {"KeysCount", 0}, {"EnableRetroCamera", 0}, {"last_completed_level_index", 56}};
    populated.StringValues = {{"current_skin", "reward_skin_3"}, {"reward_last_day_start_timestamp", "638400000000000000"},
                              {"empty", ""}, {"ключ", "日本語 ✓"}};
    ProgressMaps floats;
    // Both values are exact in a 32-bit float, so their decimal text does not depend on rounding.
    floats.FloatValues = {{"half", 0.5f}, {"neg", -3.25f}};
    ProgressMaps many;
    // Keys run from popart_n_000_completed to popart_n_299_completed, each with its number as the
    // value, so a mixed-up pair would show in the listing.
    for (int i = 0; i < 300; ++i) many.IntValues[fmt::format("popart_n_{:03}_completed", i)] = i;
    for (auto [name, maps] : std::vector<std::pair<const char*, ProgressMaps>>{
             {"game-populated.gd", populated}, {"game-empty.gd", {}}, {"game-floats.gd", floats}, {"game-many.gd", many}}) {
        std::string path = (s_dir / name).string();
        ASSERT_TRUE(Files::WriteAll(path, ProgressFile::Encode(maps)));
        std::optional<std::string> out = Capture(Peer(fmt::format("read '{}'", path)));
        // Tells a failed load from an empty store: game-empty.gd gives an empty listing, which
        // still counts as a result.
        ASSERT_TRUE(out) << name << " did not load in Mono";
        EXPECT_EQ(Lines(*out), Listing(maps)) << name;
    }
}

} // namespace

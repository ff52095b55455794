/*
 * Runs the game binary's validate-levels command on a throwaway assets folder and checks that the
 * number of parallel jobs changes nothing in its report. SetUp builds that folder before each
 * test, Validate shells out and returns the printed text with the timings stripped, and the tests
 * compare such texts whole. Everything a run writes stays under one temporary folder, which
 * TearDown deletes.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {
// Three small levels of the same shape: a tap, a fly off to the side, a bent stroke that wins.
class ParallelValidationTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-parallel-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "assets" / "levels");
        // Everything except levels is linked from the real assets, while levels stays a real
        // folder holding only the files written below. That is why the report can count exactly 3
        // levels.
        for (const fs::directory_entry& entry : fs::directory_iterator(POURLINE_ASSETS_DIR))
            if (entry.path().filename() != "levels")
                fs::create_symlink(entry.path(), _dir / "assets" / entry.path().filename());
        for (const char* name : {"popart_n_001", "popart_n_002", "popart_n_003"}) {
            ASSERT_TRUE(Files::WriteAll((_dir / "assets" / "levels" / (std::string(name) + ".json")).string(),
                                        R"({"objects": [{"name": "Level", "components": [{"type": "LevelObject"}],
              "children": [
                {"name": "Tap", "position": [-90, 190], "layer": "Ignore Raycast", "components": [
                  {"type": "CircleCollider2D", "radius": 6, "isTrigger": true},
                  {"type": "PointEmitter", "emit": true, "particlePerSecond": 250, "particleSpeed": 40}]},
                {"name": "Fly", "position": [60, -60, -1], "components": [
                  {"type": "CircleCollider2D", "radius": 13, "isTrigger": true}, {"type": "ChipmunkCollider"},
                  {"type": "Fly"}]}]}]})"));
            // The stroke starts at (-100, 175), just under the tap at (-90, 190), and ends at (45,
            // -50), about 18 units from the fly's centre at (60, -60) and so outside its radius of
            // 13.
            ASSERT_TRUE(Files::WriteAll((_dir / "assets" / "levels" / (std::string(name) + ".solution.json")).string(),
                                        std::string(R"({"level": ")") + name + R"(", "frames": 400, "strokes": [
              [[-100, 175, 30], [-80, 150, 31], [-60, 120, 32], [-40, 90, 33], [-20, 55, 34], [0, 20, 35],
               [15, -10, 36], [30, -35, 37], [45, -50, 38]]]})"));
        }
    }
    // remove_all deletes the symlinks themselves and does not follow them, so the real assets stay
    // untouched.
    void TearDown() override { fs::remove_all(_dir); }

    // Each call overwrites out.txt, so the text is read back before returning. Options are pasted
    // into the shell command as they are, so a caller must quote the paths it puts in them.
    std::string Validate(const std::string& options) {
        const std::string out = (_dir / "out.txt").string();
        const std::string command = std::string(POURLINE_BINARY) + " validate-levels --assets '" +
                                    (_dir / "assets").string() + "' " + options + " > '" + out + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::string text;
        Files::ReadAll(out, text);
        // Only the time each check took may differ from run to run.
        return std::regex_replace(text, std::regex(R"(  \d+ ms)"), "");
    }

    fs::path _dir;
};

TEST_F(ParallelValidationTest, LevelsCheckedInParallelReportWhatOneAtATimeReportsInTheSameOrder) {
    // The one-job report is checked on its own first, so the final comparison cannot pass on two
    // equally wrong texts.
    const std::string one = Validate("-j 1");
    EXPECT_NE(one.find("3 levels, 0 failed"), std::string::npos) << one;
    EXPECT_LT(one.find("popart_n_001"), one.find("popart_n_002")) << one;
    EXPECT_LT(one.find("popart_n_002"), one.find("popart_n_003")) << one;
    EXPECT_EQ(Validate("-j 3"), one);
}

TEST_F(ParallelValidationTest, DifficultyIsTheSameSampleOnEveryRunReadsAsJsonAndSavesTheWinningAttempts) {
    // Each run saves into its own folder, so the second cannot overwrite the attempts the first
    // report points to.
    const std::string wins3 = (_dir / "wins3").string(), wins1 = (_dir / "wins1").string();
    const std::string first = Validate("--difficulty --json -j 3 --wins '" + wins3 + "' popart_n_001 popart_n_002");
    // With exceptions off, a bad parse gives a discarded value, which fails is_array and prints
    // the text. Standard error lands in the same text, so a stray message there fails here too.
    const nlohmann::json report = nlohmann::json::parse(first, nullptr, false);
    ASSERT_TRUE(report.is_array()) << first;
    ASSERT_EQ(report.size(), 2u) << first;
    int saved = 0;
    for (const nlohmann::json& level : report) {
        // The defaults lie outside the accepted range (-1 here, 2 below), so a missing openness
        // fails instead of passing unnoticed.
        EXPECT_GE(level.value("openness", -1.0), 0.0) << level.dump();
        EXPECT_LE(level.value("openness", 2.0), 1.0) << level.dump();
        EXPECT_GT(level.value("attempts", 0), 0) << level.dump();
        EXPECT_EQ(level["fairness"].value("of", 0), 6) << level.dump();
        ASSERT_EQ(level["winning"].size(), (size_t)level.value("wins", -1)) << level.dump();
        for (const nlohmann::json& path : level["winning"]) {
            std::string text;
            ASSERT_TRUE(Files::ReadAll(path.get<std::string>(), text)) << path;
            const nlohmann::json attempt = nlohmann::json::parse(text, nullptr, false);
            EXPECT_EQ(attempt.value("level", std::string()), level["level"]) << path;
            EXPECT_FALSE(attempt["strokes"].empty()) << path;
            ++saved;
        }
    }
    // The count runs over both levels, so one of them may have no winning attempt.
    EXPECT_GT(saved, 0) << "the bent stroke's neighbours win these levels";
    EXPECT_EQ(report[0]["level"], "popart_n_001");
    std::string alone = Validate("--difficulty --json -j 1 --wins '" + wins1 + "' popart_n_001 popart_n_002");
    // The saved paths are the one expected difference between the reports, so they are renamed
    // before comparing. The replacement does not contain wins1, so searching again from the same
    // place moves on and the loop ends.
    for (size_t at = alone.find(wins1); at != std::string::npos; at = alone.find(wins1, at)) alone.replace(at, wins1.size(), wins3);
    EXPECT_EQ(alone, first);
}
} // namespace

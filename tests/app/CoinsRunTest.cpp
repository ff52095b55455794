#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>
#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {

// The game's own assets but for the fourth level: the same level with a second coin on the recorded
// stroke's way, so that the recorded solution collects two coins.
class CoinsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-coins-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir / "assets" / "levels");
        for (const fs::directory_entry& entry : fs::directory_iterator(POURLINE_ASSETS_DIR))
            if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), _dir / "assets" / entry.path().filename());
        fs::copy_file(fs::path(POURLINE_FIXTURES_DIR) / "levels" / "popart_n_004_two_coins.json", _dir / "assets" / "levels" / "popart_n_004.json");
        fs::copy_file(fs::path(POURLINE_ASSETS_DIR) / "levels" / "popart_n_004.solution.json",
                      _dir / "assets" / "levels" / "popart_n_004.solution.json");
    }
    void TearDown() override { fs::remove_all(_dir); }

    /// Replays the solution in a fresh data folder with that remote configuration; the progress file's dump.
    nlohmann::json ReplayAndDump(const std::string& gameSettings, std::string& output) {
        const fs::path data = _dir / "data";
        fs::remove_all(data);
        fs::create_directories(data);
        EXPECT_TRUE(Files::WriteAll((data / "remote_config.json").string(), "{\"game_settings\": " + gameSettings + "}"));
        const std::string assets = (_dir / "assets").string(), log = (_dir / "output.txt").string();
        std::string command = std::string(POURLINE_BINARY) + " --headless --assets '" + assets + "' --level popart_n_004 --replay '" +
                              assets + "/levels/popart_n_004.solution.json' --data-dir '" + data.string() + "' > '" + log + "' 2>&1 && " +
                              POURLINE_BINARY + " progress dump '" + (data / "game.gd").string() + "' > '" + log + ".json'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        Files::ReadAll(log, output);
        std::string dump;
        Files::ReadAll(log + ".json", dump);
        return nlohmann::json::parse(dump, nullptr, false);
    }

    fs::path _dir;
};

TEST_F(CoinsRunTest, AReplayThatCollectsTwoCoinsBanksThem) {
    struct Case {
        const char* settings;
        int coins;
    } cases[] = {
        {"{}", 2 * 10},                                            // ten coins a coin item
        {R"({"coin_item_coins": 3})", 2 * 3},                      // the remote value
        {R"({"coin_level_after": 0})", 2 * 10 + 50},               // a coins level pays on top
        {R"({"coin_item_coins": -5, "coins_level_coins": -1})", 0},  // nothing, never a debt
    };
    for (const Case& c : cases) {
        std::string output;
        const nlohmann::json dump = ReplayAndDump(c.settings, output);
        EXPECT_NE(output.find("items 2/2"), std::string::npos) << output;
        ASSERT_TRUE(dump.is_object()) << output;
        EXPECT_EQ(dump["IntValues"].value("Coins", 0), c.coins) << c.settings << "\n" << dump.dump(1);
    }
}

} // namespace

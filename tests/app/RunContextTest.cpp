// One process, many runs: what a run leaves behind must not reach the next, and what only looks
// different (effects, interface, rewards, colours) must not move where the liquid goes.

#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include "../level/LevelTestFolder.h"
#include "app/LevelRun.h"
#include "level/LevelSolution.h"
#include "platform/runtime/Random.h"
#include "platform/system/Assets.h"
#include "platform/system/Files.h"
#include "platform/system/Settings.h"

namespace fs = std::filesystem;

namespace {
class RunContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    }
    void TearDown() override { Assets::SetRoot(_root); }

    /// The replay of a level's recorded solution as `--headless --level NAME --replay FILE` plays it,
    /// from an empty data folder.
    LevelRun::Result Replay(const std::string& level, const LevelSolution& solution,
                            std::function<void()> everyFrame = nullptr) {
        fs::remove_all(_folder.dir());
        fs::create_directories(_folder.dir());
        LevelRun::Options options;
        options.level = level;
        options.solution = &solution;
        options.frames = solution.frames;
        options.everyFrame = std::move(everyFrame);
        return LevelRun::Run(options);
    }

    static LevelSolution Solution(const std::string& level) {
        LevelSolution s;
        std::string error;
        EXPECT_TRUE(LevelSolution::Load(LevelSolution::PathFor(level), s, error)) << error;
        return s;
    }

    LevelTestFolder _folder;
    const std::string _root = Assets::Root();
};
} // namespace

TEST_F(RunContextTest, TwoRunsInARowGiveWhatAFreshProcessGives) {
    // Another level first, played to its end screen, so the runs below start after a full one.
    const LevelSolution other = Solution("popart_n_002");
    ASSERT_TRUE(Replay("popart_n_002", other).completed);
    const LevelSolution solution = Solution("popart_n_005");
    const LevelRun::Result a = Replay("popart_n_005", solution);
    const LevelRun::Result b = Replay("popart_n_005", solution);
    ASSERT_TRUE(a.completed) << a.error;

    const fs::path data = _folder.dir() / "child";
    fs::create_directories(data);
    const std::string out = (_folder.dir() / "child.txt").string();
    const std::string command = std::string(POURLINE_BINARY) + " --headless --level popart_n_005 --replay '" +
                                LevelSolution::PathFor("popart_n_005") + "' --data-dir '" + data.string() + "' > '" + out + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::string printed;
    ASSERT_TRUE(Files::ReadAll(out, printed));
    char hash[17] = {};
    std::snprintf(hash, sizeof hash, "%016llx", (unsigned long long)a.stateHash);
    EXPECT_NE(printed.find(std::string("hash ") + hash), std::string::npos) << "fresh process: " << printed;
    EXPECT_NE(printed.find("solved at frame " + std::to_string(a.solvedFrame) + ","), std::string::npos) << printed;
    EXPECT_EQ(a.stateHash, b.stateHash);
    EXPECT_EQ(a.solvedFrame, b.solvedFrame);
    EXPECT_EQ(a.particles, b.particles);
}

TEST_F(RunContextTest, RetunedEffectsAndExtraCosmeticDrawsLeaveEveryReplayAlone) {
    // A designer's copy of the assets with the flies' burst retuned (24 particles to 25).
    const fs::path assets = _folder.dir().parent_path() / ("pourline-retuned-assets-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::copy(_root, assets, fs::copy_options::recursive);
    std::string scene;
    ASSERT_TRUE(Files::ReadAll((assets / "scenes/MasterScene.json").string(), scene));
    for (size_t at; (at = scene.find("\"burstCount\": 24")) != std::string::npos;) scene.replace(at, 16, "\"burstCount\": 25");
    std::ofstream((assets / "scenes/MasterScene.json").string()) << scene;
    // What an interface animation, a reward or a colour pick would draw on top, every frame.
    auto draws = [] {
        for (RandomStream s : {RandomStream::Effects, RandomStream::Colours, RandomStream::Interface, RandomStream::Rewards})
            Random::Stream(s).NextUInt();
    };

    int levels = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(_root) / "levels")) {
        const std::string file = entry.path().filename().string();
        const size_t suffix = file.find(".solution.json");
        if (suffix == std::string::npos) continue;
        const std::string level = file.substr(0, suffix);
        SCOPED_TRACE(level);
        const LevelSolution solution = Solution(level);
        Assets::SetRoot(_root);
        const LevelRun::Result plain = Replay(level, solution);
        Assets::SetRoot(assets.string());
        const LevelRun::Result disturbed = Replay(level, solution, draws);
        ASSERT_TRUE(plain.loaded && disturbed.loaded) << plain.error << disturbed.error;
        EXPECT_EQ(plain.stateHash, disturbed.stateHash);
        EXPECT_EQ(plain.solvedFrame, disturbed.solvedFrame);
        ++levels;
    }
    Assets::SetRoot(_root);
    fs::remove_all(assets);
    EXPECT_GE(levels, 12);
}

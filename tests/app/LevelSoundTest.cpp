// A level played through the whole game, heard through the sound layer: what starts, in what order, and
// what a player would hear through SDL's disk driver.
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>
#include "app/LevelRun.h"
#include "level/LevelSolution.h"
#include "platform/audio/Audio.h"
#include "platform/system/Assets.h"
#include "platform/system/DataFolder.h"
#include "platform/system/Files.h"
#include "platform/system/Settings.h"
#include "progression/UserProgress.h"

namespace fs = std::filesystem;

namespace {
class LevelSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-level-sound-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        ASSERT_TRUE(DataFolder::SetPath(_dir.string()));
        UserProgress::ResetInstance();
        std::string error;
        ASSERT_TRUE(Settings::Load(Assets::Path("settings.json"), &error)) << error;
    }
    void TearDown() override {
        UserProgress::ResetInstance();
        fs::remove_all(_dir);
    }

    /// Replays the level's recorded solution until it is solved.
    static LevelRun::Result Replay(const std::string& level) {
        LevelSolution solution;
        std::string error;
        if (!LevelSolution::Load(LevelSolution::PathFor(level), solution, error)) {
            LevelRun::Result failed;
            failed.error = error;
            return failed;
        }
        LevelRun::Options options;
        options.level = level;
        options.solution = &solution;
        options.frames = solution.frames;
        return LevelRun::Run(options);
    }

    static std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const AudioRecord& r : Audio::Recorder().plays()) names.push_back(r.clip);
        return names;
    }

    fs::path _dir;
};
} // namespace

// The shipped levels replayed with their recorded solutions: each item sounds, strokes tick as they
// turn solid, and the fanfare comes last.
TEST_F(LevelSoundTest, ShippedLevelReplaysSoundTheirItems) {
    struct Case {
        const char* level;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"popart_n_002", {"pour", "tick", "pop", "pop", "fanfare"}},
        {"popart_n_004", {"pour", "tick", "chime", "pop", "fanfare"}},  // the coin waits where the stroke turns
        {"popart_n_005", {"pour", "tick", "key", "pop", "fanfare"}},
        {"popart_n_006", {"pour", "tick", "crystal", "pop", "fanfare"}},  // the cup overflows onto the fly
        {"popart_n_007", {"pour", "tick", "whoosh", "pop", "whoosh", "fanfare"}},
        {"popart_n_009", {"pour", "tick", "chime", "pop", "fanfare"}},  // the hidden coin
    };
    for (const Case& c : cases) {
        const LevelRun::Result r = Replay(c.level);
        ASSERT_TRUE(r.completed) << c.level << ": " << r.error;
        EXPECT_EQ(Played(), c.expected) << c.level;
    }
}

TEST_F(LevelSoundTest, IsSilentWithSoundSwitchedOff) {
    UserProgress::Instance().SetEnableSound(false);
    UserProgress::Instance().SaveToDisk();
    UserProgress::ResetInstance();
    const LevelRun::Result r = Replay("popart_n_004");
    ASSERT_TRUE(r.completed) << r.error;
    EXPECT_TRUE(Played().empty());
}

// What a player would hear: the stream reaches SDL's disk driver whole, neither silent nor clipped.
TEST_F(LevelSoundTest, DiskDriverHearsItNeitherSilentNorClipped) {
    const std::string file = (_dir / "heard.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "2", 1);  // milliseconds per buffer: plays out faster than real time
    const LevelRun::Result r = Replay("popart_n_004");  // the engine's shutdown plays out what is queued
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    ASSERT_TRUE(r.completed) << r.error;

    std::string bytes;
    ASSERT_TRUE(Files::ReadAll(file, bytes));
    const auto* pcm = reinterpret_cast<const int16_t*>(bytes.data());
    const size_t frames = bytes.size() / 4;  // 16-bit stereo
    int peak = 0;
    size_t sounding = 0;
    double sum = 0;
    for (size_t i = 0; i < frames; ++i) {
        int left = pcm[2 * i], right = pcm[2 * i + 1];
        ASSERT_EQ(left, right) << "the mix is mono";
        peak = std::max(peak, std::abs(left));
        if (std::abs(left) > 30) {  // the driver pads with silence whenever it runs ahead of the game
            ++sounding;
            sum += (double)left * left;
        }
    }
    const double seconds = (double)sounding / 48000;
    EXPECT_LT(peak, 32767 * 0.95) << "clipped";
    EXPECT_GT(peak, 32767 * 0.2) << "far too quiet";
    EXPECT_GT(seconds, 0.9 * r.solvedFrame / 60.0 - 0.5) << "the pour sounds from the tap's start to the end";
    EXPECT_GT(std::sqrt(sum / (double)std::max<size_t>(sounding, 1)), 32767 * 0.02);
}

/*
 * Checks what a LocalKit answers about adverts, start-up, configuration, texts, keys and level
 * counts, using JSON files that the tests write to a temporary folder. Time stands still until a
 * test advances it by hand, and rewarded answers need a Tick as well. The log is the second source
 * of evidence: the fixture's listener gathers lines in _log, and tests search it for what must or
 * must not have been said.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include "platform/engine/EngineContext.h"
#include "platform/kit/KitSettings.h"
#include "platform/kit/LocalKit.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/system/Files.h"

namespace fs = std::filesystem;

namespace {

class LocalKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / ("pourline-kit-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        EngineContext::Reset();
        Log::SetQuiet(true);
        Log::SetListener([this](LogLevel, const std::string& line) { _log += line + "\n"; });
    }
    // The listener captures this, so it is removed before the fixture dies; a line logged later
    // would write to a destroyed _log.
    void TearDown() override {
        Log::SetListener(nullptr);
        Log::SetQuiet(false);
        Log::SetDebug(false);
        EngineContext::Reset();
        fs::remove_all(_dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::string path = (_dir / name).string();
        EXPECT_TRUE(Files::WriteAll(path, text));
        return path;
    }
    // Writes the remote and text files anew on each call but only names override.json, which is
    // absent unless a test writes it.
    LocalKit::Paths Paths() {
        return {Write("remote.json", R"({"game_settings": {"coin_level_after": 4, "gift_levels": "a"}})"), (_dir / "override.json").string(),
                Write("en.json", R"({"loc_rewardt": "Reward", "loc_day": "Day<br>{0}", "loc_pair": "{1} and {0}, {0}"})"), ""};
    }
    static void Frame() { Time::Advance(1.0f / 60.0f, Time::realtimeSinceStartup + 1.0f / 60.0f); }

    fs::path _dir;
    std::string _log;
};

TEST_F(LocalKitTest, RewardedAnswerArrivesOnALaterFrameWithTheConfiguredFlag) {
    KitSettings settings;
    LocalKit kit(Paths(), settings);
    kit.Start({});
    std::optional<bool> granted, declined;
    kit.ShowRewarded("ad_rewarded_skip", [&](bool r) { granted = r; });
    kit.Tick();
    EXPECT_FALSE(granted) << "answered in the frame that asked";
    Frame();
    kit.Tick();
    EXPECT_EQ(granted, true);

    kit.SetRewardedGranted(false);
    kit.ShowRewarded("ad_rewarded_coins_x5", [&](bool r) { declined = r; });
    Frame();
    kit.Tick();
    EXPECT_EQ(declined, false);
    // Clearing the first result makes a repeat visible: had the kit kept the callback, this Tick
    // would set it again.
    granted.reset();
    Frame();
    kit.Tick();
    EXPECT_FALSE(granted) << "each answer is delivered once";
}

TEST_F(LocalKitTest, AllowsTheGamesRatingPromptOnceARunAndNeverWhenSwitchedOff) {
    KitSettings on;
    LocalKit kit(Paths(), on);
    EXPECT_TRUE(kit.CustomRatingPromptRequest());
    EXPECT_FALSE(kit.CustomRatingPromptRequest()) << "the later level ends show their advert";
    KitSettings off;
    off.customRatingPrompt = false;
    EXPECT_FALSE(LocalKit(Paths(), off).CustomRatingPromptRequest());
}

TEST_F(LocalKitTest, InitialisesOverAboutASecondOfGameTime) {
    LocalKit kit(Paths(), KitSettings{});
    EXPECT_EQ(kit.InitializationProgress(), 0.0f);
    kit.Start({});
    float last = kit.InitializationProgress();
    int frames = 0;
    // No Tick is called, so progress follows the clock alone. At 1/60 s a frame, one second is 60
    // frames; the margin of 2 allows for float rounding, and the cap of 600 ends the loop if
    // initialisation never finishes.
    while (!kit.IsInitialized() && frames < 600) {
        Frame();
        EXPECT_GE(kit.InitializationProgress(), last);
        last = kit.InitializationProgress();
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 2);
    EXPECT_EQ(kit.InitializationProgress(), 1.0f);
}

TEST_F(LocalKitTest, ConfigurationMergesTheDataFolderDocumentAndTextsFallBackToKeys) {
    LocalKit::Paths paths = Paths();
    // The merge goes key by key inside game_settings: coin_level_after turns from 4 to 9 while
    // gift_levels keeps its remote value, which replacing the whole object would lose.
    Write("override.json", R"({"game_settings": {"coin_level_after": 9}})");
    LocalKit kit(paths, KitSettings{});
    EXPECT_TRUE(kit.GameSettings().empty());
    kit.Start({});
    EXPECT_EQ(kit.GameSettings().value("coin_level_after", 0), 9);
    EXPECT_EQ(kit.GameSettings().value("gift_levels", ""), "a");
    EXPECT_EQ(kit.LocalizedText("loc_rewardt"), "Reward");
    EXPECT_EQ(kit.LocalizedText("loc_day", {"3"}), "Day<br>3");
    // Placeholders are filled by index, not by order of appearance, and may repeat: x is {0} and y
    // is {1}.
    EXPECT_EQ(kit.LocalizedText("loc_pair", {"x", "y"}), "y and x, x");
    EXPECT_EQ(kit.LocalizedText("loc_unknown"), "loc_unknown");
    EXPECT_FALSE(kit.CrossPromotionAvailable());
}

TEST_F(LocalKitTest, KeysComeFromSettingsOrTheEnvironmentAndAreNeverLogged) {
    std::string path = Write("kit.json", R"({"app_key": "abcdefg", "attribution_api_key": "K1", "rewarded_granted": false, "custom_rating_prompt": "yes"})");
    KitSettings s = KitSettings::Load(path);
    EXPECT_EQ(s.appKey, "abcdefg");
    EXPECT_FALSE(s.rewardedGranted);
    EXPECT_TRUE(s.customRatingPrompt) << "a wrong-typed member keeps its default";
    ::setenv("POURLINE_ATTRIBUTION_KEY", "ENVKEY", 1);
    // With the variable set, the environment's value replaces K1 from the file. It is unset right
    // after, since it belongs to the process and would reach later tests.
    s = KitSettings::Load(path);
    ::unsetenv("POURLINE_ATTRIBUTION_KEY");
    EXPECT_EQ(s.attributionApiKey, "ENVKEY");
    LocalKit kit(Paths(), s);
    kit.Start({s.appKey, s.attributionApiKey});
    EXPECT_EQ(_log.find("abcdefg"), std::string::npos) << _log;
    EXPECT_EQ(_log.find("ENVKEY"), std::string::npos) << _log;
}

// Headless, nothing shows: whether the pacing let an interstitial through is in the kit's log.
bool Paced(LocalKit& kit, std::string& log) {
    log.clear();
    kit.ShowInterstitial("ad_interstitial_default");
    return log.find("(not shown)") != std::string::npos && log.find("held back") == std::string::npos;
}

TEST_F(LocalKitTest, TheInstallsFirstLevelsAreCountedAcrossRunsAndTheRestPacedOnTheWallClock) {
    Log::SetDebug(true);
    LocalKit::Paths paths = Paths();
    paths.state = (_dir / "kit_state.json").string();
    KitSettings settings;  // 60 s, three free levels
    {
        // This scope is the first run. Its two completed levels are kept in the state file, so the
        // second kit goes on from 2 and level 3 uses up the free levels.
        LocalKit first(paths, settings);
        for (int level = 1; level <= 2; ++level) {
            first.LevelStarted(level);
            first.LevelCompleted(level, 0);
            EXPECT_FALSE(Paced(first, _log)) << "level " << level;
        }
    }
    LocalKit second(paths, settings);
    second.LevelStarted(3);
    second.LevelCompleted(3, 0);
    EXPECT_TRUE(Paced(second, _log)) << "the third level of the install, in its second run";
    second.LevelStarted(4);
    second.LevelCompleted(4, 0);
    EXPECT_FALSE(Paced(second, _log)) << "no time has passed";
    // The second argument sets the wall clock to 61 s, past the 60 s interval, while game time
    // gains one second. The rewarded advert at 61 s restarts the wait: 39 s have gone at 100 s,
    // 139 s at 200 s.
    Time::Advance(1, 61);
    EXPECT_TRUE(Paced(second, _log));
    second.ShowRewarded("ad_rewarded_coins_x5", nullptr);
    Time::Advance(1, 100);
    EXPECT_FALSE(Paced(second, _log)) << "39 s after the rewarded advert";
    Time::Advance(1, 200);
    EXPECT_TRUE(Paced(second, _log));

    Write("kit_state.json", "[1, 2]");
    _log.clear();
    // The array parses as JSON but holds no count, so one completed level is again short of three.
    LocalKit damaged(paths, settings);
    EXPECT_NE(_log.find("kit_state.json: no \"levels_completed\""), std::string::npos) << _log;
    damaged.LevelCompleted(1, 0);
    EXPECT_FALSE(Paced(damaged, _log)) << "a damaged count starts again from 0";
}

} // namespace

/*
 * Checks the game's configuration: its defaults, merging remote JSON over them, the lists held as
 * comma-separated text and the texts its localisation keys point to. The last test starts OrvexApp
 * with the shipped settings and follows a rewarded advert through to its answer. Tests in which
 * log lines matter hold a QuietLog, which collects them until the end of the test.
 */
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include "platform/kit/KitSettings.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/system/Files.h"
#include "publisher/OrvexApp.h"
#include "publisher/OrvexGameConfig.h"

namespace {

// Restores the log in its destructor, so this also happens when an ASSERT leaves the test early.
// The listener captures `this`, so the object must not be copied or moved.
struct QuietLog {
    std::vector<std::string> lines;
    QuietLog() {
        Log::SetQuiet(true);
        Log::SetListener([this](LogLevel, const std::string& l) { lines.push_back(l); });
    }
    ~QuietLog() {
        Log::SetListener(nullptr);
        Log::SetQuiet(false);
    }
};

TEST(OrvexGameConfig, DefaultsDriveTheRewardMaths) {
    OrvexGameConfig c;
    // What the third gift pays: 500 + 2 * 50.
    EXPECT_EQ(c.gift_coins_count + 2 * c.gift_coins_add_each_time, 600);
    EXPECT_EQ(c.chest_coins_min, 10);
    EXPECT_EQ(c.chest_coins_max, 50);
    // The spelling matters: the value is looked up as a key in en.json and must match it letter
    // for letter.
    EXPECT_EQ(c.loc_reward, "loc_rewardt");
    EXPECT_EQ(c.SkipLevels(), (std::vector<std::string>{"level", "level2"}));
    EXPECT_EQ(c.RewardedSkinCounts(), (std::vector<int>{1, 3, 5, 1, 2, 6, 2, 4, 3}));
}

TEST(OrvexGameConfig, MergeKeepsDefaultsForMissingAndWrongTypedMembers) {
    QuietLog log;
    OrvexGameConfig c;
    // Each of the four bad members breaks in its own way: text for a number, a fraction for an
    // integer, a number too big for 32 bits and a number for text. 4294967296 is 2^32 and would
    // become 0 if it were cut to 32 bits, silently changing the default of 1.
    c.Merge(nlohmann::json::parse(R"({
        "coins_skin_price": 250, "no_thanks_delay_chestroom": 2.5, "quest_levels": "popart_n_004,popart_n_010",
        "chest_coins_max": "lots", "gift_coins_count": 12.5, "use_daily_skins": 4294967296, "loc_ok": 3,
        "not_a_field": true})"));
    EXPECT_EQ(c.coins_skin_price, 250);
    EXPECT_FLOAT_EQ(c.no_thanks_delay_chestroom, 2.5f);
    EXPECT_EQ(c.QuestLevels(), (std::vector<std::string>{"popart_n_004", "popart_n_010"}));
    EXPECT_EQ(c.chest_coins_max, 50);
    // 12.5 is refused outright, not shortened to 12.
    EXPECT_EQ(c.gift_coins_count, 500);
    EXPECT_EQ(c.use_daily_skins, 1);
    EXPECT_EQ(c.loc_ok, "loc_ok");
    // Absent from the JSON, so the default stays and nothing is logged.
    EXPECT_EQ(c.rewarded_skin_price, 1000);
    // One line per refused member; the unknown "not_a_field" is passed over without one.
    EXPECT_EQ(log.lines.size(), 4u);
    for (const char* field : {"chest_coins_max", "gift_coins_count", "use_daily_skins", "loc_ok"}) {
        bool named = false;
        for (const std::string& l : log.lines) named |= l.find(field) != std::string::npos;
        EXPECT_TRUE(named) << field;
    }
}

TEST(OrvexGameConfig, BadRewardedSkinCountsNeverGiveAnEmptyList) {
    QuietLog log;
    const std::vector<int> defaults = {1, 3, 5, 1, 2, 6, 2, 4, 3};
    struct Case {
        const char* text;
        std::vector<int> expected;
    };
    // Entries that are not whole numbers are dropped one by one, and the defaults step in only
    // when none is left. "2,,x,3" gives 2 and 3. In " 2,3" the leading space spoils the first
    // entry, and 99999999999 does not fit an int, so only the 1 after it remains.
    for (const Case& c : std::vector<Case>{{"2,4", {2, 4}}, {"", defaults}, {",", defaults}, {"x,y", defaults},
                                           {"2,,x,3", {2, 3}}, {" 2,3", {3}}, {"7", {7}}, {"99999999999,1", {1}}}) {
        OrvexGameConfig config;
        config.rewarded_skin_counts = c.text;
        EXPECT_EQ(config.RewardedSkinCounts(), c.expected) << '"' << c.text << '"';
    }
    // Split itself keeps empty parts; leaving them out is up to RewardedSkinCounts.
    EXPECT_EQ(OrvexGameConfig::Split("a,,b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST(OrvexGameConfig, EveryLocalisationKeyHasAnEnglishText) {
    std::string text;
    ASSERT_TRUE(Files::ReadAll(std::string(POURLINE_ASSETS_DIR) + "/localisation/en.json", text));
    nlohmann::json en = nlohmann::json::parse(text);
    OrvexGameConfig c;
    // The keys are listed by hand, so a new loc_ member is checked only once it is added here.
    for (const std::string* key : {&c.loc_customize, &c.loc_settings, &c.loc_consent, &c.loc_vibration, &c.loc_level,
                                   &c.loc_unlock_random, &c.loc_open_chest_to_unlock, &c.loc_win_a_skin, &c.loc_free,
                                   &c.loc_new_skin_unlocked, &c.loc_ok, &c.loc_like_the_game, &c.loc_rate_us, &c.loc_now_open,
                                   &c.loc_chestroom, &c.loc_you_win, &c.loc_choose_a_chest, &c.loc_best, &c.loc_reward,
                                   &c.loc_get_plus_3, &c.loc_no_thanks, &c.loc_coins_collected, &c.loc_claimx5,
                                   &c.loc_tap_to_next_level, &c.loc_bonus_level, &c.loc_skip, &c.loc_win_new_skin, &c.loc_next,
                                   &c.loc_open, &c.loc_gift_ready, &c.loc_collect, &c.loc_quest_level, &c.loc_play_daily,
                                   &c.loc_daily_skins, &c.loc_day, &c.loc_levels, &c.loc_unlock_new_skin,
                                   &c.loc_not_enough_coins, &c.loc_every_skin_yours, &c.loc_unlock_random_to_get,
                                   &c.loc_watch_adverts_to_get, &c.loc_next_daily_skin,
                                   &c.loc_consent_text, &c.loc_give_consent, &c.loc_withdraw_consent,
                                   &c.loc_consent_given, &c.loc_consent_withdrawn, &c.loc_consent_not_chosen}) {
        ASSERT_TRUE(en.contains(*key)) << *key;
        std::string english = en[*key].get<std::string>();
        // A text equal to its own key would show the player the raw key.
        EXPECT_FALSE(english.empty() || english == *key) << *key;
    }
    // These two texts need the placeholder, or the value would have no place to appear.
    EXPECT_NE(en["loc_level"].get<std::string>().find("{0}"), std::string::npos);
    EXPECT_NE(en["loc_day"].get<std::string>().find("{0}"), std::string::npos);
}

TEST(OrvexApp, StartsTheLocalKitFromTheShippedSettings) {
    QuietLog log;
    // Clears whatever an earlier test in this process may have started, so that init begins anew.
    OrvexApp::Shutdown();
    OrvexApp::SetRewardedGranted(false);
    OrvexApp::init();
    EXPECT_EQ(OrvexApp::Kit().LocalizedText(OrvexApp::GameConfig().loc_reward), "Reward");
    EXPECT_EQ(OrvexApp::GameConfig().chest_coins_max, 50);
    // Starts without a value, so a callback that never ran is not mistaken for the answer false.
    std::optional<bool> answer;
    OrvexApp::Kit().ShowRewarded(OrvexApp::AD_REWARDED_OPEN_GIFT, [&](bool r) { answer = r; });
    // Advances one frame and ticks before looking, as the answer need not arrive within
    // ShowRewarded.
    Time::Advance(1.0f / 60.0f, 0);
    OrvexApp::Tick();
    EXPECT_EQ(answer, false);
    KitSettings keys = KitSettings::Load(std::string(POURLINE_ASSETS_DIR) + "/kit_settings.json");
    // An empty key would be found in every line, which would make the search below meaningless.
    ASSERT_FALSE(keys.appKey.empty());
    ASSERT_FALSE(keys.attributionApiKey.empty());
    // The log was recorded from before init, so this covers startup as well as the advert: neither
    // key may appear in it.
    for (const std::string& l : log.lines) {
        EXPECT_EQ(l.find(keys.appKey), std::string::npos) << l;
        EXPECT_EQ(l.find(keys.attributionApiKey), std::string::npos) << l;
    }
    OrvexApp::Shutdown();
}

} // namespace

/*
 * Checks the daily skin countdown and the reminders stored for it. The clock works on ticks passed
 * in by the caller, so the tests need no waiting. Reminders work in Unix seconds and live in a
 * JSON file, and several DailyReminders objects on one path share that file as their state.
 * Scheduling writes a pair of reminders, one and two days ahead, and TakeDue consumes what has
 * come due.
 */
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "platform/runtime/Log.h"
#include "platform/system/Files.h"
#include "progression/DailyReminders.h"
#include "progression/DailySkinClock.h"

namespace {

constexpr int64_t kSecond = DailySkinClock::kTicksPerSecond;

TEST(DailySkinClock, CountdownTexts) {
    const std::pair<int, const char*> cases[] = {
        {3725, "01:02:05"}, {86399, "23:59:59"}, {86400, "24:00:00"}, {0, "00:00:00"}, {59, "00:00:59"},
        {360000, "100:00:00"},
    };
    for (auto [seconds, text] : cases) EXPECT_EQ(DailySkinClock::Format(seconds), text);
}

TEST(DailySkinClock, NextSkinIsDueADayAfterCollectingNotAtMidnight) {
    // 2026-03-10 10:00:00 local (UTC+1).
    int64_t collected = DailySkinClock::TicksFromUnix(1773133200, 3600);
    int64_t midnight = collected + 14 * 3600 * kSecond;
    int64_t nextDay0959 = collected + (24 * 3600 - 60) * kSecond;
    int64_t nextDay1000 = collected + 24 * 3600 * kSecond;
    // The countdown drops part seconds: half a second after collecting, 86399.5 s remain and
    // 23:59:59 is shown. The skin is due at exactly 24 hours, not one second later.
    EXPECT_EQ(DailySkinClock::SecondsLeft(collected, collected), 86400);
    EXPECT_EQ(DailySkinClock::Format(DailySkinClock::SecondsLeft(collected + kSecond / 2, collected)), "23:59:59");
    EXPECT_FALSE(DailySkinClock::IsDue(midnight, collected));
    EXPECT_EQ(DailySkinClock::SecondsLeft(nextDay0959, collected), 60);
    EXPECT_TRUE(DailySkinClock::IsDue(nextDay1000, collected));
    // A clock set back one hour lengthens the wait, 86400 + 3600 = 90000; the result is not capped
    // at a day.
    EXPECT_EQ(DailySkinClock::SecondsLeft(collected - 3600 * kSecond, collected), 90000) << "clock set back";
}

// Text after the digits, a leading space or a value too large for 64 bits makes the whole stamp
// count as 0, which reads as collected long ago.
TEST(DailySkinClock, StoredTimestampsParseOrCountAsZero) {
    EXPECT_EQ(DailySkinClock::ParseTimestamp("639087000000000000"), 639087000000000000);
    for (const char* bad : {"", "12ab", " 5", "99999999999999999999"}) EXPECT_EQ(DailySkinClock::ParseTimestamp(bad), 0) << bad;
    EXPECT_TRUE(DailySkinClock::IsDue(DailySkinClock::NowTicks(), 0)) << "no stamp: the first skin is due at once";
    // The Unix epoch is 621355968000000000 ticks after 0001-01-01.
    EXPECT_EQ(DailySkinClock::TicksFromUnix(0, 0), 621355968000000000);
}

class DailyRemindersTest : public ::testing::Test {
protected:
    // The process id keeps test runs that happen at the same time out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("reminders-" + std::to_string(::getpid()));
    std::string path;
    void SetUp() override {
        std::filesystem::create_directories(dir);
        path = (dir / "reminders.json").string();
        std::filesystem::remove(path);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(DailyRemindersTest, ScheduleReplacesAndADueReminderShowsOnce) {
    DailyReminders reminders(path);
    reminders.Schedule(1000);
    reminders.Schedule(5000);  // renewing cancels the first pair
    auto pending = reminders.Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].due, 5000 + 86400);
    EXPECT_EQ(pending[1].due, 5000 + 2 * 86400);
    EXPECT_EQ(pending[0].title, "New skin is available!");
    EXPECT_EQ(pending[0].text, "Collect now!");

    EXPECT_FALSE(DailyReminders(path).TakeDue(5000 + 86399));
    auto first = DailyReminders(path).TakeDue(5000 + 86400);  // a later start reads the same file
    ASSERT_TRUE(first);
    EXPECT_EQ(first->title, "New skin is available!");
    // The older object sees that another one took the reminder, so the state must come from the
    // file and not from a copy held since Schedule.
    EXPECT_FALSE(reminders.TakeDue(5000 + 86401)) << "shown once";
    EXPECT_EQ(reminders.Pending().size(), 1u);
}

// On day three both reminders, due at 86400 and 172800, have passed. One call returns a single
// banner and clears both.
TEST_F(DailyRemindersTest, AwayForTwoDaysGivesOneBanner) {
    DailyReminders reminders(path);
    reminders.Schedule(0);
    EXPECT_TRUE(reminders.TakeDue(3 * 86400));
    EXPECT_TRUE(reminders.Pending().empty());
    EXPECT_FALSE(reminders.TakeDue(3 * 86400));
    reminders.Schedule(0);
    reminders.Cancel();
    EXPECT_TRUE(reminders.Pending().empty());
}

TEST_F(DailyRemindersTest, ADamagedFileHoldsNoRemindersAndIsNamedInTheLog) {
    std::vector<std::string> lines;
    Log::SetQuiet(true);
    Log::SetListener([&](LogLevel, const std::string& l) { lines.push_back(l); });
    // The closing brace is missing here, so the whole file is refused. The second text is valid
    // JSON, and there only the entry with a bad due is dropped.
    ASSERT_TRUE(Files::WriteAll(path, "{\"reminders\": [{\"due\": \"soon\"}, {\"due\": 10}]"));
    EXPECT_TRUE(DailyReminders(path).Pending().empty());
    ASSERT_TRUE(Files::WriteAll(path, "{\"reminders\": [{\"due\": \"soon\"}, {\"due\": 10}]}"));
    EXPECT_EQ(DailyReminders(path).Pending().size(), 1u);
    // Unhooked before the size check, whose failure would return from the test while the listener
    // still refers to lines.
    Log::SetListener(nullptr);
    Log::SetQuiet(false);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(path), std::string::npos);
    EXPECT_NE(lines[1].find("reminders[0].due"), std::string::npos);
}

}  // namespace

#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// The daily-skin reminders. A desktop has no service that fires while the game is closed, so the pending
/// reminders live in a small file in the data folder and the game shows a due one as a banner when it
/// next starts. Times are Unix seconds (UTC), so a change of time zone does not move them.
class DailyReminders {
public:
    static constexpr const char* kTitle = "New skin is available!";
    static constexpr const char* kText = "Collect now!";
    static constexpr int64_t kIntervalSeconds = 24 * 3600;

    struct Reminder {
        int64_t due = 0;  ///< Unix seconds
        std::string title;
        std::string text;
    };

    /// DataFolder::Path() + "reminders.json".
    static std::string DefaultPath();

    explicit DailyReminders(std::string path);

    /// Cancels every pending reminder, then sets two: one day and two days from `now`.
    void Schedule(int64_t now);
    /// Cancels every pending reminder.
    void Cancel();
    /// The reminders still pending (a missing file holds none; a damaged one is logged and holds none).
    std::vector<Reminder> Pending() const;
    /// The latest reminder whose time has come, removed from the file together with every earlier one, so a
    /// player who stayed away two days sees one banner, once.
    std::optional<Reminder> TakeDue(int64_t now);

private:
    void Write(const std::vector<Reminder>& reminders);

    std::string _path;
};

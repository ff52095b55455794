#pragma once
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "level/LevelInfo.h"

/// The ordered catalogue of level scenes and the rules that pick the next level and its kind (coin, key,
/// quest or gift level). Everything that must survive a restart is kept in UserProgress.
class LevelManager {
public:
    /// Created on first use; reads the quest and gift lists from the game configuration then.
    static LevelManager& Instance();
    /// Forgets the instance (tests, a configuration read again).
    static void ResetInstance();

    static const std::vector<std::string>& Levels();
    static int GetTotalLevelsCount() { return (int)Levels().size(); }
    /// Index of the first entry equal to `name` ignoring case, or -1.
    static int FindLevelIndex(const std::string& name);
    static std::string GetLevelCompletedKey(const std::string& name) { return name + "_completed"; }
    static bool ShouldSkipLevel(const std::string& name, const std::vector<std::string>& skipLevels);

    bool IsQuestLevel(const std::string& name) const;
    bool IsGiftLevel(const std::string& name) const;
    bool WasCompleted(const std::string& name) const;

    /// Records the level as the last one completed, updates the kind counters and saves the progress store.
    void LevelCompleted(const LevelInfo& info);
    void LevelSkipped(const LevelInfo& info) { LevelCompleted(info); }

    LevelInfo GetNextLevelToPlay();
    /// The first level after `lastLevel` that is neither skipped by configuration nor unavailable. When one
    /// whole cycle finds none, the level right after it is returned anyway (with a log line), so a bad
    /// configuration cannot hang the game.
    std::string FindNextUnskippedLevel(const std::string& lastLevel, int& index);
    /// `index` < 0 looks the name up. Draws the key-level chance on every call.
    LevelInfo GetLevelInfo(const std::string& name, int index);
    /// For the level list and for a level opened directly: a gift level, never locked in an unlocked build.
    LevelInfo CreateLevelInfoForEditorLevel(const std::string& name);

    /// Levels the catalogue names but this build cannot play (no scene file, a file that failed to load)
    /// are passed over like skipped ones (one debug line per search that passes any). Null treats every
    /// level as available.
    void SetAvailability(std::function<bool(const std::string&)> isAvailable) { _isAvailable = std::move(isAvailable); }
    /// Passes the level over for the rest of the run (it failed to load).
    void MarkUnavailable(const std::string& name);
    bool IsAvailable(const std::string& name) const;

    int LevelsWithoutCoins() const;
    void SetLevelsWithoutCoins(int value);
    int LevelsWithoutQuest() const;
    void SetLevelsWithoutQuest(int value);
    int LevelsWithoutKeys() const;
    void SetLevelsWithoutKeys(int value);
    std::string LastCompletedLevel() const;
    void SetLastCompletedLevel(const std::string& value);
    int LastCompletedLevelIndex() const;
    void SetLastCompletedLevelIndex(int value);

private:
    LevelManager();

    std::vector<std::string> _questLevels;
    std::vector<std::string> _giftLevels;
    std::function<bool(const std::string&)> _isAvailable;
    std::set<std::string> _unavailable;
};

/*
 * Holds the fixed order of levels and decides which one comes next and what kind it is.
 * LevelCompleted writes the last level and the kind counters to UserProgress; GetNextLevelToPlay
 * reads them back, walks on through the catalogue and passes the result to GetLevelInfo, which
 * sets the kind flags. The counters therefore have to be updated before the next level is asked
 * for. Availability is kept in memory only, so levels marked unavailable are tried again after a
 * restart.
 */
#include "level/LevelManager.h"
#include <algorithm>
#include <cctype>
#include "common/UtilsRandom.h"
#include "level/Game.h"
#include "platform/runtime/Log.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"

namespace {
std::unique_ptr<LevelManager> g_instance;

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts matter too, since std::tolower is undefined for negative char values.
bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
           });
}

bool ListHas(const std::vector<std::string>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return EqualsIgnoreCase(s, name); });
}

// Play order is not numeric order: 1 to 25 come first, then 26 to 57 shuffled, each once, which
// makes 57 levels. Index 25 is therefore "popart_n_029", shown to the player as level 26. Progress
// stores both names and indexes, so reordering the list changes what a saved index means.
std::vector<std::string> MakeLevels() {
    std::vector<int> numbers;
    for (int n = 1; n <= 25; ++n) numbers.push_back(n);
    for (int n : {29, 38, 32, 34, 35, 26, 40, 27, 42, 43, 33, 30, 28, 37, 36, 56, 39, 47, 44, 48, 49, 31, 50, 51, 52,
                  46, 45, 53, 41, 54, 55, 57})
        numbers.push_back(n);
    std::vector<std::string> names;
    for (int n : numbers) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "popart_n_%03d", n);
        names.push_back(buf);
    }
    return names;
}
} // namespace

LevelManager& LevelManager::Instance() {
    if (!g_instance) g_instance.reset(new LevelManager());
    return *g_instance;
}

// References taken from Instance() before this call dangle afterwards. The next instance starts
// with no availability function and no levels marked unavailable.
void LevelManager::ResetInstance() { g_instance.reset(); }

LevelManager::LevelManager()
    : _questLevels(OrvexApp::GameConfig().QuestLevels()), _giftLevels(OrvexApp::GameConfig().GiftLevels()) {}

const std::vector<std::string>& LevelManager::Levels() {
    static const std::vector<std::string> levels = MakeLevels();
    return levels;
}

int LevelManager::FindLevelIndex(const std::string& name) {
    const auto& levels = Levels();
    for (size_t i = 0; i < levels.size(); ++i)
        if (EqualsIgnoreCase(levels[i], name)) return (int)i;
    return -1;
}

bool LevelManager::ShouldSkipLevel(const std::string& name, const std::vector<std::string>& skipLevels) {
    return ListHas(skipLevels, name);
}

bool LevelManager::IsQuestLevel(const std::string& name) const { return ListHas(_questLevels, name); }
bool LevelManager::IsGiftLevel(const std::string& name) const { return ListHas(_giftLevels, name); }
bool LevelManager::WasCompleted(const std::string& name) const {
    return UserProgress::Instance().GetInt(GetLevelCompletedKey(name), 0) > 0;
}

// The index is saved beside the name so that the search can still find its place if the name later
// leaves the catalogue. Each counter returns to 0 when a level of its kind is completed and
// otherwise grows by one, so a plain level raises all three.
void LevelManager::LevelCompleted(const LevelInfo& info) {
    SetLastCompletedLevel(info.name);
    SetLastCompletedLevelIndex(FindLevelIndex(info.name));
    UserProgress::Instance().SetInt(GetLevelCompletedKey(info.name), 1);
    SetLevelsWithoutCoins(info.CoinsLevel ? 0 : LevelsWithoutCoins() + 1);
    SetLevelsWithoutQuest(info.QuestLevel ? 0 : LevelsWithoutQuest() + 1);
    SetLevelsWithoutKeys(info.KeyLevel ? 0 : LevelsWithoutKeys() + 1);
    UserProgress::Instance().SaveToDisk();
}

LevelInfo LevelManager::GetNextLevelToPlay() {
    const std::string last = LastCompletedLevel();
    // With no progress yet, the first level is returned as a plain one, without going through the
    // kind rules.
    if (last.empty() && IsAvailable(Levels().front())) {
        LevelInfo info;
        info.name = Levels().front();
        info.numberInGame = 1;
        return info;
    }
    int index = 0;
    // A fresh install whose first level cannot be played searches from the end of the list, so the
    // search starts at the first entry.
    std::string name = FindNextUnskippedLevel(last.empty() ? Levels().back() : last, index);
    return GetLevelInfo(name, index);
}

std::string LevelManager::FindNextUnskippedLevel(const std::string& lastLevel, int& index) {
    const std::vector<std::string> skip = OrvexApp::GameConfig().SkipLevels();
    const int count = GetTotalLevelsCount();
    int i = FindLevelIndex(lastLevel);
    // For a name not in the catalogue, the saved index is wrapped into range. With 57 levels, -1
    // becomes 56 and the search begins at entry 0; 60 becomes 3 and it begins at entry 4.
    if (i == -1) i = ((LastCompletedLevelIndex() % count) + count) % count;
    const int start = i;
    int missing = 0;
    // After count steps the walk ends on the starting level itself, so a catalogue with one
    // playable level repeats it.
    for (int tried = 0; tried < count; ++tried) {
        i = (i + 1) % count;
        const std::string& candidate = Levels()[i];
        if (ShouldSkipLevel(candidate, skip)) continue;
        if (!IsAvailable(candidate)) {
            ++missing;
            continue;
        }
        if (missing > 0) Log::Debug("levels: on to {}, past {} catalogue levels this build cannot play", candidate, missing);
        index = i;
        return candidate;
    }
    index = (start + 1) % count;
    Log::Error("levels: every level is skipped or missing; playing {} anyway", Levels()[index]);
    return Levels()[index];
}

LevelInfo LevelManager::GetLevelInfo(const std::string& name, int index) {
    if (index < 0) index = FindLevelIndex(name);
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    LevelInfo info;
    info.name = name;
    // The kinds exclude one another in the order quest, gift, coin, key. A quest or gift level
    // counts as such only until it is completed; replayed later, it can become a coin or key
    // level.
    info.QuestLevel = IsQuestLevel(name) && !WasCompleted(name);
    info.GiftLevel = IsGiftLevel(name) && !WasCompleted(name) && !info.QuestLevel;
    // With coin_level_after at 3, three completed levels in a row without coins make the next one
    // a coin level, unless it is a quest or gift level.
    info.CoinsLevel = !info.QuestLevel && !info.GiftLevel && LevelsWithoutCoins() >= config.coin_level_after;
    // Drawn before the other flags are looked at, so the draw is made even when the level cannot
    // become a key level.
    const bool keyDraw = Utils::probability(Random::Rewards(), (float)config.key_level_probability);
    info.KeyLevel = !info.QuestLevel && !info.CoinsLevel && !info.GiftLevel && keyDraw;
    // A name that is not found leaves index at -1, which gives the number 0.
    info.numberInGame = index + 1;
    return info;
}

LevelInfo LevelManager::CreateLevelInfoForEditorLevel(const std::string& name) {
    LevelInfo info;
    info.name = name;
    const int index = FindLevelIndex(name);
    // A level is locked until the one before it is completed. The test index > 0 leaves the first
    // level and names outside the catalogue (-1) unlocked, and keeps index - 1 in range.
    info.lockedLevel = index > 0 && !WasCompleted(Levels()[index - 1]) && !Game::UnlockedBuild;
    info.currentLevel = Game::Instance && EqualsIgnoreCase(name, Game::Instance->CurrentLevelInfo.name);
    info.GiftLevel = true;
    info.numberInGame = index + 1;
    return info;
}

void LevelManager::MarkUnavailable(const std::string& name) { _unavailable.insert(name); }

bool LevelManager::IsAvailable(const std::string& name) const {
    return !_unavailable.count(name) && (!_isAvailable || _isAvailable(name));
}

int LevelManager::LevelsWithoutCoins() const { return UserProgress::Instance().GetInt("levels_without_coins", 0); }
void LevelManager::SetLevelsWithoutCoins(int v) { UserProgress::Instance().SetInt("levels_without_coins", v); }
int LevelManager::LevelsWithoutQuest() const { return UserProgress::Instance().GetInt("levels_without_quest", 0); }
void LevelManager::SetLevelsWithoutQuest(int v) { UserProgress::Instance().SetInt("levels_without_quest", v); }
int LevelManager::LevelsWithoutKeys() const { return UserProgress::Instance().GetInt("levels_without_keys", 0); }
void LevelManager::SetLevelsWithoutKeys(int v) { UserProgress::Instance().SetInt("levels_without_keys", v); }
std::string LevelManager::LastCompletedLevel() const { return UserProgress::Instance().GetString("last_completed_level"); }
void LevelManager::SetLastCompletedLevel(const std::string& v) { UserProgress::Instance().SetString("last_completed_level", v); }
int LevelManager::LastCompletedLevelIndex() const { return UserProgress::Instance().GetInt("last_completed_level_index", -1); }
void LevelManager::SetLastCompletedLevelIndex(int v) { UserProgress::Instance().SetInt("last_completed_level_index", v); }

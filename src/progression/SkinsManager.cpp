/*
 * Keeps the skin catalogue in four owning lists and answers questions about it by scanning them.
 * Instance reads the lists; OnStart must then give the skins their keys and state before lookups
 * by key mean anything. The default and current skins are raw pointers into those lists, so
 * replacing the lists clears both. The current skin is resolved from the key held in UserProgress
 * when first asked for, then cached.
 */
#include "progression/SkinsManager.h"

#include <fmt/format.h>
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "progression/UserProgress.h"

namespace {
std::unique_ptr<SkinsManager>& TheInstance() {
    static std::unique_ptr<SkinsManager> instance;
    return instance;
}

// Folds only A to Z, so the locale plays no part. The size test comes first because the loop
// indexes b with a's length.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Gathers the matches first so that a single draw picks one; without a match the generator is left
// untouched.
template <class Pred> Skin* RandomOf(const std::vector<std::shared_ptr<Skin>>& list, Pred pred) {
    std::vector<Skin*> found;
    for (const auto& s : list)
        if (pred(*s)) found.push_back(s.get());
    if (found.empty()) return nullptr;
    return found[(size_t)Random::Rewards().Range(0, (int)found.size())];
}

int CountOf(const std::vector<std::shared_ptr<Skin>>& list, bool unlocked) {
    int n = 0;
    for (const auto& s : list) n += s->Unlocked == unlocked ? 1 : 0;
    return n;
}
} // namespace

SkinsManager& SkinsManager::Instance() {
    auto& instance = TheInstance();
    if (!instance) {
        instance = std::make_unique<SkinsManager>();
        // A failed load leaves the new instance in place with empty lists, and later calls do not
        // try the file again.
        instance->Load(SkinFile::DefaultPath());
    }
    return *instance;
}

void SkinsManager::ResetInstance() { TheInstance().reset(); }

void SkinsManager::SetLists(SkinFile::Lists lists) {
    coinsSkins = std::move(lists.coinsSkins);
    chestSkins = std::move(lists.chestSkins);
    rewardedSkins = std::move(lists.rewardedSkins);
    dailySkins = std::move(lists.dailySkins);
    // Both point into the lists just replaced and would dangle; OnStart sets the default again.
    _defaultSkin = _currentSkin = nullptr;
}

bool SkinsManager::Load(const std::string& path, std::string* error) {
    auto lists = SkinFile::Load(path, error);
    if (!lists) return false;
    if (lists->coinsSkins.empty()) {
        std::string message = path + ", \"coinsSkins\": needs at least one skin (the default skin)";
        Log::Error("{}", message);
        if (error) *error = message;
        return false;
    }
    // Reached only after both checks, so a failed load leaves the previous lists and pointers as
    // they were.
    SetLists(std::move(*lists));
    return true;
}

void SkinsManager::OnStart(const std::vector<int>& rewardedSkinCounts, bool useDailySkins, bool unlockedBuild) {
    for (size_t i = 0; i < coinsSkins.size(); ++i) coinsSkins[i]->InitWithKey(fmt::format("coin_skin_{}", i), 0);
    for (size_t i = 0; i < chestSkins.size(); ++i) chestSkins[i]->InitWithKey(fmt::format("chest_skin_{}", i), 0);
    // The counts repeat by index: with nine counts, skin 9 takes count 0 again and skin 10 takes
    // count 1. An empty list gives a price of 1 and avoids a modulo by zero.
    for (size_t i = 0; i < rewardedSkins.size(); ++i)
        rewardedSkins[i]->InitWithKey(fmt::format("reward_skin_{}", i),
                                      rewardedSkinCounts.empty() ? 1 : rewardedSkinCounts[i % rewardedSkinCounts.size()]);
    for (size_t i = 0; i < dailySkins.size(); ++i) {
        dailySkins[i]->InitWithKey(fmt::format("daily_skin_{}", i), 0);
        dailySkins[i]->dayToUnlock = (int)i + 1;
    }
    _defaultSkin = coinsSkins.empty() ? nullptr : coinsSkins.front().get();
    // Makes the next CurrentSkin resolve the stored key again, now that the skins have their keys.
    _currentSkin = nullptr;
    // With daily skins the first coins skin may stay locked: it is still what CurrentSkin falls back to.
    if (!useDailySkins && _defaultSkin && !_defaultSkin->Unlocked) _defaultSkin->Unlock();
    if (unlockedBuild)
        for (Skin* s : AllSkins()) s->Unlock();
}

Skin* SkinsManager::CurrentSkin() {
    if (!_currentSkin) _currentSkin = FindCurrentSkin();
    // Tested on each call, not just at lookup. The fallback replaces the cached pointer but not
    // the stored key.
    if (_currentSkin && !_currentSkin->Unlocked) _currentSkin = _defaultSkin;
    return _currentSkin;
}

void SkinsManager::SetCurrentSkin(const Skin& skin) {
    UserProgress& store = UserProgress::Instance();
    store.SetString(kCurrentSkinKey, skin.key);
    store.SaveToDisk();
    // Resolved from the store rather than from the argument, so the pointer is to a skin the lists
    // own; a key they lack gives the default.
    _currentSkin = FindCurrentSkin();
}

Skin* SkinsManager::FindCurrentSkin() {
    std::string stored = UserProgress::Instance().GetString(kCurrentSkinKey);
    if (stored.empty()) return _defaultSkin;
    Skin* found = FindSkin(stored);
    return found ? found : _defaultSkin;
}

Skin* SkinsManager::FindSkin(const std::string& key) const {
    for (Skin* s : AllSkins())
        if (SameIgnoringCase(s->key, key)) return s;
    return nullptr;
}

Skin* SkinsManager::GetRandomLockedChestSkin() const {
    return RandomOf(chestSkins, [](const Skin& s) { return !s.Unlocked; });
}

Skin* SkinsManager::GetRandomLockedRewardedSkin() const {
    return RandomOf(rewardedSkins, [](const Skin& s) { return !s.Unlocked; });
}

Skin* SkinsManager::GetLockedRewardedSkinWithOneAdViewToUnlock() const {
    // A skin priced at 3 with 2 adverts watched matches, since 3 - 2 is 1.
    return RandomOf(rewardedSkins, [](const Skin& s) { return !s.Unlocked && s.rewardedPrice - s.WatchedRewarded() == 1; });
}

Skin* SkinsManager::GetFirstLockedDailySkin() const {
    for (const auto& s : dailySkins)
        if (!s->Unlocked) return s.get();
    return nullptr;
}

int SkinsManager::GetUnlockedCoinsSkinsCount() const { return CountOf(coinsSkins, true); }
int SkinsManager::GetLockedCoinsSkinsCount() const { return CountOf(coinsSkins, false); }
int SkinsManager::GetUnlockedDailySkinsCount() const { return CountOf(dailySkins, true); }

std::vector<Skin*> SkinsManager::AllSkins() const {
    std::vector<Skin*> all;
    // This order decides which skin FindSkin returns when several keys match.
    for (auto* list : {&coinsSkins, &chestSkins, &rewardedSkins, &dailySkins})
        for (const auto& s : *list) all.push_back(s.get());
    return all;
}

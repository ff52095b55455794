#pragma once
#include <memory>
#include <string>
#include <vector>
#include "progression/Skin.h"
#include "progression/SkinFile.h"

/// The skin catalogue: the four lists of assets/skins.json, each skin set up from the progress store, the
/// skin the player chose, and the questions the reward and customise screens ask. The order inside each
/// list is part of the save format: it gives the skins' keys and the daily skins' days. Main thread only.
class SkinsManager {
public:
    /// Store key of the chosen skin's key; "" means the default skin.
    static constexpr const char* kCurrentSkinKey = "current_skin";

    /// The catalogue, its lists read from assets/skins.json on first use (empty lists, logged, when the
    /// file is bad). OnStart still has to set the skins up from the store.
    static SkinsManager& Instance();
    /// Forgets the instance (tests, tools).
    static void ResetInstance();

    /// Replaces the lists (tests, tools); OnStart sets them up.
    void SetLists(SkinFile::Lists lists);
    /// The lists from a skins file; false with the file named when it cannot be read or has no coins skin
    /// (the first coins skin is the default every other rule falls back to).
    bool Load(const std::string& path, std::string* error = nullptr);

    /// Sets every skin up from the progress store: keys "coin_skin_{i}", "chest_skin_{i}",
    /// "reward_skin_{i}" (advert prices from the remote `rewarded_skin_counts`, repeating) and
    /// "daily_skin_{i}" (day i + 1). Without daily skins (`use_daily_skins` 0) the default skin is unlocked;
    /// an unlocked build unlocks every skin. The remote values come as plain values: the store's folder
    /// sits below the publisher kit's.
    void OnStart(const std::vector<int>& rewardedSkinCounts, bool useDailySkins, bool unlockedBuild);

    /// The chosen skin when it is unlocked, else the default skin (which then becomes the choice).
    /// Null only when there is no coins skin.
    Skin* CurrentSkin();
    /// Stores the skin's key as the choice and saves.
    void SetCurrentSkin(const Skin& skin);
    /// The stored choice resolved to a skin: the first of coins, chest, advert and daily skins whose key
    /// matches ignoring case; the default skin when nothing is stored or nothing matches.
    Skin* FindCurrentSkin();
    /// The skin with that key, ignoring case (ASCII), or null.
    Skin* FindSkin(const std::string& key) const;
    Skin* defaultSkin() const { return _defaultSkin; }

    /// A locked skin of the list chosen uniformly with the engine's generator, or null when none is locked.
    Skin* GetRandomLockedChestSkin() const;
    Skin* GetRandomLockedRewardedSkin() const;
    /// A locked advert skin that exactly one more advert unlocks, chosen uniformly, or null.
    Skin* GetLockedRewardedSkinWithOneAdViewToUnlock() const;
    /// The first locked daily skin in list order, or null.
    Skin* GetFirstLockedDailySkin() const;
    int GetUnlockedCoinsSkinsCount() const;
    int GetLockedCoinsSkinsCount() const;
    int GetUnlockedDailySkinsCount() const;

    /// Every skin: coins, chest, advert, then daily skins, each in list order.
    std::vector<Skin*> AllSkins() const;

    std::vector<std::shared_ptr<Skin>> coinsSkins, chestSkins, rewardedSkins, dailySkins;

private:
    Skin* _defaultSkin = nullptr;
    Skin* _currentSkin = nullptr;
};

#pragma once
#include <memory>
#include <string>
#include "progression/ProgressMaps.h"

/// The single store of the player's progress: three maps kept in memory and written as a whole to
/// "game.gd" in the data folder by SaveToDisk. Main thread only.
class UserProgress : public ProgressMaps {
public:
    /// The store, loaded from the progress file on first use. A file that exists but cannot be read is moved
    /// aside (never deleted) and the store starts empty; when it can be neither moved nor copied whole it
    /// stays in place and this session's saves leave it alone.
    static UserProgress& Instance();
    /// Forgets the instance so the next Instance() loads again from the current data folder (tests, tools).
    static void ResetInstance();
    /// DataFolder::Path() + "game.gd".
    static std::string FilePath();

    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    std::string GetString(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);

    /// Replaces the progress file atomically. Failures are not the game's concern: they are logged (once
    /// until a save succeeds again) and the in-memory store stays as it is.
    void SaveToDisk();
    /// Empties the three maps, then saves.
    void Clear();

    int Coins() const { return GetInt("Coins", 0); }
    void SetCoins(int value) { SetInt("Coins", value); }
    /// Keys held, 0..3.
    int KeysCount() const { return GetInt("KeysCount", 0); }
    void SetKeysCount(int value);
    int GiftOpenCount() const { return GetInt("GiftOpenCount", 0); }
    void SetGiftOpenCount(int value) { SetInt("GiftOpenCount", value); }
    /// The camera effects are off until the player switches them on.
    bool EnableBloom() const { return GetInt("EnableBloom", 0) > 0; }
    void SetEnableBloom(bool on) { SetInt("EnableBloom", on ? 1 : 0); }
    bool EnableRetroCamera() const { return GetInt("EnableRetroCamera", 0) > 0; }
    void SetEnableRetroCamera(bool on) { SetInt("EnableRetroCamera", on ? 1 : 0); }
    bool EnableSound() const { return GetInt("EnableSound", 1) > 0; }
    void SetEnableSound(bool on) { SetInt("EnableSound", on ? 1 : 0); }

private:
    static std::unique_ptr<UserProgress> Load(const std::string& path);

    std::string _path;
    bool _saveFailureLogged = false;
    /// Set when an unreadable file had to stay where it is: saving would destroy the only copy.
    bool _keepFileInPlace = false;
};

#pragma once
#include <vector>

class GameObject;

/// The bonus items of the loaded levels, inactive ones included: coins, keys, crystals and hidden coins
/// (flies are the level's targets, not items).
class LevelItems {
public:
    struct Item {
        GameObject* object = nullptr;
        bool collected = false;
    };
    /// Coins first, then keys, crystals and hidden coins.
    static std::vector<Item> All();
    /// True when the level has items and every one of them is collected.
    static bool AllCollected();
};

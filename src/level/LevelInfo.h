#pragma once
#include <string>

/// A level to play and the kind it is played as this time; copied by value.
struct LevelInfo {
    std::string name;
    bool CoinsLevel = false;
    bool KeyLevel = false;
    bool QuestLevel = false;
    bool GiftLevel = false;
    /// 1-based position in the catalogue; 0 for a name the catalogue does not list.
    int numberInGame = 0;
    bool lockedLevel = false;
    bool currentLevel = false;
};

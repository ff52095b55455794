#pragma once
#include <optional>

/// The player's data-protection choice: kept in the progress store ("privacy_consent": 1 given, 0
/// withdrawn, absent while the player has not chosen) and handed to the publisher kit when made and at
/// every start (the game controller, when it is made). Until the player chooses, the kit is told nothing and keeps its own default.
class PrivacyConsent {
public:
    static constexpr const char* kKey = "privacy_consent";

    /// The stored choice; empty when there is none.
    static std::optional<bool> Stored();
    /// Stores the choice, saves at once (a choice about one's data must not wait for the next save) and
    /// tells the kit.
    static void Choose(bool given);
    /// Tells the kit the stored choice, if there is one.
    static void PassStored();
};

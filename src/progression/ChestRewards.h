#pragma once

/// How the chest room deals coins (from the remote chest_coins_min and chest_coins_max) and when it ends.
class ChestRewards {
public:
    /// Chests hold at least this many coins: a chest of 0 coins would be taken for the skin chest, so a
    /// remote chest_coins_min below it is raised (and logged once per process).
    static constexpr int kLeastChestCoins = 5;

    /// The remote minimum, raised to kLeastChestCoins when below.
    static int CoinsMin(int remoteMin);
    /// A draw from [min, max + 5) lowered to a multiple of 5: with 10 and 50 each of 10, 15, ..., 50 is
    /// equally likely. Uses the engine's random stream.
    static int DrawCoins(int remoteMin, int remoteMax);

    /// What the room shows once a chest's reward has been given.
    enum class Next { KeepOpening, OfferMoreKeys, NextButton };
    /// With every chest open the room goes on to the next level even with keys to spare (a chest count
    /// that is not a multiple of three would otherwise leave no way out); with chests left and no keys it
    /// offers more keys.
    static Next AfterReward(int closedChests, int keys);
};

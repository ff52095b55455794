#pragma once

/// The bookkeeping of one coin fly-in: C coins carried by n = min(C, 20) flying coins of v = C / n each,
/// the first to land carrying the remainder too, so that the landings add up to C exactly. Each fly-in
/// keeps its own count, so fly-ins that overlap each credit their own amount and end once.
class CoinFlyIn {
public:
    static constexpr int kMaxFlyingCoins = 20;

    /// What one landing adds, and whether it was the last coin of this fly-in.
    struct Landing {
        int coins = 0;
        bool last = false;
    };

    /// A fly-in of 0 coins or fewer has no coin: it never lands and never ends.
    explicit CoinFlyIn(int coins);

    int FlyingCoins() const { return _flying; }
    int CoinValue() const { return _value; }
    int FirstCoinValue() const { return _total - _value * (_flying - 1); }

    /// One coin of this fly-in landed. Landings past the last add nothing.
    Landing Land();
    bool Finished() const { return _flying > 0 && _landed == _flying; }

private:
    int _total = 0;
    int _flying = 0;
    int _value = 0;
    int _landed = 0;
};

#pragma once

/// What the level-complete gift holds, from the remote tuning values (gift_coins_count,
/// gift_coins_add_each_time, gift_skin_probability).
class GiftRules {
public:
    /// firstGift + opened × addEachTime: 500, 550, 600, ... with the defaults 500 and 50.
    static int Coins(int firstGift, int addEachTime, int giftsOpened);
    /// The first gift always offers a skin, the second never, later ones when `roll` (uniform in [0, 100))
    /// is below `skinPercent`. The caller still falls back to coins when no skin is left.
    static bool OffersSkin(int giftsOpened, int roll, int skinPercent);
};

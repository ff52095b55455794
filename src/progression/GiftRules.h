#pragma once

struct OrvexGameConfig;

/// What the level-complete gift holds.
class GiftRules {
public:
    /// gift_coins_count + opened × gift_coins_add_each_time: 500, 550, 600, ... with the defaults.
    static int Coins(const OrvexGameConfig& config, int giftsOpened);
    /// The first gift always offers a skin, the second never, later ones when `roll` (uniform in [0, 100))
    /// is below gift_skin_probability. The caller still falls back to coins when no skin is left.
    static bool OffersSkin(const OrvexGameConfig& config, int giftsOpened, int roll);
};

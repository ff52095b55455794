#include "progression/GiftRules.h"
#include "publisher/OrvexGameConfig.h"

int GiftRules::Coins(const OrvexGameConfig& config, int giftsOpened) {
    return config.gift_coins_count + giftsOpened * config.gift_coins_add_each_time;
}

bool GiftRules::OffersSkin(const OrvexGameConfig& config, int giftsOpened, int roll) {
    bool lucky = roll < config.gift_skin_probability;
    return (giftsOpened == 0 || lucky) && giftsOpened != 1;
}

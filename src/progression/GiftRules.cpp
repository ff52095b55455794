/*
 * Grows the gift's coins linearly with the gifts opened, and lets that count overrule the roll for
 * the first two gifts.
 */
#include "progression/GiftRules.h"

int GiftRules::Coins(int firstGift, int addEachTime, int giftsOpened) { return firstGift + giftsOpened * addEachTime; }

bool GiftRules::OffersSkin(int giftsOpened, int roll, int skinPercent) {
    bool lucky = roll < skinPercent;
    return (giftsOpened == 0 || lucky) && giftsOpened != 1;
}

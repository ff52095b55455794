/*
 * Keeps a skin's unlock state and advert count in the progress store. InitWithKey must run first,
 * because the other store methods use the keys it builds.
 */
#include "progression/Skin.h"

#include "platform/ui/Image.h"
#include "progression/UserProgress.h"

void Skin::InitWithKey(const std::string& skinKey, int price) {
    key = skinKey;
    rewardedPrice = price;
    _storeKey = "skin_" + key;
    _rewardedStoreKey = "skin_" + key + "_rewarded2";
    Unlocked = UserProgress::Instance().GetInt(_storeKey, 0) > 0;
}

void Skin::Unlock() {
    Unlocked = true;
    UserProgress& store = UserProgress::Instance();
    store.SetInt(_storeKey, 1);
    store.SaveToDisk();
}

int Skin::WatchedRewarded() const { return UserProgress::Instance().GetInt(_rewardedStoreKey, 0); }

void Skin::SetWatchedRewarded(int count) {
    UserProgress& store = UserProgress::Instance();
    store.SetInt(_rewardedStoreKey, count);
    store.SaveToDisk();
}

void Skin::InitImageWithSkinIcon(Image& image) const {
    image.sprite = skinIcon;
    // With alpha 0 the image keeps the colour it already had.
    if (fluidColor.a > 0) image.color = fluidColor;
}

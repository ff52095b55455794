/*
 * Runs one chest from hidden to opened. InitReward loads it and hides its pictures,
 * ShowWithAnimation brings the chest in, OnSelect spends a key and reveals the content, and
 * GiveReward follows after a delay. The owner hears of the last two steps through the callbacks,
 * which it has to set after InitReward.
 */
#include "screens/ChestItem.h"
#include <string>
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/Skin.h"
#include "progression/UserProgress.h"
#include "screens/NewSkinPopup.h"
#include "screens/TopCoins.h"
#include "screens/SkinIcons.h"
#include "screens/Widgets.h"

// Runs from Start and from the entry points, whichever comes first, because a chest may be filled
// before its Start.
void ChestItem::Bind() {
    if (_bound) return;
    _bound.value = true;
    _button = GetComponent<Button>();
    chest = Widgets::Find<Image>(transform(), "Chest");
    coinsRewardIcon = Widgets::Find<Image>(transform(), "CoinsIcon");
    coinsRewardCount = Widgets::Find<Text>(transform(), "CoinsCount");
    skinReward = Widgets::Find<Image>(transform(), "Skin");
}

// A positive `coins` wins over `skin` when the chest opens, so a skin chest has to be given 0
// coins.
void ChestItem::InitReward(Skin* skin, int coins) {
    Bind();
    SkinReward = skin;
    CoinsReward = coins;
    Widgets::SetText(coinsRewardCount, std::to_string(coins));
    if (skin && skinReward) SkinIcons::Apply(*skin, *skinReward);
    Collected = false;
    OnSelected = nullptr;
    OnRewardGiven = nullptr;
    for (Component* c : {(Component*)coinsRewardIcon, (Component*)coinsRewardCount, (Component*)skinReward, (Component*)chest})
        Widgets::SetActive(c, false);
}

void ChestItem::ShowWithAnimation() {
    Bind();
    // Keys are refused while the chests come in; the button is not greyed, which would dim the chests.
    _acceptsKeys = false;
    Widgets::SetActive(chest, true);
    // Undoes the burst of an earlier opening, which left the chest at scale 1.25 and alpha 0.
    if (chest) {
        chest->transform()->SetLocalScale({1, 1, 1});
        chest->color.a = 1;
    }
    Widgets::PopIn(transform(), 0.4f);
    Tween::DelayedCall(kTakesKeysAfter, [this] { _acceptsKeys = true; }).SetLink(gameObject());
}

void ChestItem::OnSelect() {
    UserProgress& store = UserProgress::Instance();
    if (!_acceptsKeys || Collected || store.KeysCount() <= 0) return;
    // The key is spent and saved before OnSelected is raised, so a listener already reads the
    // reduced count.
    store.SetKeysCount(store.KeysCount() - 1);
    store.SaveToDisk();
    // Set at once rather than with the reward, so a second press during the delay spends no
    // further key.
    Collected = true;
    if (OnSelected) OnSelected(this);
    bool coins = CoinsReward > 0;
    // GiveReward leaves these at alpha 0.6, so a reused chest needs them opaque again.
    if (coinsRewardCount) coinsRewardCount->color.a = 1;
    if (coinsRewardIcon) coinsRewardIcon->color.a = 1;
    Widgets::SetActive(coinsRewardIcon, coins);
    Widgets::SetActive(coinsRewardCount, coins);
    Widgets::SetActive(skinReward, !coins);
    // The chest bursts and fades; what it held pops out where it stood.
    if (chest) {
        Tween::ScaleTo(chest->transform(), 1.25f, 0.25f).SetLink(chest->gameObject());
        Widgets::FadeTo(chest, 0, 0.25f);
    }
    for (Component* c : {(Component*)coinsRewardIcon, (Component*)coinsRewardCount, (Component*)skinReward})
        if (c && c->gameObject()->activeSelf()) Widgets::PopIn(c->transform(), 0.45f);
    // Fixed now, because the count may change before the reward is given.
    bool lastKey = store.KeysCount() == 0;
    Tween::DelayedCall(kRewardDelay, [this, lastKey] { GiveReward(lastKey); }).SetLink(gameObject());
}

void ChestItem::GiveReward(bool lastKey) {
    if (CoinsReward > 0) {
        if (TopCoins::Instance) TopCoins::Instance->ShowGetCoinsAnimation(Widgets::ScreenCenter(this), 40, CoinsReward, 1);
        // The coins fly off; the coin and the amount stay, faded, so the opened chest still says what it held.
        if (coinsRewardIcon) coinsRewardIcon->color.a = 0.6f;
        if (coinsRewardCount) coinsRewardCount->color.a = 0.6f;
    } else if (SkinReward) {
        NewSkinPopup::Show(*SkinReward, nullptr);
    }
    // Raised as soon as the calls above return, and also when the chest held neither coins nor a
    // skin.
    if (OnRewardGiven) OnRewardGiven(this, lastKey);
}

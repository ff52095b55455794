/*
 * Runs a gift box from a closed lid to a collected reward. InitGift decides the contents, Open
 * counts the opening and animates the lid, ShowGiftEffect reveals the reward, and Collect hands it
 * over. A non-null _skin means a skin and null means coins, and both later steps follow that one
 * field. InitGift therefore has to run before Open for each gift, and EnableBox restores the box
 * that the last opening faded out.
 */
#include "screens/GiftBox.h"
#include <string>
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progression/GiftRules.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/NewSkinPopup.h"
#include "screens/ScreenHost.h"
#include "screens/TopCoins.h"
#include "screens/SkinIcons.h"
#include "screens/Widgets.h"

void GiftBox::Bind() {
    if (_bound) return;
    _bound.value = true;
    boxHeader = Widgets::Find<Image>(transform(), "Header");
    boxBody = Widgets::Find<Image>(transform(), "Body");
    if (GameObject* reward = Widgets::FindObject(transform(), "Reward")) rewardNode = reward->transform();
    coinsIcon = Widgets::Find<Image>(transform(), "Reward/CoinsIcon");
    coinsCountText = Widgets::Find<Text>(transform(), "Reward/CoinsCount");
    skinReward = Widgets::Find<Image>(transform(), "Reward/Skin");
}

void GiftBox::InitGift() {
    Bind();
    Widgets::SetActive(coinsIcon, false);
    Widgets::SetActive(coinsCountText, false);
    Widgets::SetActive(skinReward, false);
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    int opened = UserProgress::Instance().GiftOpenCount();
    // The amount depends on how many gifts were opened before this one. It is worked out even if a
    // skin is then offered, so coins are ready when no skin turns up.
    _coinsCount = GiftRules::Coins(config.gift_coins_count, config.gift_coins_add_each_time, opened);
    Widgets::SetText(coinsCountText, std::to_string(_coinsCount));
    _skin = nullptr;
    if (GiftRules::OffersSkin(opened, Random::Rewards().Range(0, 100), config.gift_skin_probability)) {
        // This gives null when no advert skin is left to win, and the gift then falls back to
        // coins.
        _skin = SkinsManager::Instance().GetRandomLockedRewardedSkin();
        if (_skin && skinReward) SkinIcons::Apply(*_skin, *skinReward);
    }
}

void GiftBox::ShowGiftEffect() {
    Bind();
    bool skin = _skin != nullptr;
    Widgets::SetActive(skinReward, skin);
    Widgets::SetActive(coinsIcon, !skin);
    Widgets::SetActive(coinsCountText, !skin);
    if (rewardNode) {
        rewardNode->gameObject()->SetActive(true);
        Widgets::PopIn(rewardNode, 0.45f);
        // The effects start from the reward's place on the screen, and are left out when no host
        // is present.
        if (ScreenHost* host = ScreenHost::Present()) host->PlayGiftOpenEffects(Widgets::ScreenCenter(rewardNode->gameObject()->GetComponent<RectTransform>()));
    }
}

void GiftBox::EnableBox() {
    Bind();
    Widgets::SetActive(boxHeader, true);
    Widgets::SetActive(boxBody, true);
    if (boxHeader) {
        // Undoes what Open did: the lid was moved up to 160 and both images were faded to zero
        // alpha, so switching them on alone would show nothing.
        boxHeader->transform()->SetLocalPosition({0, 0, 0});
        boxHeader->color.a = 1;
    }
    if (boxBody) boxBody->color.a = 1;
    if (rewardNode) rewardNode->gameObject()->SetActive(false);
}

void GiftBox::DisableBox() {
    Bind();
    Widgets::SetActive(boxHeader, false);
    Widgets::SetActive(boxBody, false);
}

void GiftBox::Open() {
    Bind();
    UserProgress& store = UserProgress::Instance();
    // Counted and saved on opening, not on collecting, so quitting in between still uses up this
    // gift. The contents do not change, as InitGift has already fixed them.
    store.SetGiftOpenCount(store.GiftOpenCount() + 1);
    store.SaveToDisk();
    // The lid jumps off and the box fades while the reward pops out of it.
    if (boxHeader) {
        Transform* lid = boxHeader->transform();
        Tween::LocalMoveTo(lid, {0, 160, 0}, 0.35f).SetEase(Ease::OutQuad).SetLink(lid->gameObject());
        Widgets::FadeTo(boxHeader, 0, 0.35f);
    }
    Widgets::FadeTo(boxBody, 0, 0.3f);
    // The wait equals the body's 0.3 s fade, so the reward appears just as the body has vanished.
    Tween::DelayedCall(0.3f, [this] { ShowGiftEffect(); DisableBox(); }).SetLink(gameObject());
}

void GiftBox::Collect(std::function<void()> done) {
    Bind();
    if (_skin) {
        // The callback is copied into the lambda because the pop-up closes long after this method
        // has returned. Progress is saved before it runs, so the caller continues from a stored
        // state.
        NewSkinPopup::Show(*_skin, [done] {
            UserProgress::Instance().SaveToDisk();
            if (done) done();
        });
        return;
    }
    if (rewardNode) rewardNode->gameObject()->SetActive(false);
    if (!TopCoins::Instance) {
        Log::Error("gift: no coin counter on the screen to credit {} coins to", _coinsCount);
        return;
    }
    // The coin counter receives the amount together with the animation, and progress is saved only
    // in its callback, before the caller is told.
    TopCoins::Instance->ShowGetCoinsAnimation(Widgets::ScreenCenter(this), 150, _coinsCount, 1.5f, [done] {
        UserProgress::Instance().SaveToDisk();
        if (done) done();
    });
}

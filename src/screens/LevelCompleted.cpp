/*
 * Runs the level-won screen from the payout to the next level. Show resets the controls, offers
 * the way on at once and schedules Reveal, which picks the rewards from the level, the store and
 * the config. The press handlers send the level's coins through BankCoins, whose _coinsBanked flag
 * lets one payout start per showing. The delayed reveal, decline and collect controls and the
 * five-fold advert carry a copy of _showing and do nothing once a later Show has changed it. The
 * chest room hides this screen, while the other ways out ask ScreenHost for the next level.
 */
#include "screens/LevelCompleted.h"
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/SkinPrices.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/ChestRoom.h"
#include "screens/CustomizeScreen.h"
#include "screens/GiftBox.h"
#include "screens/ScreenHost.h"
#include "screens/TopCoins.h"
#include "screens/Widgets.h"

void LevelCompleted::Awake() {
    Instance = this;
}

void LevelCompleted::OnDestroy() {
    // The game closing while the level's coins wait on this screen: they are the player's all the same
    // (the plain amount, at once), as the coins still flying are.
    if (coinsOwed()) {
        // From here coinsOwed() is false, so the same coins can't be paid a second time.
        _coinsBanked = true;
        UserProgress& store = UserProgress::Instance();
        // Summed in 64 bits and capped: 2,147,483,000 held plus 1,000 won would pass the int
        // limit, so 2,147,483,647 is stored.
        store.SetCoins((int)std::min<int64_t>((int64_t)store.Coins() + _coinsCollected, std::numeric_limits<int>::max()));
        store.SaveToDisk();
    }
    if (Instance == this) Instance = nullptr;
}

void LevelCompleted::Bind() {
    // Show may run before Start, so both call Bind and the lookups happen once.
    if (_bound) return;
    _bound.value = true;
    Transform* root = transform();
    _bg = Widgets::Find<Image>(root, "Background");
    sun1 = Widgets::Find<Image>(root, "Sun1");
    sun2 = Widgets::Find<Image>(root, "Sun2");
    titleText = Widgets::Find<Text>(root, "Title");
    NextButton = Widgets::Find<Button>(root, "Next");
    tapToNextLevelText = Widgets::Find<Text>(root, "Next/Text");
    CoinsCollected = Widgets::FindObject(root, "CoinsCollected");
    coinsCollectedText = Widgets::Find<Text>(root, "CoinsCollected/Label");
    bag = Widgets::Find<Image>(root, "CoinsCollected/Bag");
    CoinsCount = Widgets::Find<Text>(root, "CoinsCollected/Count");
    Claimx5Coins = Widgets::FindObject(root, "Claimx5");
    claimx5Text = Widgets::Find<Text>(root, "Claimx5/Text");
    NoThanks = Widgets::Find<Button>(root, "NoThanks");
    noThanksText = Widgets::Find<Text>(root, "NoThanks");
    chestRoomButton = Widgets::Find<Button>(root, "ChestRoom");
    chestRoomText = Widgets::Find<Text>(root, "ChestRoom/Text");
    WinNewSkin = Widgets::Find<Button>(root, "WinNewSkin");
    winNewSkinText = Widgets::Find<Text>(root, "WinNewSkin/Text");
    BuyCoinsNewSkin = Widgets::Find<Button>(root, "BuyCoinsNewSkin");
    buyCoinsSkinText = Widgets::Find<Text>(root, "BuyCoinsNewSkin/Text");
    buyCoinsSkinPrice = Widgets::Find<Text>(root, "BuyCoinsNewSkin/Price");
    GiftWin = Widgets::FindObject(root, "GiftWin");
    giftReadyText = Widgets::Find<Text>(root, "GiftWin/Ready");
    giftBox = Widgets::Find<GiftBox>(root, "GiftWin/GiftBox");
    OpenButton = Widgets::Find<Button>(root, "GiftWin/Open");
    openText = Widgets::Find<Text>(root, "GiftWin/Open/Text");
    CollectButton = Widgets::Find<Button>(root, "GiftWin/Collect");
    collectText = Widgets::Find<Text>(root, "GiftWin/Collect/Text");
}

void LevelCompleted::Start() {
    Bind();
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    Widgets::SetText(tapToNextLevelText, Widgets::Localised(c.loc_tap_to_next_level));
    Widgets::SetText(winNewSkinText, Widgets::Localised(c.loc_win_new_skin));
    Widgets::SetText(chestRoomText, Widgets::Localised(c.loc_chestroom));
    Widgets::SetText(claimx5Text, Widgets::Localised(c.loc_claimx5));
    Widgets::SetText(coinsCollectedText, Widgets::Localised(c.loc_coins_collected));
    Widgets::SetText(noThanksText, Widgets::Localised(c.loc_no_thanks));
    Widgets::SetText(openText, Widgets::Localised(c.loc_open));
    Widgets::SetText(giftReadyText, Widgets::Localised(c.loc_gift_ready));
    Widgets::SetText(collectText, Widgets::Localised(c.loc_collect));
    Widgets::SetText(buyCoinsSkinText, Widgets::Localised(c.loc_unlock_new_skin));
}

void LevelCompleted::Update() {
    // Scaled by frame time: 20 degrees per second over a 0.05 s frame is 1 degree, whatever the
    // frame rate.
    float turn = rotationSpeed * Time::deltaTime;
    if (sun1) sun1->transform()->Rotate({0, 0, turn});
    if (sun2) sun2->transform()->Rotate({0, 0, -turn});
}

void LevelCompleted::Show(int coinsCollected) {
    Bind();
    _coinsCollected = std::max(coinsCollected, 0);
    _coinsBanked = false;
    // Makes callbacks from an earlier showing stale: one that captured 3 finds 4 here and returns.
    ++_showing;
    gameObject()->SetActive(true);
    for (GameObject* o : {Claimx5Coins, CoinsCollected, GiftWin}) Widgets::SetActive(o, false);
    for (Component* c : {(Component*)NextButton, (Component*)chestRoomButton, (Component*)WinNewSkin,
                         (Component*)BuyCoinsNewSkin, (Component*)OpenButton, (Component*)CollectButton})
        Widgets::SetActive(c, false);
    if (NoThanks) {
        NoThanks->gameObject()->SetActive(false);
        NoThanks->transform()->SetLocalScale({1, 1, 1});
    }
    // Re-arms the decline control, which HideNoThanks may have blocked during the last showing.
    _showNoThanks = true;
    if (_bg) {
        Widgets::SetAlpha(_bg, 0);
        Widgets::FadeTo(_bg, 0.5f, 0.5f);
    }
    ScreenHost* host = ScreenHost::Find("level-complete screen");
    int number = host ? host->CurrentLevel().number : 0;
    Widgets::SetText(titleText, number > 0 ? Widgets::Localised(OrvexApp::GameConfig().loc_level, {std::to_string(number)})
                                           : Widgets::Localised(OrvexApp::GameConfig().loc_you_win));
    if (titleText) Widgets::PopIn(titleText->transform(), 0.5f);
    // The way on is there at once; the rewards come in just after, so nothing stands in front of it.
    ShowControl(NextButton);
    // Captured by value, so the callback can compare it with the count at the time it fires. The
    // activeSelf test also drops the reveal if Hide came within the delay.
    int showing = _showing;
    Tween::DelayedCall(kRevealDelay, [this, showing] {
        if (showing == _showing && gameObject()->activeSelf()) Reveal();
    }).SetLink(gameObject());
}

void LevelCompleted::Reveal() {
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    UserProgress& store = UserProgress::Instance();
    SkinsManager& skins = SkinsManager::Instance();
    ScreenHost* host = ScreenHost::Find("level-complete screen");
    ScreenHost::Level level = host ? host->CurrentLevel() : ScreenHost::Level{};
    bool gift = level.gift;
    // A gift level shows the box in place of the other rewards; coins it paid stay owed until the
    // player leaves. Without a box in the layout the level falls through to the ordinary rewards.
    if (gift && giftBox) {
        ShowControl(GiftWin);
        giftBox->InitGift();
        giftBox->EnableBox();
        ShowControl(OpenButton);
        ScheduleNoThanks(config.no_thanks_delay_open_gift);
        return;
    }
    if (_coinsCollected > 0) {
        Widgets::SetText(CoinsCount, std::to_string(_coinsCollected));
        ShowControl(CoinsCollected);
        ShowControl(Claimx5Coins);
        // Decline is offered beside coins, and on quest levels without them, in line with the
        // cases OnNoThanks acts on.
        ScheduleNoThanks(config.no_thanks_delay_claimx5);
    } else if (level.quest) {
        ScheduleNoThanks(config.no_thanks_delay_claimx5);
    }
    // With three keys held the chest room takes the place of both skin offers; the coin controls
    // above stay.
    if (store.KeysCount() >= 3 && ChestRoom::Instance) {
        ShowControl(chestRoomButton);
        return;
    }
    int price = SkinPrices::CoinsSkinPrice(config.coins_skin_price, skins.GetUnlockedCoinsSkinsCount());
    // Buying comes first: the advert skin is considered when no coin skin is locked or the player
    // can't pay. At a price of 500, a player with 499 coins falls through to it.
    if (skins.GetLockedCoinsSkinsCount() > 0 && store.Coins() >= price) {
        Widgets::SetText(buyCoinsSkinPrice, std::to_string(price));
        ShowControl(BuyCoinsNewSkin);
    } else if (skins.GetRandomLockedRewardedSkin() && Random::Rewards().Range(0, 100) < config.win_new_skin_probability) {
        ShowControl(WinNewSkin);
    }
}

void LevelCompleted::ShowControl(Component* control) {
    if (control) ShowControl(control->gameObject());
}

void LevelCompleted::ShowControl(GameObject* control) {
    if (!control) return;
    control->SetActive(true);
    Widgets::PopIn(control->transform(), 0.4f);
}

void LevelCompleted::ScheduleNoThanks(float delay) {
    int showing = _showing;
    Tween::DelayedCall(delay, [this, showing] {
        if (showing == _showing) ShowNoThanks();
    }).SetLink(gameObject());
}

void LevelCompleted::ShowNoThanks() {
    // HideNoThanks clears the flag, so a timer still pending when the player banks or opens the
    // gift brings nothing back.
    if (!_showNoThanks || !noThanksText) return;
    NoThanks->gameObject()->SetActive(true);
    noThanksText->color = {1, 1, 1, 0};
    Widgets::ColorTo(noThanksText, {1, 1, 1, 1}, 0.5f);
}

void LevelCompleted::HideNoThanks() {
    _showNoThanks = false;
    if (!noThanksText) return;
    Widgets::ColorTo(noThanksText, {1, 1, 1, 0}, 0.5f);
    GameObject* decline = noThanksText->gameObject();
    // Switched off once the half-second fade is over; doing it at once would cut the fade short.
    Tween::DelayedCall(0.5f, [decline] { decline->SetActive(false); }).SetLink(decline);
}

void LevelCompleted::Hide() {
    gameObject()->SetActive(false);
    if (ScreenHost* host = ScreenHost::Find("level-complete screen")) {
        host->StopCoinEffect();
        host->StopConfetti();
    }
}

bool LevelCompleted::coinsOwed() const { return _coinsCollected > 0 && !_coinsBanked; }

bool LevelCompleted::BankCoins(int coins, std::function<void()> then) {
    // `then` is not run on this path, so the caller has to go on by itself.
    if (!coinsOwed()) return false;
    // Set before the fly-in starts, so a second press or a late advert callback finds nothing
    // owed.
    _coinsBanked = true;
    if (ScreenHost* host = ScreenHost::Find("level-complete screen")) host->StopCoinEffect();
    Widgets::SetActive(Claimx5Coins, false);
    HideNoThanks();
    if (TopCoins::Instance) TopCoins::Instance->ShowGetCoinsAnimation(Widgets::ScreenCenter(bag), 150, coins, 1.5f, std::move(then));
    else if (then) then();
    return true;
}

void LevelCompleted::OnNext() {
    // The way on banks what the level paid first, as declining does; a second press goes on at once, and
    // the coins still flying land as the screen goes.
    if (BankCoins(_coinsCollected, [] {
            if (ScreenHost* host = ScreenHost::Find("level-complete screen")) host->LoadNextLevel();
        }))
        return;
    // Reached when the level paid nothing, or when an earlier press or the five-fold claim has
    // already started its coins on their way.
    if (ScreenHost* host = ScreenHost::Find("level-complete screen")) host->LoadNextLevel();
}

void LevelCompleted::OnChestRoom() {
    BankCoins(_coinsCollected, nullptr);
    if (ChestRoom::Instance) ChestRoom::Instance->Show();
    Hide();
}

void LevelCompleted::OnClaimx5Coins() {
    // Never an advert for nothing.
    if (!coinsOwed()) return;
    OrvexApp::Kit().ShowRewarded(OrvexApp::AD_REWARDED_COINS_X5, [this, showing = _showing](bool rewarded) {
        // An advert can outlast the showing that started it; without this check its reward would
        // multiply a later level's _coinsCollected.
        if (!rewarded || showing != _showing) return;
        // 120 coins become 600. The 5ll makes the product 64-bit, so 500,000,000 gives
        // 2,500,000,000 and is capped at 2,147,483,647 instead of overflowing.
        const int coins = (int)std::min<int64_t>(5ll * _coinsCollected, std::numeric_limits<int>::max());
        // Next or decline may have banked the coins while the advert ran, hence the second check.
        // Afterwards the player stays here, and Next then leaves at once.
        if (!BankCoins(coins, [this] { Widgets::SetActive(NextButton, true); })) return;
        Widgets::SetText(CoinsCount, std::to_string(coins));
        Widgets::Pulse(CoinsCount ? CoinsCount->transform() : nullptr);
    });
}

void LevelCompleted::OnNoThanks() {
    ScreenHost* host = ScreenHost::Find("level-complete screen");
    if (!host) return;
    ScreenHost::Level level = host->CurrentLevel();
    if (coinsOwed()) {
        BankCoins(_coinsCollected, [] {
            UserProgress::Instance().SaveToDisk();
            if (ScreenHost* host = ScreenHost::Find("level-complete screen")) host->LoadNextLevel();
        });
    } else if (level.quest || level.gift) {
        // Nothing is owed, so the level is left at once. On a level that is neither quest nor
        // gift, a press with nothing owed has no effect.
        host->StopConfetti();
        host->LoadNextLevel();
    }
}

void LevelCompleted::OnWinNewSkin() {
    // Hidden first so the same offer can't be pressed twice. OnNext goes along as the callback, so
    // coins still owed are banked before leaving.
    Widgets::SetActive(WinNewSkin, false);
    if (CustomizeScreen::Instance) CustomizeScreen::Instance->ShowWinRewarded([this] { OnNext(); });
}

void LevelCompleted::OnBuyCoinsSkin() {
    if (CustomizeScreen::Instance) CustomizeScreen::Instance->BuyCoinsSkin([this] { OnNext(); });
}

void LevelCompleted::OnOpenGift() {
    OrvexApp::Kit().ShowRewarded(OrvexApp::AD_REWARDED_OPEN_GIFT, [this](bool rewarded) {
        // Without the reward nothing changes here: the box stays shut, and Open and the decline
        // control are left as they were.
        if (!rewarded) return;
        Widgets::SetActive(OpenButton, false);
        HideNoThanks();
        int showing = _showing;
        Tween::DelayedCall(0.5f, [this, showing] {
            if (showing == _showing) ShowControl(CollectButton);
        }).SetLink(gameObject());
        if (ScreenHost* host = ScreenHost::Find("level-complete screen")) host->StopConfetti();
        if (giftBox) giftBox->Open();
    });
}

void LevelCompleted::OnCollectGift() {
    Widgets::SetActive(CollectButton, false);
    // Going through OnNext also banks coins the gift level paid, which Reveal did not show.
    if (giftBox) giftBox->Collect([this] { OnNext(); });
}

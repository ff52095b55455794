#include "screens/CustomizeScreen.h"
#include <algorithm>
#include <string>
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/DailySkinClock.h"
#include "progression/SkinChoosing.h"
#include "progression/SkinPrices.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/CellGrid.h"
#include "screens/DailySkins.h"
#include "screens/NewSkinPopup.h"
#include "screens/ScrollPager.h"
#include "screens/SkinItem.h"
#include "screens/Widgets.h"

namespace {
const char* const kPageNames[] = {"Coins", "Chests", "Rewarded", "Daily"};
}

void CustomizeScreen::Awake() {
    Instance = this;
}

void CustomizeScreen::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void CustomizeScreen::Bind() {
    if (_bound) return;
    _bound.value = true;
    Transform* root = transform();
    titleText = Widgets::Find<Text>(root, "Header/Title");
    balanceText = Widgets::Find<Text>(root, "Header/Balance");
    pages = Widgets::Find<ScrollPager>(root, "Pages");
    coinsSkinsPage = Widgets::Find<CellGrid>(root, "Pages/Content/Coins");
    chestsSkinsPage = Widgets::Find<CellGrid>(root, "Pages/Content/Chests");
    rewardedSkinsPage = Widgets::Find<CellGrid>(root, "Pages/Content/Rewarded");
    dailySkinsPage = Widgets::Find<CellGrid>(root, "Pages/Content/Daily");
    pagesActions.clear();
    for (const char* name : kPageNames) pagesActions.push_back(Widgets::FindObject(root, std::string("Actions/") + name));
    buyCoinsSkinBtn = Widgets::Find<Button>(root, "Actions/Coins/Buy");
    unlockRandomText = Widgets::Find<Text>(root, "Actions/Coins/Buy/Text");
    buyCoinsSkinPrice = Widgets::Find<Text>(root, "Actions/Coins/Buy/Price");
    openChestText = Widgets::Find<Text>(root, "Actions/Chests/Text");
    keys.clear();
    for (int i = 0; i < 3; ++i)
        if (auto* k = Widgets::Find<Image>(root, "Actions/Chests/Keys/Key" + std::to_string(i))) keys.push_back(k);
    winASkinText = Widgets::Find<Text>(root, "Actions/Rewarded/Title");
    watchAdSkinButton = Widgets::Find<Button>(root, "Actions/Rewarded/Free");
    rewatchAdButtonText = Widgets::Find<Text>(root, "Actions/Rewarded/Free/Text");
    buyRewardedSkinBtn = Widgets::Find<Button>(root, "Actions/Rewarded/Buy");
    buyRewardedSkinPrice = Widgets::Find<Text>(root, "Actions/Rewarded/Buy/Price");
    playDailyText = Widgets::Find<Text>(root, "Actions/Daily/Play/Text");
    playDailyCounterText = Widgets::Find<Text>(root, "Actions/Daily/Counter");
}

void CustomizeScreen::Start() {
    Bind();
    if (_started) return;
    _started = true;
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    if (pages) pages->AddGotoPageListener([this](const ScrollPager::GoToPageEventArgs& e) { ShowPageActions(e.PageIndex); });
    ShowPageActions(CoinsPage);
    _lastTimeRewardedSkinAdWasWatched = -10000;
    Widgets::SetText(titleText, Widgets::Localised(c.loc_customize));
    Widgets::SetText(unlockRandomText, Widgets::Localised(c.loc_unlock_random));
    Widgets::SetText(openChestText, Widgets::Localised(c.loc_open_chest_to_unlock));
    Widgets::SetText(winASkinText, Widgets::Localised(c.loc_win_a_skin));
    Widgets::SetText(rewatchAdButtonText, Widgets::Localised(c.loc_free));
    Widgets::SetText(playDailyText, Widgets::Localised(c.loc_play_daily));
    if (c.use_daily_skins <= 0 && pages) pages->DisablePage(DailyPage);
}

CellGrid* CustomizeScreen::PageGrid(int page) const {
    switch (page) {
    case CoinsPage: return coinsSkinsPage;
    case ChestsPage: return chestsSkinsPage;
    case RewardedPage: return rewardedSkinsPage;
    case DailyPage: return dailySkinsPage;
    default: return nullptr;
    }
}

void CustomizeScreen::FillPage(CellGrid* page, const std::vector<std::shared_ptr<Skin>>& skins) {
    if (!page) return;
    const auto& cells = page->Fill((int)skins.size());
    for (size_t i = 0; i < skins.size() && i < cells.size(); ++i)
        if (auto* item = cells[i]->GetComponent<SkinItem>()) item->ShowForSkin(skins[i].get());
}

void CustomizeScreen::PaintButton(Button* button, Text* label, bool on) {
    if (button) button->SetInteractable(on);
    if (label) label->color = on ? buttonTextColor : buttonTextLockedColor;
}

void CustomizeScreen::Show() {
    Bind();
    gameObject()->SetActive(true);
    Start();
    SkinsManager& skins = SkinsManager::Instance();
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    FillPage(coinsSkinsPage, skins.coinsSkins);
    int lockedCoins = skins.GetLockedCoinsSkinsCount();
    PaintButton(buyCoinsSkinBtn, unlockRandomText, lockedCoins > 0);
    _unlockCoinsSkinPrice = SkinPrices::CoinsSkinPrice(config.coins_skin_price, (int)skins.coinsSkins.size() - lockedCoins);
    Widgets::SetText(buyCoinsSkinPrice, std::to_string(_unlockCoinsSkinPrice));
    FillPage(chestsSkinsPage, skins.chestSkins);
    int held = std::min(UserProgress::Instance().KeysCount(), (int)keys.size());
    for (int i = 0; i < (int)keys.size(); ++i) keys[i]->color = i < held ? ColorF{1, 1, 1, 1} : keyNoColor;
    FillPage(rewardedSkinsPage, skins.rewardedSkins);
    _rewardedLockedCount = 0;
    for (const auto& s : skins.rewardedSkins) _rewardedLockedCount += !s->Unlocked;
    PaintButton(watchAdSkinButton, rewatchAdButtonText, _rewardedLockedCount > 0);
    PaintButton(buyRewardedSkinBtn, nullptr, _rewardedLockedCount > 0);
    Widgets::SetText(buyRewardedSkinPrice, std::to_string(config.rewarded_skin_price));
    FillPage(dailySkinsPage, skins.dailySkins);
}

void CustomizeScreen::Hide() {
    gameObject()->SetActive(false);
    _choosing = false;
    auto action = std::move(_onClose);
    _onClose = nullptr;
    if (action) action();
}

void CustomizeScreen::Update() {
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    if (auto label = SkinPrices::AdvertCooldownLabel(config.rewarded_skin_ad_interval, Time::timeAsDouble, _lastTimeRewardedSkinAdWasWatched)) {
        if (watchAdSkinButton) watchAdSkinButton->SetInteractable(false);
        Widgets::SetText(rewatchAdButtonText, *label);
    } else {
        Widgets::SetText(rewatchAdButtonText, Widgets::Localised(config.loc_free));
        if (watchAdSkinButton && !_choosing) watchAdSkinButton->SetInteractable(_rewardedLockedCount > 0);
    }
    if (buyCoinsSkinPrice && buyCoinsSkinBtn)
        buyCoinsSkinPrice->color = buyCoinsSkinBtn->interactable() ? priceColor : priceLockedColor;
    if (buyRewardedSkinPrice && buyRewardedSkinBtn)
        buyRewardedSkinPrice->color = buyRewardedSkinBtn->interactable() ? priceColor : priceLockedColor;
    if (balanceText) Widgets::SetText(balanceText, std::to_string(UserProgress::Instance().Coins()));
    int left = DailySkins::GetSecondsBeforeNewDailySkin();
    Widgets::SetText(playDailyCounterText, left > 0 ? DailySkinClock::Format(left) : std::string());
}

std::vector<SkinItem*> CustomizeScreen::FindLockedSkins(int page) const {
    std::vector<SkinItem*> out;
    CellGrid* grid = PageGrid(page);
    if (!grid) return out;
    for (GameObject* cell : grid->cells()) {
        if (!cell->activeSelf()) continue;
        auto* item = cell->GetComponent<SkinItem>();
        if (item && item->connectedSkin && !item->connectedSkin->Unlocked) out.push_back(item);
    }
    return out;
}

SkinItem* CustomizeScreen::FindSkinItem(int page, const Skin* skin) const {
    for (SkinItem* item : FindLockedSkins(page))
        if (item->connectedSkin == skin) return item;
    return nullptr;
}

void CustomizeScreen::ShowPageActions(int index) {
    for (GameObject* bar : pagesActions) Widgets::SetActive(bar, false);
    // The daily page may have been removed, so page indices past it still name the same bars.
    if (index >= 0 && index < (int)pagesActions.size()) Widgets::SetActive(pagesActions[index], true);
}

void CustomizeScreen::UnlockSkinItem(SkinItem* item) {
    if (!item || !item->connectedSkin) return;
    Skin* skin = item->connectedSkin;
    NewSkinPopup::Show(*skin, [item, skin] { item->ShowForSkin(skin); });
}

void CustomizeScreen::OnCoinsSkins_UnlockRandom() {
    UserProgress& store = UserProgress::Instance();
    std::vector<SkinItem*> locked = FindLockedSkins(CoinsPage);
    if (locked.empty() || store.Coins() < _unlockCoinsSkinPrice || _choosing) return;
    if (buyCoinsSkinBtn) buyCoinsSkinBtn->SetInteractable(false);
    store.SetCoins(store.Coins() - _unlockCoinsSkinPrice);
    store.SaveToDisk();
    _unlockCoinsSkinPrice += OrvexApp::GameConfig().coins_skin_price;
    Widgets::SetText(buyCoinsSkinPrice, std::to_string(_unlockCoinsSkinPrice));
    StartRoutine(Choose(locked, nullptr, [this](SkinItem* chosen) {
        if (chosen) UnlockSkinItem(chosen);
        if (buyCoinsSkinBtn) buyCoinsSkinBtn->SetInteractable(!FindLockedSkins(CoinsPage).empty());
    }));
}

void CustomizeScreen::OnRewardedSkin_Buy() {
    UserProgress& store = UserProgress::Instance();
    int price = OrvexApp::GameConfig().rewarded_skin_price;
    std::vector<SkinItem*> locked = FindLockedSkins(RewardedPage);
    if (locked.empty() || store.Coins() < price || _choosing) return;
    if (buyRewardedSkinBtn) buyRewardedSkinBtn->SetInteractable(false);
    store.SetCoins(store.Coins() - price);
    store.SaveToDisk();
    StartRoutine(Choose(locked, nullptr, [this](SkinItem* chosen) {
        if (chosen) {
            UnlockSkinItem(chosen);
            --_rewardedLockedCount;
        }
        if (buyRewardedSkinBtn) buyRewardedSkinBtn->SetInteractable(_rewardedLockedCount > 0);
    }));
}

void CustomizeScreen::OnRewardedSkin_Free() {
    if (_choosing) return;
    _lastTimeRewardedSkinAdWasWatched = Time::timeAsDouble;
    OrvexApp::Kit().ShowRewarded(OrvexApp::AD_REWARDED_UNLOCK_REWARDED_SKIN, [this](bool rewarded) {
        if (!rewarded || !gameObject()->activeInHierarchy()) return;
        Skin* near = SkinsManager::Instance().GetLockedRewardedSkinWithOneAdViewToUnlock();
        SkinItem* preferred = near ? FindSkinItem(RewardedPage, near) : nullptr;
        StartRoutine(Choose(FindLockedSkins(RewardedPage), preferred, [this](SkinItem* chosen) {
            if (!chosen || !chosen->connectedSkin) return;
            Skin* skin = chosen->connectedSkin;
            chosen->Highlight = true;
            skin->SetWatchedRewarded(skin->WatchedRewarded() + 1);
            chosen->UpdateRewardedCounter(0.5f);
            StartRoutine([](SkinItem* cell) -> Routine {
                co_await Seconds(0.5f);
                cell->Highlight = false;
            }(chosen));
            if (skin->WatchedRewarded() >= skin->rewardedPrice) {
                UnlockSkinItem(chosen);
                --_rewardedLockedCount;
            }
        }));
    });
}

void CustomizeScreen::OnPlayDaily() {
    if (DailySkins::Instance) DailySkins::Instance->ShowIfNeeded();
}

Routine CustomizeScreen::Choose(std::vector<SkinItem*> cells, SkinItem* preferred, std::function<void(SkinItem*)> done) {
    int preferredIndex = -1;
    for (int i = 0; i < (int)cells.size(); ++i)
        if (cells[i] == preferred) preferredIndex = i;
    SkinChoosing::Plan plan = SkinChoosing::Make((int)cells.size(), preferredIndex);
    _choosing = true;
    for (const SkinChoosing::Step& step : plan.steps) {
        cells[step.cell]->Highlight = step.highlight;
        if (step.seconds > 0) co_await Seconds(step.seconds);
    }
    _choosing = false;
    done(plan.chosen >= 0 ? cells[plan.chosen] : nullptr);
}

void CustomizeScreen::ShowWinRewarded(std::function<void()> onClose) {
    _onClose = std::move(onClose);
    Show();
    StartRoutine(AutomaticOffer(RewardedPage, true));
}

void CustomizeScreen::BuyCoinsSkin(std::function<void()> onClose) {
    _onClose = std::move(onClose);
    Show();
    StartRoutine(AutomaticOffer(CoinsPage, false));
}

Routine CustomizeScreen::AutomaticOffer(int page, bool advert) {
    co_await NextFrame();
    co_await NextFrame();
    if (pages) pages->GotoPage(page, false);
    co_await NextFrame();
    co_await NextFrame();
    if (advert) OnRewardedSkin_Free();
    else OnCoinsSkins_UnlockRandom();
}

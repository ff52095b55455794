/*
 * Runs the skin shop: four pages of cells, a bar of actions for each page, and the purchases and
 * adverts that unlock skins. Show refills the pages and prices from SkinsManager and UserProgress,
 * and Update keeps the cool-down, balance and dimming current. A purchase is paid first, then
 * Choose plays the highlight over the locked cells and hands the chosen one to a callback, which
 * opens the new-skin pop-up. While _choosing is set, further purchases, adverts and OnBack are
 * refused. Bind must come before anything that uses the widgets, so both Show and Start call it.
 */
#include "screens/CustomizeScreen.h"
#include <algorithm>
#include <string>
#include "platform/tween/Tween.h"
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
// The order must match the Page enum: Bind pushes one action bar for each name, and
// ShowPageActions uses the page number as an index into that list.
const char* const kPageNames[] = {"Coins", "Chests", "Rewarded", "Daily"};
}

void CustomizeScreen::Awake() {
    Instance = this;
}

void CustomizeScreen::OnDestroy() {
    // Leaves Instance alone when another screen has since replaced this one.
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
    // A bar that is not found still takes its place in the list, so the later bars keep their page
    // numbers.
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
    playDailyButton = Widgets::Find<Button>(root, "Actions/Daily/Play");
    playDailyText = Widgets::Find<Text>(root, "Actions/Daily/Play/Text");
    hint = Widgets::FindObject(root, "Hint");
    hintText = Widgets::Find<Text>(root, "Hint/Text");
    playDailyCounterText = Widgets::Find<Text>(root, "Actions/Daily/Counter");
}

void CustomizeScreen::Start() {
    Bind();
    // Show calls Start directly, so it can run more than once. The flag keeps a second page
    // listener from being added.
    if (_started) return;
    _started = true;
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    if (pages) pages->AddGotoPageListener([this](const ScrollPager::GoToPageEventArgs& e) { ShowPageActions(e.PageIndex); });
    ShowPageActions(CoinsPage);
    Widgets::SetText(titleText, Widgets::Localised(c.loc_customize));
    Widgets::SetText(unlockRandomText, Widgets::Localised(c.loc_unlock_random));
    Widgets::SetText(openChestText, Widgets::Localised(c.loc_open_chest_to_unlock));
    Widgets::SetText(winASkinText, Widgets::Localised(c.loc_win_a_skin));
    Widgets::SetText(rewatchAdButtonText, Widgets::Localised(c.loc_free));
    Widgets::SetText(playDailyText, Widgets::Localised(c.loc_play_daily));
    if (c.use_daily_skins <= 0 && pages) pages->DisablePage(DailyPage);
}

// Maps a page number to its grid. An unknown page gives nullptr, which FindLockedSkins turns into
// an empty list.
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
    // The loop stops at the shorter of the two lists, so a grid that returns fewer cells than
    // there are skins is not read past its end. Each cell receives a raw pointer, while the shared
    // pointers in the skin list keep the skin alive.
    const auto& cells = page->Fill((int)skins.size());
    for (size_t i = 0; i < skins.size() && i < cells.size(); ++i)
        if (auto* item = cells[i]->GetComponent<SkinItem>()) item->ShowForSkin(skins[i].get());
}

double CustomizeScreen::ClockSeconds() { return (double)DailySkinClock::NowTicks() / DailySkinClock::kTicksPerSecond; }

double CustomizeScreen::RewardedAdAskedSeconds(double now) {
    const int64_t ticks = DailySkinClock::ParseTimestamp(UserProgress::Instance().GetString(kRewardedAdAskedKey));
    return std::min(now, (double)ticks / DailySkinClock::kTicksPerSecond);
}

bool CustomizeScreen::DailySkinDue() const {
    const auto& daily = SkinsManager::Instance().dailySkins;
    // This check is needed because GetSecondsBeforeNewDailySkin also returns 0 when no daily skin
    // is left to unlock. Without it, the play button would look ready after the last one.
    const bool anyLocked = std::any_of(daily.begin(), daily.end(), [](const auto& s) { return !s->Unlocked; });
    return anyLocked && DailySkins::GetSecondsBeforeNewDailySkin() <= 0;
}

// Buttons that cannot act stay pressable but dimmed, so a press can say why; the choosing animation
// alone makes them not interactable while it runs.
void CustomizeScreen::PaintButtons() {
    SkinsManager& skins = SkinsManager::Instance();
    const int coins = UserProgress::Instance().Coins();
    // Uses the price last written to the label by Show or by a purchase, so the dimming always
    // agrees with the number the player sees.
    const bool coinsSkin = skins.GetLockedCoinsSkinsCount() > 0 && coins >= _unlockCoinsSkinPrice;
    const bool rewardedSkin = _rewardedLockedCount > 0 && coins >= OrvexApp::GameConfig().rewarded_skin_price;
    if (buyCoinsSkinBtn) buyCoinsSkinBtn->SetDimmed(!coinsSkin);
    if (buyRewardedSkinBtn) buyRewardedSkinBtn->SetDimmed(!rewardedSkin);
    if (playDailyButton) playDailyButton->SetDimmed(!DailySkinDue());
    if (unlockRandomText) unlockRandomText->color = coinsSkin ? buttonTextColor : buttonTextLockedColor;
    // The price colours read the buttons' state back, so this has to follow the SetDimmed calls
    // above. A button that is switched off during a choice greys its price too, even when the
    // coins would suffice.
    auto acts = [](const Button* b) { return b && b->interactable() && !b->dimmed(); };
    if (buyCoinsSkinPrice) buyCoinsSkinPrice->color = acts(buyCoinsSkinBtn) ? priceColor : priceLockedColor;
    if (buyRewardedSkinPrice) buyRewardedSkinPrice->color = acts(buyRewardedSkinBtn) ? priceColor : priceLockedColor;
}

void CustomizeScreen::ShowReason(const std::string& reason) {
    if (!hint) return;
    Widgets::SetText(hintText, reason);
    hint->SetActive(true);
    Widgets::PopIn(hint->transform(), 0.3f);
    // The earlier timer must go before a new one starts. With reasons shown at 0 s and 1 s, the
    // first timer would otherwise hide the second message at 1.6 s instead of 2.6 s.
    _hintTimer.Kill();
    GameObject* shown = hint;
    _hintTimer = Tween::DelayedCall(kHintSeconds, [shown] { shown->SetActive(false); }).SetLink(shown);
}

// Finds the page by looking for the item's game object among each grid's cells, as the item itself
// is not asked for its page. A daily cell behaves like the play button: it opens the offer when
// one is due and otherwise shows the reason.
void CustomizeScreen::OnLockedSkin(const SkinItem* item) {
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    auto on = [item](const CellGrid* grid) {
        return grid && std::find(grid->cells().begin(), grid->cells().end(), item->gameObject()) != grid->cells().end();
    };
    if (on(coinsSkinsPage)) ShowReason(Widgets::Localised(c.loc_unlock_random_to_get));
    else if (on(chestsSkinsPage)) ShowReason(Widgets::Localised(c.loc_open_chest_to_unlock));
    else if (on(rewardedSkinsPage)) ShowReason(Widgets::Localised(c.loc_watch_adverts_to_get));
    else if (on(dailySkinsPage)) OnPlayDaily();
}

void CustomizeScreen::Show() {
    Bind();
    gameObject()->SetActive(true);
    // Called by hand so that the page listener and the fixed texts are in place before the pages
    // are filled; on later openings it returns early.
    Start();
    SkinsManager& skins = SkinsManager::Instance();
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    FillPage(coinsSkinsPage, skins.coinsSkins);
    int lockedCoins = skins.GetLockedCoinsSkinsCount();
    // A purchase switches this button off until its choice lands. Opening the screen switches it
    // on again, whatever state it was left in.
    if (buyCoinsSkinBtn) buyCoinsSkinBtn->SetInteractable(true);
    // The second argument is the number already unlocked: with 10 coins skins of which 7 are
    // locked, the price is worked out for 3.
    _unlockCoinsSkinPrice = SkinPrices::CoinsSkinPrice(config.coins_skin_price, (int)skins.coinsSkins.size() - lockedCoins);
    Widgets::SetText(buyCoinsSkinPrice, std::to_string(_unlockCoinsSkinPrice));
    FillPage(chestsSkinsPage, skins.chestSkins);
    // Capped at the number of key images, so 5 keys held with 3 images light all three. With 1
    // key, the first is lit and the others take keyNoColor.
    int held = std::min(UserProgress::Instance().KeysCount(), (int)keys.size());
    for (int i = 0; i < (int)keys.size(); ++i) keys[i]->color = i < held ? ColorF{1, 1, 1, 1} : keyNoColor;
    FillPage(rewardedSkinsPage, skins.rewardedSkins);
    _rewardedLockedCount = 0;
    // Each locked skin adds 1. This count is taken only here, so the unlock callbacks have to
    // lower it themselves while the screen stays open.
    for (const auto& s : skins.rewardedSkins) _rewardedLockedCount += !s->Unlocked;
    if (watchAdSkinButton) watchAdSkinButton->SetInteractable(_rewardedLockedCount > 0);
    if (rewatchAdButtonText) rewatchAdButtonText->color = _rewardedLockedCount > 0 ? buttonTextColor : buttonTextLockedColor;
    if (buyRewardedSkinBtn) buyRewardedSkinBtn->SetInteractable(true);
    Widgets::SetText(buyRewardedSkinPrice, std::to_string(config.rewarded_skin_price));
    FillPage(dailySkinsPage, skins.dailySkins);
    Widgets::SetActive(hint, false);
    PaintButtons();
}

void CustomizeScreen::Hide() {
    gameObject()->SetActive(false);
    // If this stayed set, the next opening would refuse every purchase, advert and press of back.
    _choosing = false;
    // The callback is moved out and the member cleared before the call, so it runs once only, and
    // a callback that opens this screen again can store a new one without losing it.
    auto action = std::move(_onClose);
    _onClose = nullptr;
    if (action) action();
}

void CustomizeScreen::Update() {
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    const double now = ClockSeconds();
    // A label comes back while the cool-down runs, and it replaces the button's text. Without one,
    // the button gets its normal text back and follows the number of locked skins.
    if (auto label = SkinPrices::AdvertCooldownLabel(config.rewarded_skin_ad_interval, now, RewardedAdAskedSeconds(now))) {
        if (watchAdSkinButton) watchAdSkinButton->SetInteractable(false);
        Widgets::SetText(rewatchAdButtonText, *label);
    } else {
        Widgets::SetText(rewatchAdButtonText, Widgets::Localised(config.loc_free));
        // During a choice the button is left as it is; the first frame after the choice lands sets
        // it again.
        if (watchAdSkinButton && !_choosing) watchAdSkinButton->SetInteractable(_rewardedLockedCount > 0);
    }
    PaintButtons();
    if (balanceText) Widgets::SetText(balanceText, std::to_string(UserProgress::Instance().Coins()));
    int left = DailySkins::GetSecondsBeforeNewDailySkin();
    // Zero covers both a skin that is due and a list with none left, and in either case the
    // counter is blank.
    Widgets::SetText(playDailyCounterText, left > 0 ? DailySkinClock::Format(left) : std::string());
}

// Collects the candidates for a choice in cell order. Inactive cells are passed over, as are cells
// with no skin or with an unlocked one, so the result holds no null pointers and Choose can use
// each entry directly.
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

// Searches locked cells only, so a skin that is already unlocked gives nullptr even when its cell
// is on the page.
SkinItem* CustomizeScreen::FindSkinItem(int page, const Skin* skin) const {
    for (SkinItem* item : FindLockedSkins(page))
        if (item->connectedSkin == skin) return item;
    return nullptr;
}

void CustomizeScreen::ShowPageActions(int index) {
    // All bars go off first, so an index outside the list leaves none showing.
    for (GameObject* bar : pagesActions) Widgets::SetActive(bar, false);
    // The daily page may have been removed, so page indices past it still name the same bars.
    if (index >= 0 && index < (int)pagesActions.size()) Widgets::SetActive(pagesActions[index], true);
}

void CustomizeScreen::UnlockSkinItem(SkinItem* item) {
    if (!item || !item->connectedSkin) return;
    Skin* skin = item->connectedSkin;
    // The cell is redrawn from the pop-up's callback, so it takes on its new look when that runs,
    // not at the moment the choice lands.
    NewSkinPopup::Show(*skin, [item, skin] { item->ShowForSkin(skin); });
}

void CustomizeScreen::OnCoinsSkins_UnlockRandom() {
    UserProgress& store = UserProgress::Instance();
    std::vector<SkinItem*> locked = FindLockedSkins(CoinsPage);
    // Tested before the other refusals, so a press during the animation does nothing and shows no
    // hint.
    if (_choosing) return;
    if (locked.empty()) return ShowReason(Widgets::Localised(OrvexApp::GameConfig().loc_every_skin_yours));
    if (store.Coins() < _unlockCoinsSkinPrice) return ShowReason(Widgets::Localised(OrvexApp::GameConfig().loc_not_enough_coins));
    if (buyCoinsSkinBtn) buyCoinsSkinBtn->SetInteractable(false);
    // The coins are taken and saved before the animation starts, so quitting halfway through
    // cannot bring them back.
    store.SetCoins(store.Coins() - _unlockCoinsSkinPrice);
    store.SaveToDisk();
    // The label moves on to the next price at once: with a coins_skin_price of 100, a price of 300
    // becomes 400 while the cells are still flashing.
    _unlockCoinsSkinPrice += OrvexApp::GameConfig().coins_skin_price;
    Widgets::SetText(buyCoinsSkinPrice, std::to_string(_unlockCoinsSkinPrice));
    StartRoutine(Choose(locked, nullptr, [this](SkinItem* chosen) {
        if (chosen) UnlockSkinItem(chosen);
        if (buyCoinsSkinBtn) buyCoinsSkinBtn->SetInteractable(true);
    }));
}

void CustomizeScreen::OnRewardedSkin_Buy() {
    UserProgress& store = UserProgress::Instance();
    int price = OrvexApp::GameConfig().rewarded_skin_price;
    std::vector<SkinItem*> locked = FindLockedSkins(RewardedPage);
    if (_choosing) return;
    if (locked.empty()) return ShowReason(Widgets::Localised(OrvexApp::GameConfig().loc_every_skin_yours));
    if (store.Coins() < price) return ShowReason(Widgets::Localised(OrvexApp::GameConfig().loc_not_enough_coins));
    if (buyRewardedSkinBtn) buyRewardedSkinBtn->SetInteractable(false);
    // Paid and saved ahead of the animation, as for coins skins, but this price is fixed and does
    // not rise with each purchase.
    store.SetCoins(store.Coins() - price);
    store.SaveToDisk();
    StartRoutine(Choose(locked, nullptr, [this](SkinItem* chosen) {
        if (chosen) {
            UnlockSkinItem(chosen);
            // Keeps the count in step without refilling the page. PaintButtons and Update read it
            // to decide whether the advert and buy buttons can act.
            --_rewardedLockedCount;
        }
        if (buyRewardedSkinBtn) buyRewardedSkinBtn->SetInteractable(true);
    }));
}

void CustomizeScreen::OnRewardedSkin_Free() {
    if (_choosing) return;
    // The cool-down starts when the advert is asked for, paid or not, and is kept as a time so a restart
    // does not give the advert again.
    UserProgress& store = UserProgress::Instance();
    store.SetString(kRewardedAdAskedKey, std::to_string(DailySkinClock::NowTicks()));
    store.SaveToDisk();
    OrvexApp::Kit().ShowRewarded(OrvexApp::AD_REWARDED_UNLOCK_REWARDED_SKIN, [this](bool rewarded) {
        // The answer comes back later, when the screen may have been closed. A step is given only
        // for a rewarded advert with the screen still active.
        if (!rewarded || !gameObject()->activeInHierarchy()) return;
        Skin* near = SkinsManager::Instance().GetLockedRewardedSkinWithOneAdViewToUnlock();
        // A skin that needs one more view is preferred, so the advert can finish it. If there is
        // none, or its cell is not found, nullptr leaves the choice to the plan.
        SkinItem* preferred = near ? FindSkinItem(RewardedPage, near) : nullptr;
        StartRoutine(Choose(FindLockedSkins(RewardedPage), preferred, [this](SkinItem* chosen) {
            if (!chosen || !chosen->connectedSkin) return;
            Skin* skin = chosen->connectedSkin;
            chosen->Highlight = true;
            skin->SetWatchedRewarded(skin->WatchedRewarded() + 1);
            chosen->UpdateRewardedCounter(0.5f);
            // The cell is a parameter and not a capture because the coroutine outlives this
            // temporary lambda. Parameters are copied into the coroutine's frame, while captures
            // would be gone after the first wait.
            StartRoutine([](SkinItem* cell) -> Routine {
                co_await Seconds(0.5f);
                cell->Highlight = false;
            }(chosen));
            // With a rewardedPrice of 3 and 2 views so far, this view makes 3 and unlocks the
            // skin. From 1 view it only moves the counter to 2.
            if (skin->WatchedRewarded() >= skin->rewardedPrice) {
                UnlockSkinItem(chosen);
                --_rewardedLockedCount;
            }
        }));
    });
}

void CustomizeScreen::OnPlayDaily() {
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    if (DailySkinDue()) {
        if (DailySkins::Instance) DailySkins::Instance->ShowIfNeeded();
        return;
    }
    const int left = DailySkins::GetSecondsBeforeNewDailySkin();
    // Reached only when no skin is due. Time left means one is still to come; with no time left,
    // the reason must be that all are unlocked.
    ShowReason(left > 0 ? Widgets::Localised(c.loc_next_daily_skin, {DailySkinClock::Format(left)})
                        : Widgets::Localised(c.loc_every_skin_yours));
}

// The list and the callback are taken by value because they are used again after each wait, when
// the caller's own copies may no longer exist.
Routine CustomizeScreen::Choose(std::vector<SkinItem*> cells, SkinItem* preferred, std::function<void(SkinItem*)> done) {
    // Stays at -1 when preferred is null, since the cells passed in are never null.
    int preferredIndex = -1;
    for (int i = 0; i < (int)cells.size(); ++i)
        if (cells[i] == preferred) preferredIndex = i;
    SkinChoosing::Plan plan = SkinChoosing::Make((int)cells.size(), preferredIndex);
    _choosing = true;
    for (const SkinChoosing::Step& step : plan.steps) {
        cells[step.cell]->Highlight = step.highlight;
        // Steps without a duration run straight on to the next, so one cell can go dark and
        // another light up in the same frame.
        if (step.seconds > 0) co_await Seconds(step.seconds);
    }
    // Cleared before the callback, so that whatever it opens or switches on already finds the
    // screen free to act.
    _choosing = false;
    done(plan.chosen >= 0 ? cells[plan.chosen] : nullptr);
}

void CustomizeScreen::OnBack() {
    // The coins or the advert are paid when the choice starts; leaving before it lands would lose the skin.
    if (_choosing) return;
    Hide();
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

// Turns to the page and then calls the same handler as the button, so the usual checks apply:
// BuyCoinsSkin with too few coins shows the reason and takes nothing. Show must come first,
// because the handlers look for locked skins in the filled cells.
Routine CustomizeScreen::AutomaticOffer(int page, bool advert) {
    co_await NextFrame();
    co_await NextFrame();
    if (pages) pages->GotoPage(page, false);
    co_await NextFrame();
    co_await NextFrame();
    if (advert) OnRewardedSkin_Free();
    else OnCoinsSkins_UnlockRandom();
}

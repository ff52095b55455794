/*
 * Offers the next locked daily skin and unlocks it when the player collects it. ShowIfNeeded
 * checks the setting, the list and the clock, then Show fills the grid and remembers the offered
 * skin and its cell, which Update makes blink. OnCollect records the unlock and the time, and its
 * pop-up callback puts the skin on and closes the screen. The time is kept in UserProgress as
 * text, and the static methods work out the remaining wait from it.
 */
#include "screens/DailySkins.h"
#include <ctime>
#include <string>
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progression/DailyReminders.h"
#include "progression/DailySkinClock.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/CellGrid.h"
#include "screens/NewSkinPopup.h"
#include "screens/ScreenHost.h"
#include "screens/SkinItem.h"
#include "screens/Widgets.h"

void DailySkins::Awake() {
    Instance = this;
}

void DailySkins::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DailySkins::Bind() {
    if (_bound) return;
    _bound.value = true;
    titleText = Widgets::Find<Text>(transform(), "Content/Title");
    playDailyText = Widgets::Find<Text>(transform(), "Content/PlayDaily");
    collectText = Widgets::Find<Text>(transform(), "Content/Collect/Text");
    dailySkinsPage = Widgets::Find<CellGrid>(transform(), "Content/Skins");
}

void DailySkins::Start() {
    Bind();
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    Widgets::SetText(titleText, Widgets::Localised(c.loc_daily_skins));
    Widgets::SetText(collectText, Widgets::Localised(c.loc_collect));
    Widgets::SetText(playDailyText, Widgets::Localised(c.loc_play_daily));
}

int64_t DailySkins::LastDayRewardTimestamp() {
    return DailySkinClock::ParseTimestamp(UserProgress::Instance().GetString(kTimestampKey));
}

void DailySkins::SetLastDayRewardTimestamp(int64_t ticks) {
    UserProgress::Instance().SetString(kTimestampKey, std::to_string(ticks));
}

int DailySkins::GetSecondsBeforeNewDailySkin() {
    // With every daily skin unlocked there is nothing to wait for, so the answer is 0, the same as
    // for a skin that is due. Callers that need to tell the two apart must check for a locked skin
    // themselves.
    if (!SkinsManager::Instance().GetFirstLockedDailySkin()) return 0;
    return DailySkinClock::SecondsLeft(DailySkinClock::NowTicks(), LastDayRewardTimestamp());
}

std::string DailySkins::GetTimeBeforeNextDailySkin() { return DailySkinClock::Format(GetSecondsBeforeNewDailySkin()); }

void DailySkins::ShowIfNeeded() {
    if (OrvexApp::GameConfig().use_daily_skins <= 0) return;
    Skin* candidate = SkinsManager::Instance().GetFirstLockedDailySkin();
    if (!candidate) return;
    if (DailySkinClock::IsDue(DailySkinClock::NowTicks(), LastDayRewardTimestamp())) Show(candidate);
}

void DailySkins::Show(Skin* skin) {
    Bind();
    _rewardedSkin = skin;
    // Cleared first so that Update cannot blink a cell from an earlier offer if no cell matches
    // this skin.
    _rewardedItem = nullptr;
    _flickDt = 0;
    Widgets::OpenPopup(this);
    const auto& daily = SkinsManager::Instance().dailySkins;
    if (dailySkinsPage) {
        const auto& cells = dailySkinsPage->Fill((int)daily.size());
        for (size_t i = 0; i < daily.size() && i < cells.size(); ++i) {
            auto* item = cells[i]->GetComponent<SkinItem>();
            if (!item) continue;
            item->ShowForSkin(daily[i].get());
            // The cells are here only to be looked at; the skin is taken with the collect button.
            item->DisableTouches = true;
            if (daily[i].get() == skin) _rewardedItem = item;
        }
    }
    // OnCollect hides this button, so each new offer has to bring it back.
    if (auto* collect = Widgets::Find<Button>(transform(), "Content/Collect")) collect->gameObject()->SetActive(true);
}

void DailySkins::Update() {
    if (!_rewardedItem) return;
    _flickDt += Time::deltaTime;
    if (_flickDt >= kFlickInterval) {
        _rewardedItem->Highlight = !_rewardedItem->Highlight;
        // Subtracting keeps the remainder, so the blink holds its pace: at 0.32 s the cell
        // switches and 0.02 s counts towards the next switch.
        _flickDt -= kFlickInterval;
    }
}

void DailySkins::OnCollect() {
    Skin* skin = _rewardedSkin;
    // Once the skin is unlocked, a second press changes nothing, so the time and the reminders are
    // not set twice.
    if (!skin || skin->Unlocked) return;
    if (auto* collect = Widgets::Find<Button>(transform(), "Content/Collect")) collect->gameObject()->SetActive(false);
    // Reminders only while a later daily skin is still to come: after the last one there is nothing to
    // remind of, so the pending ones are cancelled.
    DailyReminders reminders(DailyReminders::DefaultPath());
    bool another = false;
    // The skin being collected is still locked at this point, so it has to be left out by hand or
    // it would count as one to come.
    for (const auto& s : SkinsManager::Instance().dailySkins) another = another || (!s->Unlocked && s.get() != skin);
    if (another) reminders.Schedule(std::time(nullptr));
    else reminders.Cancel();
    // The unlock and its time are saved together before the pop-up opens, so quitting while it is
    // showing loses neither the skin nor the start of the next wait.
    skin->Unlock();
    SetLastDayRewardTimestamp(DailySkinClock::NowTicks());
    UserProgress::Instance().SaveToDisk();
    _rewardedItem = nullptr;
    NewSkinPopup::Show(*skin, [this, skin] {
        SkinsManager::Instance().SetCurrentSkin(*skin);
        if (ScreenHost* host = ScreenHost::Find("daily offer")) host->ApplySkin(*skin);
        Hide();
    });
}

void DailySkins::Hide() {
    _rewardedItem = nullptr;
    gameObject()->SetActive(false);
}

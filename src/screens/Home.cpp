/*
 * Fills the overlay with the current level's number and kind and passes button presses on to other
 * screens through their static Instance pointers. Show and Start both go through Bind and
 * ShowLevel, so either may come first. The level is asked of ScreenHost on each refresh, while
 * most of the wording comes from the game config.
 */
#include "screens/Home.h"
#include <string>
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "publisher/OrvexApp.h"
#include "screens/CustomizeScreen.h"
#include "screens/DailySkins.h"
#include "screens/LevelsScreen.h"
#include "screens/ScreenHost.h"
#include "screens/SettingsScreen.h"
#include "screens/Widgets.h"

void Home::Awake() {
    Instance = this;
}

void Home::OnDestroy() {
    // A newer Home may already have taken Instance in its Awake; the check keeps this one's end
    // from clearing it.
    if (Instance == this) Instance = nullptr;
}

void Home::Bind() {
    if (_bound) return;
    _bound.value = true;
    Transform* root = transform();
    levelNumber = Widgets::Find<Text>(root, "Level/Number");
    coinsLevelIndicator = Widgets::FindObject(root, "Level/Bonus");
    bonusLevelText = Widgets::Find<Text>(root, "Level/Bonus/Text");
    questLevelIndicator = Widgets::FindObject(root, "Level/Quest");
    questLevelText = Widgets::Find<Text>(root, "Level/Quest/Text");
    levelsText = Widgets::Find<Text>(root, "Levels/Text");
    settingsButton = Widgets::Find<Button>(root, "Settings");
}

void Home::Start() {
    Bind();
    const OrvexGameConfig& c = OrvexApp::GameConfig();
    Widgets::SetText(bonusLevelText, Widgets::Localised(c.loc_bonus_level));
    Widgets::SetText(questLevelText, Widgets::Localised(c.loc_quest_level));
    ScreenHost* host = ScreenHost::Find("home panel");
    // Without a host this is false, and the label gets its usual localised text.
    bool unlocked = host && host->UnlockedBuild();
    Widgets::SetText(levelsText, unlocked ? std::string("! UNLOCKED !") : Widgets::Localised(c.loc_levels));
    ShowLevel();
}

void Home::ShowLevel() {
    ScreenHost* host = ScreenHost::Find("home panel");
    ScreenHost::Level level = host ? host->CurrentLevel() : ScreenHost::Level{};
    _shownLevel = level.number;
    // Level 12 passes "12" to the localised text; a number of 0 or less leaves the label empty.
    Widgets::SetText(levelNumber, level.number > 0 ? Widgets::Localised(OrvexApp::GameConfig().loc_level,
                                                                        {std::to_string(level.number)})
                                                   : std::string());
    Widgets::SetActive(coinsLevelIndicator, level.coins);
    Widgets::SetActive(questLevelIndicator, level.quest);
}

void Home::Show() {
    Bind();
    gameObject()->SetActive(true);
    // Read afresh on each showing, because the current level may have changed since the labels
    // were last filled.
    ShowLevel();
    if (DailySkins::Instance) DailySkins::Instance->ShowIfNeeded();
}

void Home::Hide() { gameObject()->SetActive(false); }

void Home::OnCustomize() {
    if (CustomizeScreen::Instance) CustomizeScreen::Instance->Show();
}

void Home::OnLevels() {
    if (LevelsScreen::Instance) LevelsScreen::Instance->Show();
}

void Home::OnSettings() {
    if (SettingsScreen::Instance) SettingsScreen::Instance->Show();
}

/*
 * Joins the menu and reward screens to the running game in both directions. On waking it registers
 * as the current ScreenHost, loads the screens into its own scene and gives the HUD callbacks
 * through which the game's states show or hide them. Questions and requests from the screens
 * travel the other way, to Game, LevelManager and HUD. Game, the HUD and the screens are looked up
 * at the moment of use and may be absent, in which case a call does nothing or gives a default
 * answer.
 */
#include "app/GameScreens.h"
#include "level/Game.h"
#include "level/HUD.h"
#include "level/LevelManager.h"
#include "platform/render/ParticleEffect.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "screens/DailySkins.h"
#include "screens/Home.h"
#include "screens/LevelCompleted.h"
#include "screens/LevelsScreen.h"
#include "screens/RateUs.h"
#include "screens/ScreenFiles.h"

// The host registers before the load, so a screen that wakes during it can already find Current.
// After a failed load it stays registered, but the HUD gets no hooks.
void GameScreens::Awake() {
    ScreenHost::Current = this;
    std::string error;
    _loaded = ScreenFiles::Load(*gameObject()->scene(), &error);
    if (!_loaded) {
        Log::Error("screens: {}", error);
        return;
    }
    // The HUD comes before the screens in the main scene, so its start already finds the hooks and puts
    // the screens away with the rest of its panels.
    if (HUD::Instance) InstallHooks(*HUD::Instance);
}

// The callbacks capture nothing and look up each screen's Instance when they run, so they hold no
// pointer that could outlive a screen.
void GameScreens::InstallHooks(HUD& hud) {
    hud.screenHooks.showLevelCompleted = [](int coins) {
        if (LevelCompleted::Instance) LevelCompleted::Instance->Show(coins);
    };
    hud.screenHooks.hideLevelCompleted = [] {
        if (LevelCompleted::Instance) LevelCompleted::Instance->Hide();
    };
    hud.screenHooks.showHome = [](bool show) {
        if (!Home::Instance) return;
        if (show) Home::Instance->Show();
        else Home::Instance->Hide();
    };
    hud.screenHooks.gameStarted = [] {
        ScreenFiles::HideAll();
        if (LevelsScreen::Instance) LevelsScreen::Instance->Init();
    };
    hud.screenHooks.appResumed = [] {
        if (DailySkins::Instance) DailySkins::Instance->Hide();
    };
    hud.screenHooks.showRateUs = [] {
        if (RateUs::Instance) RateUs::Instance->Show();
    };
}

// Current is cleared only while it still names this object, so a host that has registered since
// keeps its place.
void GameScreens::OnDestroy() {
    if (ScreenHost::Current == this) ScreenHost::Current = nullptr;
    if (HUD::Instance) HUD::Instance->screenHooks = {};
}

namespace {
// Leaves completed and available at their defaults; CurrentLevel sets completed itself.
ScreenHost::Level FromInfo(const LevelInfo& info) {
    ScreenHost::Level l;
    l.name = info.name;
    l.number = info.numberInGame;
    l.coins = info.CoinsLevel;
    l.quest = info.QuestLevel;
    l.gift = info.GiftLevel;
    l.keys = info.KeyLevel;
    l.locked = info.lockedLevel;
    l.current = info.currentLevel;
    return l;
}
} // namespace

ScreenHost::Level GameScreens::CurrentLevel() const {
    if (!Game::Instance) return {};
    Level l = FromInfo(Game::Instance->CurrentLevelInfo);
    l.current = true;
    // A level without a name is never asked about and counts as not completed.
    l.completed = !l.name.empty() && LevelManager::Instance().WasCompleted(l.name);
    return l;
}

std::vector<ScreenHost::Level> GameScreens::Levels() const {
    // Built from the catalogue's plain facts: asking for a level's info would draw its key chance and
    // move the game's random sequence, so a replay would no longer repeat.
    LevelManager& manager = LevelManager::Instance();
    const std::vector<std::string>& names = LevelManager::Levels();
    const std::string current = Game::Instance ? Game::Instance->CurrentLevelInfo.name : std::string();
    std::vector<Level> levels;
    levels.reserve(names.size());
    for (int i = 0; i < (int)names.size(); ++i) {
        Level l;
        l.name = names[i];
        l.number = i + 1;
        l.completed = manager.WasCompleted(names[i]);
        // Quest goes before gift, and a completed level shows neither mark.
        l.quest = manager.IsQuestLevel(names[i]) && !l.completed;
        l.gift = manager.IsGiftLevel(names[i]) && !l.completed && !l.quest;
        l.current = names[i] == current;
        // A level opens when the one before it is completed. With only the first two completed,
        // indexes 0 to 2 are open and the rest locked. Index 0 is always open, which also keeps i
        // - 1 in range.
        l.locked = !Game::UnlockedBuild && i > 0 && !manager.WasCompleted(names[i - 1]);
        l.available = manager.IsAvailable(names[i]);
        levels.push_back(l);
    }
    return levels;
}

void GameScreens::LoadNextLevel() {
    if (Game::Instance) Game::Instance->LoadNextLevel();
}

void GameScreens::LoadLevel(const std::string& name) {
    if (Game::Instance) Game::Instance->LoadLevel(name);
}

void GameScreens::ApplySkin(const Skin& skin) {
    if (Game::Instance) Game::Instance->ApplySkin(skin);
}

void GameScreens::StopConfetti() {
    if (HUD::Instance && HUD::Instance->confetiEffect) HUD::Instance->confetiEffect->Stop();
}

bool GameScreens::UnlockedBuild() const { return Game::UnlockedBuild; }

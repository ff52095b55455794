/*
 * Connects the running level with the screens around it. Game moments arrive in OnLevelMoment,
 * which shows or hides screens. In the other direction, Update tells the Game each frame whether
 * something covers the level, and the screens' requests are passed on to the Game or the HUD. The
 * screens are reached through their static Instance pointers, which may be null, so each use is
 * guarded by Need or Showing. Awake loads the screen files into this object's own scene.
 */
#include "app/GameFlow.h"
#include "level/Game.h"
#include "level/HUD.h"
#include "level/LevelManager.h"
#include "platform/kit/AdvertCard.h"
#include "platform/render/ParticleEffect.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "screens/ChestRoom.h"
#include "screens/ConsentDialog.h"
#include "screens/CustomizeScreen.h"
#include "screens/DailySkins.h"
#include "screens/Home.h"
#include "screens/LevelCompleted.h"
#include "screens/LevelsScreen.h"
#include "screens/NewSkinPopup.h"
#include "screens/RateUs.h"
#include "screens/ScreenFiles.h"
#include "screens/SettingsScreen.h"

namespace {
// A wiring mistake (a screen file without its screen, a scene without a controller) is loud.
template <class T> T* Need(T* instance, const char* name) {
    // Hands the pointer back unchanged, null included, so callers test the result in an if and
    // skip the action after the error is logged.
    if (!instance) Log::Error("flow: no {} to show or ask", name);
    return instance;
}

// A null screen counts as not showing, and so does one whose parent object is inactive, since the
// test covers the whole hierarchy.
bool Showing(const Component* screen) { return screen && screen->gameObject()->activeInHierarchy(); }

bool AdvertShowing() {
    // A banner does not count as covering the level; any other kind of advert card does.
    for (AdvertCard* card : GameObject::FindObjectsOfType<AdvertCard>())
        if (card->kind() != AdvertCard::Kind::Banner) return true;
    return false;
}

// The screens that cover a level being played, topmost first (the order Escape closes them in).
bool CloseTopScreen() {
    // The else-if chain handles one screen per call. With NewSkinPopup showing over
    // CustomizeScreen, the first call runs only OnOk and leaves CustomizeScreen for a later press.
    // Each screen goes through its own handler rather than being deactivated from here.
    if (Showing(NewSkinPopup::Instance)) NewSkinPopup::Instance->OnOk();
    else if (Showing(RateUs::Instance)) RateUs::Instance->OnNoThanks();
    else if (Showing(DailySkins::Instance)) DailySkins::Instance->Hide();
    else if (Showing(ConsentDialog::Instance)) ConsentDialog::Instance->OnClose();
    else if (Showing(SettingsScreen::Instance)) SettingsScreen::Instance->OnBack();
    else if (Showing(LevelsScreen::Instance)) LevelsScreen::Instance->OnBack();
    else if (Showing(CustomizeScreen::Instance)) CustomizeScreen::Instance->OnBack();
    else return false;
    return true;
}

// Unlike CloseTopScreen this only asks and changes nothing, so it can run every frame. A new
// screen that should hold the level has to be added here, and to CloseTopScreen if Escape should
// close it.
bool MenuShowing() {
    return Showing(NewSkinPopup::Instance) || Showing(RateUs::Instance) || Showing(DailySkins::Instance) ||
           Showing(ConsentDialog::Instance) || Showing(SettingsScreen::Instance) || Showing(LevelsScreen::Instance) ||
           Showing(CustomizeScreen::Instance) || Showing(ChestRoom::Instance);
}

// A failed level still counts as played, so the home panel can be toggled over it and covers it
// just as during play.
bool LevelPlayed(const Game& game) {
    return game.CurrentState == GameState::LevelIsPlaying || game.CurrentState == GameState::LevelFailed;
}
} // namespace

void GameFlow::Awake() {
    std::string error;
    // The result is kept in _loaded as well as logged; a failure does not stop the component, and
    // later moments then report each missing screen through Need.
    _loaded = ScreenFiles::Load(*gameObject()->scene(), &error);
    if (!_loaded) Log::Error("screens: {}", error);
}

void GameFlow::OnLevelMoment(Moment moment, int coinsCollected) {
    switch (moment) {
    case Moment::GameStarted:
        ScreenFiles::HideAll();
        if (Home* home = Need(Home::Instance, "home panel")) home->Hide();
        if (LevelsScreen* levels = Need(LevelsScreen::Instance, "level list")) levels->Init();
        break;
    case Moment::AppResumed:
        if (DailySkins* daily = Need(DailySkins::Instance, "daily offer")) daily->Hide();
        break;
    // Loading does everything waiting does, after first removing the previous level's completion
    // screen; hence the fall through to the home panel.
    case Moment::LevelLoading:
        if (LevelCompleted* complete = Need(LevelCompleted::Instance, "level-complete screen")) complete->Hide();
        [[fallthrough]];
    case Moment::LevelWaiting:
        if (Home* home = Need(Home::Instance, "home panel")) home->Show();
        break;
    case Moment::LevelPlaying:
        if (Home* home = Need(Home::Instance, "home panel")) home->Hide();
        break;
    case Moment::LevelCompleted:
        if (LevelCompleted* complete = Need(LevelCompleted::Instance, "level-complete screen")) complete->Show(coinsCollected);
        break;
    case Moment::RatingPromptDue:
        if (RateUs* rate = Need(RateUs::Instance, "rating prompt")) rate->Show();
        break;
    case Moment::CoveredPress:
        // The home panel over a level being played goes with a press on the level; a menu over it stays.
        if (!MenuShowing() && !AdvertShowing() && Showing(Home::Instance)) Home::Instance->Hide();
        break;
    }
}

bool GameFlow::LevelCovered() {
    Game* game = Game::Instance;
    // The home panel covers a level only once it is played: before that the level waits anyway.
    const bool homeOverPlay = game && LevelPlayed(*game) && Showing(Home::Instance);
    return homeOverPlay || MenuShowing() || AdvertShowing();
}

// Escape closes a menu before it touches the home panel, and one press does one thing. With
// SettingsScreen open over a level being played, the press runs its OnBack and returns. With no
// such screen open, the press toggles the home panel, but only in the playing or failed state; in
// other states it does nothing.
void GameFlow::OnEscape() {
    if (CloseTopScreen()) return;
    Game* game = Need(Game::Instance, "game controller");
    if (!game || !LevelPlayed(*game)) return;
    if (Showing(Home::Instance)) Home::Instance->Hide();
    else if (Home* home = Need(Home::Instance, "home panel")) home->Show();
}

void GameFlow::Update() {
    // Escape is handled before the covered state is worked out, so a home panel opened or closed
    // by this press already counts in the same frame.
    if (Input::GetKeyDown(KeyCode::Escape)) OnEscape();
    if (Game* game = Need(Game::Instance, "game controller")) game->SetCovered(LevelCovered());
}

namespace {
// Copies only what LevelInfo holds; completed and available keep their defaults, and CurrentLevel
// fills in completed itself.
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

ScreenHost::Level GameFlow::CurrentLevel() const {
    Game* game = Need(Game::Instance, "game controller");
    // Without a Game the caller gets a default Level, after Need has logged the error.
    if (!game) return {};
    Level l = FromInfo(game->CurrentLevelInfo);
    l.current = true;
    // An empty name means no level is set, so it is not looked up among the completed ones.
    l.completed = !l.name.empty() && LevelManager::Instance().WasCompleted(l.name);
    return l;
}

std::vector<ScreenHost::Level> GameFlow::Levels() const {
    // Built from the catalogue's plain facts: asking for a level's info would draw its key chance and
    // move the game's random sequence, so a replay would no longer repeat.
    LevelManager& manager = LevelManager::Instance();
    const std::vector<std::string>& names = LevelManager::Levels();
    // Without a Game the name stays empty, so no named level is marked as current. This is not
    // logged, as the list can still be built.
    const std::string current = Game::Instance ? Game::Instance->CurrentLevelInfo.name : std::string();
    std::vector<Level> levels;
    levels.reserve(names.size());
    for (int i = 0; i < (int)names.size(); ++i) {
        Level l;
        l.name = names[i];
        l.number = i + 1;
        l.completed = manager.WasCompleted(names[i]);
        // Completion clears both marks, and quest wins over gift, so an entry never carries both.
        // The order matters: completed has to be set before quest, and quest before gift.
        l.quest = manager.IsQuestLevel(names[i]) && !l.completed;
        l.gift = manager.IsGiftLevel(names[i]) && !l.completed && !l.quest;
        l.current = names[i] == current;
        // Each level opens once the one before it is completed: the entry at i = 2, number 3,
        // stays locked until names[1] is completed. The first is never locked, which also keeps i
        // - 1 in range, and UnlockedBuild opens them all.
        l.locked = !Game::UnlockedBuild && i > 0 && !manager.WasCompleted(names[i - 1]);
        l.available = manager.IsAvailable(names[i]);
        levels.push_back(l);
    }
    return levels;
}

void GameFlow::LoadNextLevel() {
    // Like the other forwarding calls below, this logs an error and does nothing when its target
    // is missing.
    if (Game* game = Need(Game::Instance, "game controller")) game->LoadNextLevel();
}

void GameFlow::LoadLevel(const std::string& name) {
    if (Game* game = Need(Game::Instance, "game controller")) game->LoadLevel(name);
}

void GameFlow::ApplySkin(const Skin& skin) {
    if (Game* game = Need(Game::Instance, "game controller")) game->ApplySkin(skin);
}

void GameFlow::StopConfetti() {
    if (HUD* hud = Need(HUD::Instance, "HUD")) hud->StopConfetti();
}

void GameFlow::PlayCoinsEffect(Vec2 screen) {
    if (HUD* hud = Need(HUD::Instance, "HUD")) hud->PlayCoinsEffect(screen);
}

void GameFlow::PlayGiftOpenEffects(Vec2 screen) {
    if (HUD* hud = Need(HUD::Instance, "HUD")) hud->PlayGiftOpenEffects(screen);
}

bool GameFlow::UnlockedBuild() const { return Game::UnlockedBuild; }

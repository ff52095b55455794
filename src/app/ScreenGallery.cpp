/*
 * Puts one named menu or reward screen into a fixed state over a plain background. Build makes the
 * camera, loads the screens and adds the component; Start then seeds the shared progress and skin
 * singletons, and the Stage routine opens the screen chosen by the static name. Through the
 * ScreenHost overrides the same object supplies a made-up run of levels. Seeding has to come
 * before staging, because several branches of Stage adjust the coins, keys or reward time that
 * Start has set.
 */
#include "app/ScreenGallery.h"
#include <fmt/format.h>
#include "platform/render/Camera.h"
#include "platform/runtime/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progression/DailyReminders.h"
#include "progression/DailySkinClock.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "screens/ChestItem.h"
#include "screens/ChestRoom.h"
#include "screens/ConsentDialog.h"
#include "screens/CustomizeScreen.h"
#include "screens/DailySkins.h"
#include "screens/Home.h"
#include "screens/LevelCompleted.h"
#include "screens/LevelsScreen.h"
#include "screens/NewSkinPopup.h"
#include "screens/RateUs.h"
#include "screens/ReminderBanner.h"
#include "screens/ScreenFiles.h"
#include "screens/ScrollPager.h"
#include "screens/SettingsScreen.h"

namespace {
constexpr int kLevels = 45;
constexpr int kCurrentIndex = 26;  // level 27
}

// Built once on the first call, so the returned reference stays valid. Each name has to match a
// comparison or prefix in Stage; a name without a branch there would leave Home hidden and open
// nothing.
const std::vector<std::string>& ScreenGallery::Names() {
    static const std::vector<std::string> names = {
        "home", "level-complete", "level-complete-gift", "level-complete-gift-open", "level-complete-chest",
        "level-complete-skin", "chest-room", "chest-room-after", "customise-coins", "customise-chests",
        "customise-adverts", "customise-daily", "customise-choosing", "customise-refused", "new-skin", "daily-skins", "levels",
        "settings", "consent", "rate-us", "banner"};
    return names;
}

void ScreenGallery::Build(Scene& scene) {
    GameObject* cameraObject = scene.CreateObject("Main Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->orthographicSize = 284;
    camera->backgroundColor = {0.36f, 0.62f, 0.78f, 1};  // a level's sky, so overlays read as they do in play
    std::string error;
    // Staging needs every screen: without them there is nothing to show but the error.
    if (!ScreenFiles::Load(scene, &error)) {
        Log::Error("screens: {}", error);
        return;
    }
    scene.CreateObject("Gallery")->AddComponent<ScreenGallery>();
}

// Stage changes the coins and gift flags of this copy, so it can differ from the entry that
// Levels() builds for the same level.
ScreenHost::Level ScreenGallery::CurrentLevel() const { return _current; }

std::vector<ScreenHost::Level> ScreenGallery::Levels() const {
    std::vector<Level> levels;
    for (int i = 0; i < kLevels; ++i) {
        Level l;
        l.name = fmt::format("level_{:03}", i + 1);
        l.number = i + 1;
        // With index 26 current, indices 0 to 25 are completed and 27 to 44 locked: 26 done, one
        // being played and 18 still closed.
        l.completed = i < kCurrentIndex;
        l.current = i == kCurrentIndex;
        l.locked = i > kCurrentIndex;
        levels.push_back(l);
    }
    return levels;
}

void ScreenGallery::Start() {
    _current = Levels()[kCurrentIndex];
    UserProgress& store = UserProgress::Instance();
    store.SetCoins(1250);
    store.SetKeysCount(3);
    SkinsManager& skins = SkinsManager::Instance();
    const OrvexGameConfig& config = OrvexApp::GameConfig();
    skins.OnStart(config.RewardedSkinCounts(), config.use_daily_skins > 0, false);
    // The size checks let the gallery run with shorter skin lists. The coin skin made current
    // further down, index 1, is among those unlocked here.
    for (int i = 0; i < 3 && i < (int)skins.coinsSkins.size(); ++i) skins.coinsSkins[i]->Unlock();
    if (!skins.chestSkins.empty()) skins.chestSkins[0]->Unlock();
    if (skins.rewardedSkins.size() > 2) skins.rewardedSkins[1]->SetWatchedRewarded(2);
    if (!skins.dailySkins.empty()) skins.dailySkins[0]->Unlock();
    if (skins.coinsSkins.size() > 1) skins.SetCurrentSkin(*skins.coinsSkins[1]);
    // The second daily skin is due in a little over an hour.
    DailySkins::SetLastDayRewardTimestamp(DailySkinClock::NowTicks() - (24 * 3600 - 3725) * DailySkinClock::kTicksPerSecond);
    StartRoutine(Stage());
}

// Runs as a routine because some states need time to pass between steps. The name is held by
// reference across those waits, which works because screen is static.
Routine ScreenGallery::Stage() {
    co_await NextFrame();
    ScreenFiles::HideAll();
    if (LevelsScreen::Instance) LevelsScreen::Instance->Init();
    const std::string& s = screen;
    if (s != "home" && s != "banner" && Home::Instance) Home::Instance->Hide();
    if (s == "home") {
        Home::Instance->Show();
    } else if (s.rfind("level-complete", 0) == 0) {
        // The flags are set before Show, so CurrentLevel() already reports them when the screen
        // opens. The prefix test gives both gift names a gift, while only the plain name earns
        // coins.
        _current.coins = s == "level-complete";
        _current.gift = s.rfind("level-complete-gift", 0) == 0;
        UserProgress& store = UserProgress::Instance();
        // Only the chest variant keeps the three keys from Start; the others drop to one.
        if (s != "level-complete-chest") store.SetKeysCount(1);
        if (s == "level-complete-skin") store.SetCoins(150);
        LevelCompleted::Instance->Show(_current.coins ? 45 : 0);
        if (s == "level-complete-gift-open") {
            co_await Seconds(0.6f);
            LevelCompleted::Instance->OnOpenGift();
        }
    } else if (s.rfind("chest-room", 0) == 0) {
        ChestRoom::Instance->Show();
        if (s == "chest-room-after") {
            co_await Seconds(3);
            std::vector<ChestItem*> chests = ChestRoom::Instance->chests();
            // The indices reach 8, so the room must hold at least nine chests. Three are opened,
            // as many as the keys seeded in Start.
            for (int i : {0, 4, 8}) {
                chests[i]->OnSelect();
                co_await Seconds(0.3f);
            }
        }
    } else if (s.rfind("customise", 0) == 0) {
        CustomizeScreen& c = *CustomizeScreen::Instance;
        c.Show();
        co_await NextFrame();
        // Names without a page of their own, such as customise-choosing and customise-refused,
        // fall through to page 0.
        int page = s == "customise-chests" ? 1 : s == "customise-adverts" ? 2 : s == "customise-daily" ? 3 : 0;
        if (c.pages) c.pages->GotoPage(page, false);
        if (s == "customise-adverts") c.OnRewardedSkin_Free();
        if (s == "customise-choosing") c.OnCoinsSkins_UnlockRandom();
        if (s == "customise-refused") {
            // The same unlock call as in customise-choosing, but made with 140 coins instead of
            // the seeded 1250.
            UserProgress::Instance().SetCoins(140);
            co_await Seconds(1.5f);
            c.OnCoinsSkins_UnlockRandom();
        }
    } else if (s == "new-skin") {
        SkinsManager& skins = SkinsManager::Instance();
        if (!skins.chestSkins.empty()) NewSkinPopup::Show(*skins.chestSkins.back(), nullptr);
    } else if (s == "daily-skins") {
        // Replaces the recent time set in Start, under which the next skin would still be an hour
        // away.
        DailySkins::SetLastDayRewardTimestamp(0);
        DailySkins::Instance->ShowIfNeeded();
    } else if (s == "levels") {
        LevelsScreen::Instance->Show();
    } else if (s == "settings") {
        SettingsScreen::Instance->Show();
    } else if (s == "consent") {
        SettingsScreen::Instance->Show();
        SettingsScreen::Instance->OnConsent();
    } else if (s == "rate-us") {
        RateUs::Instance->Show();
    } else if (s == "banner") {
        Home::Instance->Show();
        // The schedule starts two intervals ago plus 60 seconds, so one whole interval has passed
        // and the second has a minute left. It is written before the banners are asked whether
        // they are due.
        DailyReminders(DailyReminders::DefaultPath()).Schedule(std::time(nullptr) - 2 * DailyReminders::kIntervalSeconds + 60);
        for (ReminderBanner* b : GameObject::FindObjectsOfType<ReminderBanner>(true)) b->ShowIfDue();
    }
}

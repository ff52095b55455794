#include "ScreenTest.h"
#include "level/HUD.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/DailyReminders.h"
#include "progression/DailySkinClock.h"
#include "screens/DailySkins.h"
#include "screens/Home.h"
#include "screens/LevelItem.h"
#include "screens/LevelsScreen.h"
#include "screens/RateUs.h"
#include "screens/ScrollPager.h"
#include "screens/SettingsScreen.h"
#include "screens/TopKeys.h"
#include "screens/Widgets.h"
#include "platform/system/Links.h"
#include "platform/ui/Image.h"

namespace {

class MenuScreens : public ScreenTest {};

TEST_F(MenuScreens, SettingsTogglesKeepTheirCasingAndSaveOnlyWithTheNextSave) {
    SettingsScreen::Instance->Show();
    EXPECT_EQ(TextAt("SettingsScreen/Content/Bloom/Text"), "bloom: on");
    EXPECT_EQ(TextAt("SettingsScreen/Content/Retro/Text"), "retro tv: on");
    ASSERT_TRUE(Press("SettingsScreen/Content/Bloom"));
    EXPECT_EQ(TextAt("SettingsScreen/Content/Bloom/Text"), "bloom: Off");
    ASSERT_TRUE(Press("SettingsScreen/Content/Bloom"));
    EXPECT_EQ(TextAt("SettingsScreen/Content/Bloom/Text"), "bloom: On");
    ASSERT_TRUE(Press("SettingsScreen/Content/Bloom"));
    ASSERT_TRUE(Press("SettingsScreen/Content/Retro"));
    EXPECT_EQ(TextAt("SettingsScreen/Content/Retro/Text"), "retro tv: off");
    ASSERT_TRUE(Press("SettingsScreen/Content/Back"));
    SettingsScreen::Instance->Show();
    EXPECT_EQ(TextAt("SettingsScreen/Content/Bloom/Text"), "bloom: off");
    EXPECT_EQ(TextAt("SettingsScreen/Content/Consent/Text"), "Privacy consent");
    UserProgress::Instance().SaveToDisk();
    EXPECT_FALSE(Reloaded().EnableBloom());
}

TEST_F(MenuScreens, TheSoundToggleIsKeptInTheStore) {
    SettingsScreen::Instance->Show();
    EXPECT_EQ(TextAt("SettingsScreen/Content/Sound/Text"), "sound: on") << "a store without the key reads as on";
    ASSERT_TRUE(Press("SettingsScreen/Content/Sound"));
    EXPECT_EQ(TextAt("SettingsScreen/Content/Sound/Text"), "sound: off");
    UserProgress::Instance().SaveToDisk();
    EXPECT_FALSE(Reloaded().EnableSound());
}

TEST_F(MenuScreens, LevelListOpensOnThePageOfTheLevelBeingPlayed) {
    LevelsScreen& list = *LevelsScreen::Instance;
    list.Show();
    Frames(2);
    ASSERT_EQ(list.scrollPages->pageCount(), 3);
    EXPECT_EQ(list.scrollPages->currentPage(), 1);
    std::vector<LevelItem*> items = list.items();
    ASSERT_EQ(items.size(), 45u) << "the last page keeps 5 cells";
    EXPECT_TRUE(items[26]->highlight->gameObject()->activeSelf());
    EXPECT_TRUE(items[30]->locked->gameObject()->activeSelf());
    EXPECT_EQ(TextAt("LevelsScreen/Title"), "Levels");
    items[21]->GetComponent<Button>()->Click();
    ASSERT_EQ(host->levelsLoaded, std::vector<std::string>{"level_022"}) << "a copied page's cell calls its own item";
    list.Show();
    items[4]->GetComponent<Button>()->Click();
    ASSERT_EQ(host->levelsLoaded, (std::vector<std::string>{"level_022", "level_005"}));
    EXPECT_FALSE(Shown("LevelsScreen"));
}

TEST_F(MenuScreens, ALevelWithoutItsFileShowsAsComingAndCannotBeChosen) {
    host->lockedFrom = 45;
    host->availableBelow = 12;
    LevelsScreen& list = *LevelsScreen::Instance;
    list.Show();
    Frames(2);
    std::vector<LevelItem*> items = list.items();
    ASSERT_EQ(items.size(), 45u);
    for (int i : {11, 12, 44}) {
        const bool available = i < 12;
        LevelItem& item = *items[i];
        EXPECT_EQ(item.soon->gameObject()->activeInHierarchy(), !available) << i;
        EXPECT_EQ(item.GetComponent<Button>()->interactable(), available) << i;
        EXPECT_TRUE(item.levelNumber->gameObject()->activeInHierarchy()) << "the number still shows";
        EXPECT_FALSE(item.locked->gameObject()->activeInHierarchy());
    }
    EXPECT_EQ(items[12]->soon->text, "Soon");
    items[12]->GetComponent<Button>()->Click();
    items[12]->OnSelect();
    EXPECT_TRUE(host->levelsLoaded.empty()) << "not even through its handler";
    EXPECT_TRUE(Shown("LevelsScreen"));
    items[11]->GetComponent<Button>()->Click();
    EXPECT_EQ(host->levelsLoaded, std::vector<std::string>{"level_012"});
}

TEST_F(MenuScreens, DailySkinIsCollectedOnceADayWithRemindersRenewed) {
    DailySkins::Instance->ShowIfNeeded();
    ASSERT_TRUE(Shown("DailySkins")) << "the first daily skin is due at once";
    const Skin* first = DailySkins::Instance->offeredSkin();
    ASSERT_EQ(first, SkinsManager::Instance().dailySkins[0].get());
    ASSERT_TRUE(Press("DailySkins/Content/Collect"));
    ASSERT_TRUE(Shown("NewSkinPopup"));
    ASSERT_TRUE(Press("NewSkinPopup/Content/Ok"));
    EXPECT_FALSE(Shown("DailySkins"));
    EXPECT_TRUE(first->Unlocked);
    EXPECT_EQ(SkinsManager::Instance().CurrentSkin(), first);
    std::string left = DailySkins::GetTimeBeforeNextDailySkin();
    EXPECT_TRUE(left == "23:59:59" || left == "24:00:00") << left;
    EXPECT_GT(DailySkinClock::ParseTimestamp(Reloaded().GetString(DailySkins::kTimestampKey)), 0);
    EXPECT_EQ(DailyReminders(DailyReminders::DefaultPath()).Pending().size(), 2u);
    DailySkins::Instance->ShowIfNeeded();
    EXPECT_FALSE(Shown("DailySkins")) << "not again the same day";
}

TEST_F(MenuScreens, CollectingTheLastDailySkinCancelsTheReminders) {
    auto& daily = SkinsManager::Instance().dailySkins;
    for (size_t i = 0; i + 1 < daily.size(); ++i) daily[i]->Unlock();
    DailyReminders(DailyReminders::DefaultPath()).Schedule(0);
    DailySkins::Instance->ShowIfNeeded();
    ASSERT_TRUE(Press("DailySkins/Content/Collect"));
    EXPECT_TRUE(DailyReminders(DailyReminders::DefaultPath()).Pending().empty());
    EXPECT_EQ(DailySkins::GetSecondsBeforeNewDailySkin(), 0) << "nothing more to count down to";
}

TEST_F(MenuScreens, HomeShowsTheLevelAndTheBadgeOnlyWhenTheNextSkinIsAffordable) {
    SkinsManager::Instance().coinsSkins[0]->Unlock();
    Home::Instance->Show();
    Frames(1);
    EXPECT_EQ(TextAt("Home/Level/Number"), "Level 27");
    EXPECT_EQ(TextAt("Home/Levels/Text"), "Levels");
    EXPECT_FALSE(Shown("Home/Customize/Attention"));
    UserProgress::Instance().SetCoins(200);
    Frames(1);
    EXPECT_TRUE(Shown("Home/Customize/Attention"));
    ASSERT_TRUE(Press("Home/Customize"));
    EXPECT_TRUE(Shown("CustomizeScreen"));
}

TEST_F(MenuScreens, RateUsOpensTheStorePageThroughTheSystem) {
    std::vector<std::string> opened;
    Links::SetOpener([&](const std::string& url) { opened.push_back(url); return true; });
    RateUs::Instance->Show();
    EXPECT_EQ(TextAt("RateUs/Content/Title"), "Do you like the game?");
    ASSERT_TRUE(Press("RateUs/Content/Rate"));
    EXPECT_FALSE(Shown("RateUs"));
    Frames(10);
    Links::SetOpener(nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/store/apps/details?id="), std::string::npos) << opened[0];
}

}  // namespace

TEST_F(MenuScreens, CollectedKeysLandInTheTopBarsKeySlotsAtEveryShape) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetLocalPosition({0, 0, -10});
    Camera* camera = cameraObject->AddComponent<Camera>();
    GameObject* hudObject = GameObject::Create("HUD");
    HUD* hud = hudObject->AddComponent<HUD>();
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 3; ++i) {
        GameObject* slot = GameObject::Create("Slot " + std::to_string(i + 1));
        slot->transform()->SetParent(hudObject->transform(), false);
        slot->transform()->SetLocalPosition({-133.0f + 33 * i, 257, -6});
        sprites.push_back(slot->AddComponent<SpriteRenderer>());
        hud->keySlots.push_back(slot->transform());
    }
    for (Vec2 shape : {Vec2{540, 960}, Vec2{768, 1024}, Vec2{1080, 2340}}) {
        SetScreen((int)shape.x, (int)shape.y);
        Frames(2);
        ASSERT_TRUE(TopKeys::Instance);
        for (int i = 0; i < 3; ++i) {
            const Vec3 slot = camera->WorldToScreenPoint(hud->KeySlotWorldPosition(i));
            const Vec2 icon = Widgets::ScreenCenter(TopKeys::Instance->keys[i]);
            EXPECT_NEAR(slot.x, icon.x, 1) << "slot " << i << " at " << shape.x << "x" << shape.y;
            EXPECT_NEAR(slot.y, icon.y, 1) << "slot " << i << " at " << shape.x << "x" << shape.y;
            EXPECT_FALSE(sprites[i]->enabled()) << "a second row of keys shows";
        }
    }
}

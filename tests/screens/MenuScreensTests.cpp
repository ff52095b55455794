/*
 * Exercises the menus around the game: settings, privacy consent, the level list, the daily skin,
 * the home screen, the rating pop-up and the key slots in the top bar. The tests press controls by
 * path and compare what is shown with what reached the outside: the reloaded store, the kit, the
 * host's list of loaded levels, the reminders file or the link opener. Screens are reached through
 * their static instances, and the host supplies which levels are locked or available. Frames are
 * run after a change wherever the result is drawn or laid out later.
 */
#include "ScreenTest.h"
#include "level/HUD.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "progression/DailyReminders.h"
#include "rendering/CameraEffects.h"
#include "rendering/GaussianBlur.h"
#include "rendering/RetroTV.h"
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

TEST_F(MenuScreens, EverySettingsToggleReadsInOneCasingAndIsSavedAtOnce) {
    struct Case {
        const char* button;
        const char* name;
        bool initially;
        // A pointer to the getter lets one loop read a different setting in each case; it is
        // called on the reloaded store, so the value comes from what was saved.
        bool (UserProgress::*stored)() const;
    };
    const Case cases[] = {{"Bloom", "Bloom", false, &UserProgress::EnableBloom},
                          {"Retro", "Retro TV", false, &UserProgress::EnableRetroCamera},
                          {"Sound", "Sound", true, &UserProgress::EnableSound}};
    auto label = [](const Case& c, bool on) { return std::string(c.name) + (on ? ": on" : ": off"); };
    // The level camera's effects, as the main scene has them: a toggle reaches them at once.
    GameObject* cameraObject = GameObject::Create("Main Camera", host->gameObject()->scene());
    cameraObject->AddComponent<GaussianBlur>();
    cameraObject->AddComponent<RetroTV>();
    auto* effects = cameraObject->AddComponent<CameraEffects>();
    Frames(1);
    SettingsScreen::Instance->Show();
    ASSERT_TRUE(Press("SettingsScreen/Content/Bloom"));
    EXPECT_TRUE(effects->bloomOn());
    ASSERT_TRUE(Press("SettingsScreen/Content/Retro"));
    EXPECT_TRUE(effects->retroTvOn());
    // Both effects are switched off again here, because the loop below expects each toggle to
    // begin at its initial value.
    ASSERT_TRUE(Press("SettingsScreen/Content/Bloom"));
    ASSERT_TRUE(Press("SettingsScreen/Content/Retro"));
    EXPECT_FALSE(effects->bloomOn() || effects->retroTvOn());
    for (const Case& c : cases) {
        const std::string text = std::string("SettingsScreen/Content/") + c.button + "/Text";
        EXPECT_EQ(TextAt(text), label(c, c.initially)) << "a store without the key";
        ASSERT_TRUE(Press(std::string("SettingsScreen/Content/") + c.button));
        EXPECT_EQ(TextAt(text), label(c, !c.initially));
        EXPECT_EQ((Reloaded().*c.stored)(), !c.initially) << c.name << ": saved by the toggle, not by a later save";
        ASSERT_TRUE(Press(std::string("SettingsScreen/Content/") + c.button));
        EXPECT_EQ(TextAt(text), label(c, c.initially)) << "the second press writes the same casing";
        // This third press leaves the setting opposite to where it began. The reopened screen must
        // then show the changed value, which a screen that merely fell back to its defaults would
        // not.
        ASSERT_TRUE(Press(std::string("SettingsScreen/Content/") + c.button));
    }
    ASSERT_TRUE(Press("SettingsScreen/Content/Back"));
    SettingsScreen::Instance->Show();
    for (const Case& c : cases)
        EXPECT_EQ(TextAt(std::string("SettingsScreen/Content/") + c.button + "/Text"), label(c, !c.initially)) << "reopened";
    EXPECT_EQ(TextAt("SettingsScreen/Content/Consent/Text"), "Privacy consent");
}

TEST_F(MenuScreens, TheConsentDialogStoresTheChoiceAndHandsItToTheKit) {
    // The consent can be read back only from the local kit, so the test stops here if a different
    // kit is in use.
    auto* kit = dynamic_cast<LocalKit*>(&OrvexApp::Kit());
    ASSERT_TRUE(kit);
    SettingsScreen::Instance->Show();
    ASSERT_TRUE(Press("SettingsScreen/Content/Consent"));
    Seconds(0.6f);
    ASSERT_TRUE(Shown("ConsentDialog/Content"));
    EXPECT_EQ(TextAt("ConsentDialog/Content/Title"), "Privacy consent");
    EXPECT_NE(TextAt("ConsentDialog/Content/Body").find("levels you start, finish or fail"), std::string::npos);
    EXPECT_EQ(TextAt("ConsentDialog/Content/Give/Text"), "Give consent");
    EXPECT_EQ(TextAt("ConsentDialog/Content/Withdraw/Text"), "Withdraw consent");
    EXPECT_EQ(TextAt("ConsentDialog/Content/Status"), "You have not chosen yet.");
    // The consent has three states: not chosen, withdrawn and given. An empty optional is the
    // first and must not be mistaken for a refusal.
    EXPECT_FALSE(kit->consent().has_value()) << "opening the dialog decides nothing";

    ASSERT_TRUE(Press("ConsentDialog/Content/Withdraw"));
    EXPECT_EQ(kit->consent(), std::optional<bool>(false));
    EXPECT_EQ(TextAt("ConsentDialog/Content/Status"), "You have withdrawn your consent.");
    ASSERT_TRUE(Press("ConsentDialog/Content/Give"));
    EXPECT_EQ(kit->consent(), std::optional<bool>(true)) << "a withdrawn consent can be given again";
    EXPECT_EQ(TextAt("ConsentDialog/Content/Status"), "You have given your consent.");
    ASSERT_TRUE(Press("ConsentDialog/Content/Withdraw"));
    // Withdrawn is stored as 0. The fallback of -1 shows that the key was really written, since a
    // missing key would otherwise look the same as a refusal.
    EXPECT_EQ(Reloaded().GetInt("privacy_consent", -1), 0) << "saved at once";

    ASSERT_TRUE(Press("ConsentDialog/Content/Close"));
    EXPECT_FALSE(Shown("ConsentDialog"));
    EXPECT_TRUE(Shown("SettingsScreen")) << "closing the dialog goes back to the settings";

}

TEST_F(MenuScreens, LevelListOpensOnThePageOfTheLevelBeingPlayed) {
    LevelsScreen& list = *LevelsScreen::Instance;
    list.Show();
    Frames(2);
    // The 45 levels fill two pages of 20 and leave 5 for the third. Level 27 has index 26, and 26
    // / 20 is 1, the second page counted from 0.
    ASSERT_EQ(list.scrollPages->pageCount(), 3);
    EXPECT_EQ(list.scrollPages->currentPage(), 1);
    std::vector<LevelItem*> items = list.items();
    ASSERT_EQ(items.size(), 45u) << "the last page keeps 5 cells";
    EXPECT_TRUE(items[26]->highlight->gameObject()->activeSelf());
    EXPECT_TRUE(items[30]->locked->gameObject()->activeSelf());
    EXPECT_EQ(TextAt("LevelsScreen/Title"), "Levels");
    // Item indices start at 0 and level names at 1, so item 21 loads level_022. It lies on the
    // second page, whose cells are copies.
    items[21]->GetComponent<Button>()->Click();
    ASSERT_EQ(host->levelsLoaded, std::vector<std::string>{"level_022"}) << "a copied page's cell calls its own item";
    // Choosing a level closes the list, so it has to be opened again before another can be chosen.
    list.Show();
    items[4]->GetComponent<Button>()->Click();
    ASSERT_EQ(host->levelsLoaded, (std::vector<std::string>{"level_022", "level_005"}));
    EXPECT_FALSE(Shown("LevelsScreen"));
}

TEST_F(MenuScreens, ALevelWithoutItsFileShowsAsComingAndCannotBeChosen) {
    // With the lock starting at 45, none of the indices 0 to 44 is locked, so a cell can be barred
    // only by its missing file. Availability ends below 12, which makes index 11 the last playable
    // level.
    host->lockedFrom = 45;
    host->availableBelow = 12;
    LevelsScreen& list = *LevelsScreen::Instance;
    list.Show();
    Frames(2);
    std::vector<LevelItem*> items = list.items();
    ASSERT_EQ(items.size(), 45u);
    // Takes both sides of the boundary and the very last cell.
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
    // Calling the handler directly goes round the button's own interactable check, so the item has
    // to refuse by itself.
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
    // None has been collected yet, so the first skin of the daily list is the one on offer.
    ASSERT_EQ(first, SkinsManager::Instance().dailySkins[0].get());
    ASSERT_TRUE(Press("DailySkins/Content/Collect"));
    ASSERT_TRUE(Shown("NewSkinPopup"));
    ASSERT_TRUE(Press("NewSkinPopup/Content/Ok"));
    EXPECT_FALSE(Shown("DailySkins"));
    EXPECT_TRUE(first->Unlocked);
    EXPECT_EQ(SkinsManager::Instance().CurrentSkin(), first);
    std::string left = DailySkins::GetTimeBeforeNextDailySkin();
    // A second may or may not tick over between collecting and asking, so both readings are right.
    EXPECT_TRUE(left == "23:59:59" || left == "24:00:00") << left;
    EXPECT_GT(DailySkinClock::ParseTimestamp(Reloaded().GetString(DailySkins::kTimestampKey)), 0);
    // The reminders are read through a newly made object, so they must have been stored and not
    // just held by the screen.
    EXPECT_EQ(DailyReminders(DailyReminders::DefaultPath()).Pending().size(), 2u);
    DailySkins::Instance->ShowIfNeeded();
    EXPECT_FALSE(Shown("DailySkins")) << "not again the same day";
}

TEST_F(MenuScreens, CollectingTheLastDailySkinCancelsTheReminders) {
    auto& daily = SkinsManager::Instance().dailySkins;
    // Unlocks all but the last. Writing the bound as i + 1 avoids size() - 1, which would wrap
    // round to a huge number for an empty list.
    for (size_t i = 0; i + 1 < daily.size(); ++i) daily[i]->Unlock();
    // Reminders are scheduled first, so that an empty list afterwards shows they were cancelled
    // and not merely never made.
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
    // With one coins skin owned the next costs 200, so this is exactly enough and the badge has to
    // appear by the next frame.
    UserProgress::Instance().SetCoins(200);
    Frames(1);
    EXPECT_TRUE(Shown("Home/Customize/Attention"));
    ASSERT_TRUE(Press("Home/Customize"));
    EXPECT_TRUE(Shown("CustomizeScreen"));
}

TEST_F(MenuScreens, RateUsOpensTheStorePageThroughTheSystem) {
    std::vector<std::string> opened;
    // The opener records the address and reports success, so no browser is started. It refers to
    // the local vector and must not be called after the test has returned.
    Links::SetOpener([&](const std::string& url) { opened.push_back(url); return true; });
    RateUs::Instance->Show();
    EXPECT_EQ(TextAt("RateUs/Content/Title"), "Do you like the game?");
    ASSERT_TRUE(Press("RateUs/Content/Rate"));
    EXPECT_FALSE(Shown("RateUs"));
    Frames(10);
    // Taken out before the next ASSERT, which could otherwise leave the test with the opener still
    // in place.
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
        // The slots stand 33 units apart in the HUD's own space, at x = -133, -100 and -67.
        slot->transform()->SetLocalPosition({-133.0f + 33 * i, 257, -6});
        sprites.push_back(slot->AddComponent<SpriteRenderer>());
        hud->keySlots.push_back(slot->transform());
    }
    // The shapes run from a squarer 3:4 screen to a very tall one, because a match at one aspect
    // ratio says nothing about the others.
    for (Vec2 shape : {Vec2{540, 960}, Vec2{768, 1024}, Vec2{1080, 2340}}) {
        SetScreen((int)shape.x, (int)shape.y);
        Frames(2);
        ASSERT_TRUE(TopKeys::Instance);
        for (int i = 0; i < 3; ++i) {
            // The slot is a point in the world and the icon belongs to the interface, so both are
            // turned into screen pixels before they are compared, with one pixel allowed for
            // rounding.
            const Vec3 slot = camera->WorldToScreenPoint(hud->KeySlotWorldPosition(i));
            const Vec2 icon = Widgets::ScreenCenter(TopKeys::Instance->keys[i]);
            EXPECT_NEAR(slot.x, icon.x, 1) << "slot " << i << " at " << shape.x << "x" << shape.y;
            EXPECT_NEAR(slot.y, icon.y, 1) << "slot " << i << " at " << shape.x << "x" << shape.y;
            // The slots serve only as places for keys to fly to; the top bar draws the icons, so
            // the slots' own sprites have to be off.
            EXPECT_FALSE(sprites[i]->enabled()) << "a second row of keys shows";
        }
    }
}

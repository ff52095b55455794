/*
 * Connects the names written in screen files to C++ types and member functions.
 * RegisterScreenComponents enters twenty component types by name and then has
 * RegisterScreenMethods enter the button handlers, each under a component name and a method name.
 * It has to run before ScreenFiles::Load, since the files being loaded refer to these names. A new
 * screen with buttons needs entries in both lists.
 */
#include "screens/ScreenComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/MethodRegistry.h"
#include "screens/CellGrid.h"
#include "screens/ChestItem.h"
#include "screens/ChestRoom.h"
#include "screens/ConsentDialog.h"
#include "screens/CustomizeButton.h"
#include "screens/CustomizeScreen.h"
#include "screens/DailySkins.h"
#include "screens/GiftBox.h"
#include "screens/Home.h"
#include "screens/LevelCompleted.h"
#include "screens/LevelItem.h"
#include "screens/LevelsScreen.h"
#include "screens/NewSkinPopup.h"
#include "screens/RateUs.h"
#include "screens/ReminderBanner.h"
#include "screens/ScrollPager.h"
#include "screens/SettingsScreen.h"
#include "screens/SkinItem.h"
#include "screens/TopCoins.h"
#include "screens/TopKeys.h"

namespace {
// What the screen files' buttons call.
void RegisterScreenMethods() {
    // The two strings are plain text, independent of the C++ identifiers. Renaming the member
    // function leaves the screen files working, while changing a string here means changing it in
    // each file that uses it.
    MethodRegistry::Register<ChestItem>("ChestItem", "OnSelect", &ChestItem::OnSelect);
    MethodRegistry::Register<ChestRoom>("ChestRoom", "OnGetMoreKeys", &ChestRoom::OnGetMoreKeys);
    // OnNoThanks is entered for three components, here, on LevelCompleted and on RateUs; the
    // component name is what tells the entries apart.
    MethodRegistry::Register<ChestRoom>("ChestRoom", "OnNoThanks", &ChestRoom::OnNoThanks);
    MethodRegistry::Register<ChestRoom>("ChestRoom", "OnNext", &ChestRoom::OnNext);
    MethodRegistry::Register<CustomizeButton>("CustomizeButton", "OnCustomize", &CustomizeButton::OnCustomize);
    MethodRegistry::Register<CustomizeScreen>("CustomizeScreen", "OnBack", &CustomizeScreen::OnBack);
    MethodRegistry::Register<CustomizeScreen>("CustomizeScreen", "OnCoinsSkins_UnlockRandom",
                                              &CustomizeScreen::OnCoinsSkins_UnlockRandom);
    MethodRegistry::Register<CustomizeScreen>("CustomizeScreen", "OnRewardedSkin_Free", &CustomizeScreen::OnRewardedSkin_Free);
    MethodRegistry::Register<CustomizeScreen>("CustomizeScreen", "OnRewardedSkin_Buy", &CustomizeScreen::OnRewardedSkin_Buy);
    MethodRegistry::Register<CustomizeScreen>("CustomizeScreen", "OnPlayDaily", &CustomizeScreen::OnPlayDaily);
    MethodRegistry::Register<DailySkins>("DailySkins", "OnCollect", &DailySkins::OnCollect);
    MethodRegistry::Register<Home>("Home", "OnLevels", &Home::OnLevels);
    MethodRegistry::Register<Home>("Home", "OnSettings", &Home::OnSettings);
    MethodRegistry::Register<ConsentDialog>("ConsentDialog", "OnGiveConsent", &ConsentDialog::OnGiveConsent);
    MethodRegistry::Register<ConsentDialog>("ConsentDialog", "OnWithdrawConsent", &ConsentDialog::OnWithdrawConsent);
    MethodRegistry::Register<ConsentDialog>("ConsentDialog", "OnClose", &ConsentDialog::OnClose);
    // LevelCompleted has the longest list, eight handlers, as coins, the chest room, a new skin
    // and the gift are all reached from that one component.
    MethodRegistry::Register<LevelCompleted>("LevelCompleted", "OnNext", &LevelCompleted::OnNext);
    MethodRegistry::Register<LevelCompleted>("LevelCompleted", "OnClaimx5Coins", &LevelCompleted::OnClaimx5Coins);
    MethodRegistry::Register<LevelCompleted>("LevelCompleted", "OnNoThanks", &LevelCompleted::OnNoThanks);
    MethodRegistry::Register<LevelCompleted>("LevelCompleted", "OnChestRoom", &LevelCompleted::OnChestRoom);
    MethodRegistry::Register<LevelCompleted>("LevelCompleted", "OnWinNewSkin", &LevelCompleted::OnWinNewSkin);
    MethodRegistry::Register<LevelCompleted>("LevelCompleted", "OnBuyCoinsSkin", &LevelCompleted::OnBuyCoinsSkin);
    MethodRegistry::Register<LevelCompleted>("LevelCompleted", "OnOpenGift", &LevelCompleted::OnOpenGift);
    MethodRegistry::Register<LevelCompleted>("LevelCompleted", "OnCollectGift", &LevelCompleted::OnCollectGift);
    MethodRegistry::Register<LevelItem>("LevelItem", "OnSelect", &LevelItem::OnSelect);
    MethodRegistry::Register<LevelsScreen>("LevelsScreen", "OnBack", &LevelsScreen::OnBack);
    MethodRegistry::Register<NewSkinPopup>("NewSkinPopup", "OnOk", &NewSkinPopup::OnOk);
    MethodRegistry::Register<RateUs>("RateUs", "OnRate", &RateUs::OnRate);
    // This handler has its body in the header and does nothing but hide the popup; OnRate hides it
    // too, before opening the link.
    MethodRegistry::Register<RateUs>("RateUs", "OnNoThanks", &RateUs::OnNoThanks);
    // Hide is entered directly, without a separate handler. The timer started by ShowIfDue calls
    // the same method, so a tap and a time-out end the banner in the same way.
    MethodRegistry::Register<ReminderBanner>("ReminderBanner", "Hide", &ReminderBanner::Hide);
    MethodRegistry::Register<SettingsScreen>("SettingsScreen", "OnToggleBloom", &SettingsScreen::OnToggleBloom);
    MethodRegistry::Register<SettingsScreen>("SettingsScreen", "OnToggleRetroCamera", &SettingsScreen::OnToggleRetroCamera);
    MethodRegistry::Register<SettingsScreen>("SettingsScreen", "OnToggleSound", &SettingsScreen::OnToggleSound);
    // Only opens the consent dialog; the buttons inside that dialog have their own entries under
    // ConsentDialog above.
    MethodRegistry::Register<SettingsScreen>("SettingsScreen", "OnConsent", &SettingsScreen::OnConsent);
    MethodRegistry::Register<SettingsScreen>("SettingsScreen", "OnBack", &SettingsScreen::OnBack);
    // SkinItem acts on the skin that ShowForSkin connected to it, so a press has to reach the
    // component of the very cell that was tapped.
    MethodRegistry::Register<SkinItem>("SkinItem", "OnSelect", &SkinItem::OnSelect);
}
} // namespace

void RegisterScreenComponents() {
    // CellGrid, GiftBox, ScrollPager, TopCoins and TopKeys appear in this list only, with no
    // button handlers entered for them.
    ComponentRegistry::Register<CellGrid>("CellGrid");
    ComponentRegistry::Register<ChestItem>("ChestItem");
    ComponentRegistry::Register<ChestRoom>("ChestRoom");
    ComponentRegistry::Register<ConsentDialog>("ConsentDialog");
    ComponentRegistry::Register<CustomizeButton>("CustomizeButton");
    ComponentRegistry::Register<CustomizeScreen>("CustomizeScreen");
    ComponentRegistry::Register<DailySkins>("DailySkins");
    ComponentRegistry::Register<GiftBox>("GiftBox");
    ComponentRegistry::Register<Home>("Home");
    ComponentRegistry::Register<LevelCompleted>("LevelCompleted");
    ComponentRegistry::Register<LevelItem>("LevelItem");
    ComponentRegistry::Register<LevelsScreen>("LevelsScreen");
    ComponentRegistry::Register<NewSkinPopup>("NewSkinPopup");
    // The popup sets its Instance in Awake, and ScreenFiles::HideAll finds it through that
    // pointer.
    ComponentRegistry::Register<RateUs>("RateUs");
    ComponentRegistry::Register<ReminderBanner>("ReminderBanner");
    // The pager attaches its dot listeners in code, which is why it needs no method entry.
    ComponentRegistry::Register<ScrollPager>("ScrollPager");
    // Component names and file names are separate: this component sits in the file called
    // Settings, just as CustomizeScreen sits in Customize.
    ComponentRegistry::Register<SettingsScreen>("SettingsScreen");
    ComponentRegistry::Register<SkinItem>("SkinItem");
    ComponentRegistry::Register<TopCoins>("TopCoins");
    ComponentRegistry::Register<TopKeys>("TopKeys");
    RegisterScreenMethods();
}

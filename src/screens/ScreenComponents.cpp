/*
 * Fills the component registry with the screens' classes, each under the type name that screen
 * files use for it. It has to run before ScreenFiles::Load, which reads files that name these
 * types.
 */
#include "screens/ScreenComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/CellGrid.h"
#include "screens/ChestItem.h"
#include "screens/ChestRoom.h"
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

void RegisterScreenComponents() {
    // The name is a literal of its own, not taken from the class. Renaming a class therefore
    // leaves screen files valid as long as the string stays, while changing the string means
    // changing the files that use it. A new component needs its header above and a line here.
    ComponentRegistry::Register<CellGrid>("CellGrid");
    ComponentRegistry::Register<ChestItem>("ChestItem");
    ComponentRegistry::Register<ChestRoom>("ChestRoom");
    ComponentRegistry::Register<CustomizeButton>("CustomizeButton");
    ComponentRegistry::Register<CustomizeScreen>("CustomizeScreen");
    ComponentRegistry::Register<DailySkins>("DailySkins");
    ComponentRegistry::Register<GiftBox>("GiftBox");
    ComponentRegistry::Register<Home>("Home");
    ComponentRegistry::Register<LevelCompleted>("LevelCompleted");
    ComponentRegistry::Register<LevelItem>("LevelItem");
    ComponentRegistry::Register<LevelsScreen>("LevelsScreen");
    ComponentRegistry::Register<NewSkinPopup>("NewSkinPopup");
    ComponentRegistry::Register<RateUs>("RateUs");
    ComponentRegistry::Register<ReminderBanner>("ReminderBanner");
    // LevelsScreen looks this one up by type under its "Pages" child and builds no pages while it
    // is absent.
    ComponentRegistry::Register<ScrollPager>("ScrollPager");
    ComponentRegistry::Register<SettingsScreen>("SettingsScreen");
    ComponentRegistry::Register<SkinItem>("SkinItem");
    ComponentRegistry::Register<TopCoins>("TopCoins");
    ComponentRegistry::Register<TopKeys>("TopKeys");
}

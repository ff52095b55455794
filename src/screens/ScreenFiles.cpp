/*
 * Loads the eleven screen files in the order listed, stopping at the first that fails, and later
 * hides nine of them. HideAll works through the Instance pointers, so it must come after Load.
 */
#include "screens/ScreenFiles.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneLoader.h"
#include "platform/system/Assets.h"
#include "screens/ChestRoom.h"
#include "screens/ConsentDialog.h"
#include "screens/CustomizeScreen.h"
#include "screens/DailySkins.h"
#include "screens/LevelCompleted.h"
#include "screens/LevelsScreen.h"
#include "screens/NewSkinPopup.h"
#include "screens/RateUs.h"
#include "screens/SettingsScreen.h"

namespace {
const char* const kFiles[] = {"TopBar", "Home", "LevelCompleted", "ChestRoom", "Customize", "Levels",
                              "Settings", "Consent", "DailySkins", "NewSkinPopup", "RateUs"};

// Switches off the topmost object above the component, not just the component's own. A null
// Instance, from a screen that was not loaded, is skipped.
void HideRoot(Component* screen) {
    if (!screen) return;
    screen->transform()->root()->gameObject()->SetActive(false);
}
}

bool ScreenFiles::Load(Scene& scene, std::string* error) {
    // Screens loaded before a failing one stay in the scene; nothing here removes them.
    for (const char* name : kFiles)
        if (!SceneLoader::LoadFile(Assets::Path(std::string("screens/") + name + ".json"), scene, error)) return false;
    return true;
}

void ScreenFiles::HideAll() {
    HideRoot(LevelCompleted::Instance);
    HideRoot(ChestRoom::Instance);
    HideRoot(CustomizeScreen::Instance);
    HideRoot(LevelsScreen::Instance);
    HideRoot(SettingsScreen::Instance);
    HideRoot(ConsentDialog::Instance);
    HideRoot(DailySkins::Instance);
    HideRoot(NewSkinPopup::Instance);
    HideRoot(RateUs::Instance);
}

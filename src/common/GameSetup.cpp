#include "common/GameSetup.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneManager.h"
#include "platform/system/Assets.h"

void GameSetup::Apply() {
    // Line colliders, then one layer per kind of item the liquid can meet; slots below 8 are the engine's.
    LayerMask::Define(8, "Colliders");
    LayerMask::Define(9, "Flies");
    LayerMask::Define(10, "Coins");
    LayerMask::Define(11, "Keys");
    LayerMask::Define(12, "Wind");
    LayerMask::Define(13, "Ground");
    SceneManager::SetSearchFolders({Assets::Path("scenes"), Assets::Path("levels")});
}

/*
 * Fills two string-keyed registries for the level's classes. ComponentRegistry ties each component
 * class to a name, and MethodRegistry ties a method name on Fly to its member function. The work
 * is all done in one function, which creates no component itself and only makes the types
 * available by name.
 */
#include "level/LevelComponents.h"
#include "level/CheckPoints.h"
#include "level/Crystal.h"
#include "level/Drain.h"
#include "level/EffectsManager.h"
#include "level/Fly.h"
#include "level/FreeItem.h"
#include "level/Game.h"
#include "level/Goal.h"
#include "level/GroundPicture.h"
#include "level/HUD.h"
#include "level/Haptic.h"
#include "level/HiddenCoin.h"
#include "level/Key.h"
#include "level/LevelCompletePanel.h"
#include "level/LevelFailed.h"
#include "level/LevelObject.h"
#include "level/LevelUI.h"
#include "level/LoadingScene.h"
#include "level/PlainSprite.h"
#include "level/SolutionRecorder.h"
#include "level/Star.h"
#include "level/Switch.h"
#include "level/TouchInput.h"
#include "level/Tutorial.h"
#include "level/Wind.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/MethodRegistry.h"

// The string is the key and the template argument is the class. The compiler does not compare the
// two, so a misspelt name still builds, and renaming a class does not change the name it is
// registered under. A new component needs its header included above and its own line here.
void RegisterLevelComponents() {
    ComponentRegistry::Register<CheckPoints>("CheckPoints");
    ComponentRegistry::Register<Game>("Game");
    ComponentRegistry::Register<LevelObject>("LevelObject");
    ComponentRegistry::Register<LoadingScene>("LoadingScene");
    ComponentRegistry::Register<Fly>("Fly");
    // The class name is given again because the method is registered under the pair "Fly" and
    // "PlayExplosion".
    MethodRegistry::Register<Fly>("Fly", "PlayExplosion", &Fly::PlayExplosion);
    ComponentRegistry::Register<Star>("Star");
    ComponentRegistry::Register<Key>("Key");
    ComponentRegistry::Register<Crystal>("Crystal");
    ComponentRegistry::Register<HiddenCoin>("HiddenCoin");
    ComponentRegistry::Register<FreeItem>("FreeItem");
    ComponentRegistry::Register<Wind>("Wind");
    ComponentRegistry::Register<Drain>("Drain");
    ComponentRegistry::Register<Switch>("Switch");
    ComponentRegistry::Register<Goal>("Goal");
    ComponentRegistry::Register<HUD>("HUD");
    ComponentRegistry::Register<LevelUI>("LevelUI");
    ComponentRegistry::Register<LevelFailed>("LevelFailed");
    ComponentRegistry::Register<LevelCompletePanel>("LevelCompletePanel");
    ComponentRegistry::Register<Tutorial>("Tutorial");
    ComponentRegistry::Register<TouchInput>("TouchInput");
    ComponentRegistry::Register<Haptic>("Haptic");
    ComponentRegistry::Register<EffectsManager>("EffectsManager");
    ComponentRegistry::Register<SolutionRecorder>("SolutionRecorder");
    ComponentRegistry::Register<PlainSprite>("PlainSprite");
    ComponentRegistry::Register<GroundPicture>("GroundPicture");
}

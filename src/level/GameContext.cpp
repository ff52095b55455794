/*
 * Returns the game's process-wide state to its starting point between engine runs, from a hook
 * that Install hands to the engine context.
 */
#include "level/GameContext.h"
#include "fluid/FluidPlugin.h"
#include "fluid/IFluidController.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "platform/engine/EngineContext.h"
#include "progression/SkinsManager.h"
#include "progression/UserProgress.h"
#include "publisher/OrvexApp.h"
#include "sound/SoundEvents.h"

void GameContext::Install() { EngineContext::SetOuterReset(&GameContext::Reset); }

void GameContext::Reset() {
    SoundEvents::Instance().Shutdown();
    OrvexApp::Shutdown();
    LevelManager::ResetInstance();
    SkinsManager::ResetInstance();
    UserProgress::ResetInstance();
    IFluidController::SetInstance(nullptr);
    FluidPlugin::RecreateShapeSpace();
    FluidPlugin::FluidResetGround();
    // Static fields outlive a run, so a start level left here would carry over into the next one.
    Game::StartLevel.clear();
    Game::EditorMode = false;
}

/*
 * Ends a run by calling the subsystems' static resets in a fixed order: scenes and routines, the
 * outer hook, then tweens, physics, interface, graphics, sound and app, and last the clock, input,
 * random state and screen size. The hook pointer is the only state held here, and Reset leaves it
 * installed, so later resets call it again.
 */
#include "platform/engine/EngineContext.h"
#include "platform/audio/Audio.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Graphics.h"
#include "platform/render/Screenshot.h"
#include "platform/runtime/App.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneWorld.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiRenderer.h"

namespace {
void (*g_outerReset)() = nullptr;
} // namespace

void EngineContext::SetOuterReset(void (*reset)()) { g_outerReset = reset; }

void EngineContext::Reset() {
    // Scenes and their objects first: their OnDestroy still reaches physics, tweens and sound.
    SceneManager::Reset();
    SceneWorld::Reset();
    RoutineScheduler::Clear();
    // By now the scenes and routines are cleared, while tweens, physics and sound have not been
    // reset yet.
    if (g_outerReset) g_outerReset();

    Tween::Clear();
    Physics2D::Reset();
    EventSystem::Reset();
    Button::SetClickListener(nullptr);
    // GPU objects before the window takes the GL context with it.
    UiRenderer::Shutdown();
    Graphics::Shutdown();
    Graphics::SetOverlay(nullptr);
    Graphics::fallbackClearColor = ColorF{0, 0, 0, 1};
    Screenshot::Cancel();
    DebugLines::Clear();
    Audio::Shutdown();
    App::Instance().Reset();

    Time::Reset();
    Input::Reset();
    Random::InitState(0);
    // Plain statics, written here so that a size set by one run does not carry into the next.
    Screen::width = 540;
    Screen::height = 960;
}

#include "platform/runtime/App.h"
#include <algorithm>
#include <thread>
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/Screen.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/Window.h"

App& App::Instance() {
    static App app;
    return app;
}

void App::AddHook(FramePhase phase, Hook hook) { _hooks[(size_t)phase].push_back(std::move(hook)); }

void App::AddPauseListener(std::function<void(bool)> listener) { _pauseListeners.push_back(std::move(listener)); }

void App::NotifyPause(bool paused) {
    for (auto& l : _pauseListeners) l(paused);
}

bool App::Init(const AppOptions& options) {
    _options = options;
    _started = std::chrono::steady_clock::now();
    _quit = false;
    _exitCode = 0;
    Random::InitState(options.seed);
    Screen::width = options.width;
    Screen::height = options.height;
    if (!options.headless || options.offscreenRender) {
        _window = std::make_unique<Window>();
        std::string error;
        if (!_window->Open(options.width, options.height, options.headless, &error)) {
            Log::Error("cannot open the window: {}", error);
            _window.reset();
            return false;
        }
        _window->DrawableSize(Screen::width, Screen::height);
    }
    return true;
}

void App::RunFrame(float dt) {
    Time::Advance(dt, _window ? std::chrono::duration<float>(std::chrono::steady_clock::now() - _started).count()
                              : Time::realtimeSinceStartup + dt);
    Input::BeginFrame();
    if (_inputSource) _inputSource->Poll(Time::frameCount);
    if (_window && !_window->PollEvents([this](bool paused) { NotifyPause(paused); })) Quit();
    for (size_t p = (size_t)FramePhase::Input; p < (size_t)FramePhase::Count; ++p) {
        if (p == (size_t)FramePhase::Routines) RoutineScheduler::ResumeFrame();
        if (p == (size_t)FramePhase::EndOfFrame) {
            if (_window && !_options.headless) _window->Swap();
            RoutineScheduler::ResumeEndOfFrame();
        }
        // Hooks may add hooks (a subsystem starting up); index so the vector may grow.
        for (size_t i = 0; i < _hooks[p].size(); ++i) _hooks[p][i]();
    }
}

int App::Run() {
    // One loop for both kinds of run: headless frames are exactly 1/60 s and follow each other at once;
    // windowed frames take the time that really passed and wait out the rest of the target frame time.
    const bool realTime = !_options.headless;
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; (_options.frames < 0 || i < _options.frames) && !_quit; ++i) {
        // A headless run of known length renders only its last frame, the one a screenshot keeps: drawing
        // is most of a frame's time offscreen, and only a simulation that asked for it reads what was drawn.
        _renderThisFrame = realTime || _options.frames < 0 || i == _options.frames - 1;
        const auto now = std::chrono::steady_clock::now();
        // A stall (window dragged, debugger) must not become one giant simulation step.
        const float dt = realTime ? std::min(std::chrono::duration<float>(now - last).count(), 0.1f) : kFixedFrameTime;
        last = now;
        RunFrame(dt);
        if (realTime) {
            const std::chrono::duration<float> frame(1.0f / (float)Time::targetFrameRate);
            const auto spent = std::chrono::steady_clock::now() - now;
            if (spent < frame) std::this_thread::sleep_for(frame - spent);
        }
    }
    if (!_renderThisFrame && _window) {
        // Quit before the last frame: draw the frame that ended the run, so a screenshot still shows it.
        _renderThisFrame = true;
        for (size_t i = 0; i < _hooks[(size_t)FramePhase::Render].size(); ++i) _hooks[(size_t)FramePhase::Render][i]();
    }
    _renderThisFrame = true;
    return _exitCode;
}

void App::Quit(int exitCode) {
    _quit = true;
    _exitCode = exitCode;
}

void App::Reset() {
    for (auto& h : _hooks) h.clear();
    _pauseListeners.clear();
    _inputSource = nullptr;
    _window.reset();
    _renderThisFrame = true;
    _renderEveryFrame = false;
    _quit = false;
    _exitCode = 0;
    ++_generation;
}

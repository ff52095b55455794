#include "platform/runtime/App.h"
#include <SDL.h>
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
    Time::Advance(dt, _window ? SDL_GetTicks() / 1000.0f : Time::realtimeSinceStartup + dt);
    Input::BeginFrame();
    if (_inputSource) _inputSource->Poll(Time::frameCount);
    if (_window) PollDevice();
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

void App::PollDevice() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: Quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _window->DrawableSize(Screen::width, Screen::height);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) NotifyPause(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) NotifyPause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            if (e.type == SDL_MOUSEMOTION && !(e.motion.state & SDL_BUTTON_LMASK)) break;
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
            if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) break;  // touches come below
            int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            int ww, wh, dw, dh;
            SDL_GetWindowSize((SDL_Window*)_window->sdlWindow(), &ww, &wh);
            _window->DrawableSize(dw, dh);
            float sx = ww > 0 ? (float)dw / ww : 1, sy = wh > 0 ? (float)dh / wh : 1;
            PointerEvent::Kind kind = e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Press
                                      : e.type == SDL_MOUSEBUTTONUP ? PointerEvent::Kind::Release
                                                                     : PointerEvent::Kind::Drag;
            Input::Push({kind, {x * sx, (float)dh - y * sy}});
            Input::SetTouchCount(kind == PointerEvent::Kind::Release ? 0 : 1);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            PointerEvent::Kind kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Press
                                      : e.type == SDL_FINGERUP ? PointerEvent::Kind::Release
                                                               : PointerEvent::Kind::Drag;
            Input::Push({kind, {e.tfinger.x * Screen::width, (1 - e.tfinger.y) * Screen::height}});
            Input::SetTouchCount(SDL_GetNumTouchFingers(e.tfinger.touchId));
            break;
        }
        case SDL_KEYDOWN:
            if (!e.key.repeat) Input::PushKey(e.key.keysym.sym);
            break;
        default: break;
        }
    }
}

int App::Run() {
    if (_options.headless) {
        for (int i = 0; (_options.frames < 0 || i < _options.frames) && !_quit; ++i) RunFrame(kFixedFrameTime);
        return _exitCode;
    }
    Uint64 last = SDL_GetPerformanceCounter();
    while (!_quit) {
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = (float)(now - last) / (float)SDL_GetPerformanceFrequency();
        last = now;
        // A stall (window dragged, debugger) must not become one giant simulation step.
        if (dt > 0.1f) dt = 0.1f;
        RunFrame(dt);
        float frame = 1.0f / (float)Time::targetFrameRate;
        float spent = (float)(SDL_GetPerformanceCounter() - now) / (float)SDL_GetPerformanceFrequency();
        if (spent < frame) SDL_Delay((Uint32)((frame - spent) * 1000));
    }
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
    _quit = false;
    _exitCode = 0;
}

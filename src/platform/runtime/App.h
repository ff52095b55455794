#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class InputSource;
class Window;

/// The phases of one frame, in the order they run. Subsystems hook into them; App owns only the order:
/// input events -> physics step -> Update (by execution order) -> routines -> tweens -> LateUpdate ->
/// before-render hooks -> render (world camera, then UI) -> end-of-frame routines -> deferred destroys.
/// Pending scene loads complete in the SceneLoads phase, right after input, so a load asked for on one
/// frame is done on the next.
enum class FramePhase { Input, SceneLoads, Physics, Update, Routines, Tweens, LateUpdate, BeforeRender, Render, EndOfFrame, Cleanup, Count };

struct AppOptions {
    bool headless = true;
    int frames = -1;              ///< frames to run; -1 runs until Quit
    uint32_t seed = 0;
    bool offscreenRender = false; ///< headless with a GL context (screenshots, render tests)
    int width = 540, height = 960;
};

class App {
public:
    using Hook = std::function<void()>;

    static App& Instance();

    /// Hooks run in the order they were added within their phase.
    void AddHook(FramePhase phase, Hook hook);
    /// Called with true when the app loses focus or is minimised, false when it comes back.
    void AddPauseListener(std::function<void(bool)> listener);
    void NotifyPause(bool paused);

    /// Opens the window (or the offscreen context) as the options say. False with a log line on failure.
    bool Init(const AppOptions& options);
    /// Runs frames until Quit, or until the frame count is reached. Returns the exit code.
    int Run();
    /// One frame of `dt` seconds (headless uses exactly 1/60).
    void RunFrame(float dt);
    void Quit(int exitCode = 0);
    bool quitRequested() const { return _quit; }

    const AppOptions& options() const { return _options; }
    Window* window() const { return _window.get(); }
    /// Replaces the device in headless runs (replays); nullptr removes it.
    void SetInputSource(InputSource* source) { _inputSource = source; }
    /// Drops every hook and listener (tests that build several apps in one process).
    void Reset();
    /// Moves on at every Reset: a subsystem that hooks in once per app compares it with the one it hooked into.
    uint64_t generation() const { return _generation; }

    static constexpr float kFixedFrameTime = 1.0f / 60.0f;

    /// False on the frames a headless run of known length does not draw (all but its last; a run that
    /// quits early draws its final frame once it ends); render hooks skip their drawing then.
    bool renderThisFrame() const { return _renderThisFrame || _renderEveryFrame; }
    /// For a subsystem whose simulation reads what a camera drew (the GPU liquid's collision picture):
    /// from now on every frame is drawn, headless or not. Cleared by Reset.
    void RenderEveryFrame() { _renderEveryFrame = true; }

private:
    AppOptions _options;
    std::array<std::vector<Hook>, (size_t)FramePhase::Count> _hooks;
    std::vector<std::function<void(bool)>> _pauseListeners;
    std::unique_ptr<Window> _window;
    InputSource* _inputSource = nullptr;
    std::chrono::steady_clock::time_point _started = std::chrono::steady_clock::now();
    bool _renderThisFrame = true;
    bool _renderEveryFrame = false;
    bool _quit = false;
    int _exitCode = 0;
    uint64_t _generation = 1;
};

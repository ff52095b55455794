#pragma once

/// What one run of the engine owns: the clock, input, the random streams, the scenes and their world,
/// physics, routines, tweens, the interface's gesture and renderer, the render and GPU state, the app's
/// hooks and window, and the sound. Reset puts all of it back as a fresh process has it, so every entry
/// point (the window game, headless level runs and validation, the sandbox, the galleries, the tests)
/// starts a run from the same state, and two runs in a row give what two processes give.
///
/// What stays for the process: the registries of component types, methods, layers and sorting layers,
/// the caches of loaded assets (shaders, pictures, fonts, settings), the folders, and the log.
///
/// The state itself stays with each subsystem behind its static facade (Time::time, Physics2D::world(),
/// ...); this is the one place that knows all of it.
class EngineContext {
public:
    /// Ends the current run and forgets everything it left. The scenes go first, so components let go of
    /// physics, tweens and sound while those are still up; then the layer above (the game context, when
    /// one is installed); then the engine's subsystems.
    static void Reset();

    /// The reset of the layer above the engine (the game's services), run by every Reset after the scenes
    /// are gone. Null removes it.
    static void SetOuterReset(void (*reset)());
};

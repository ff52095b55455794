#pragma once

/// What the game adds to a run of the engine: the progress read from the data folder, the skins, the
/// sound events, the publisher kit, the level catalogue, the liquid's native shape space and ground, and
/// the level to start from. Install hooks its reset into the engine context's, so one
/// EngineContext::Reset clears both: the engine's scenes first, then these, then the engine's subsystems.
///
/// Process-wide, as the engine's registries: the component and method registrations, the settings read at
/// start (Game::UnlockedBuild), the shipped level list and the asset caches.
class GameContext {
public:
    /// Once per process, before the first run (the game's start-up and the test programs' environment).
    static void Install();
    /// The game's part of a reset (EngineContext::Reset runs it after the scenes are gone).
    static void Reset();
};

#pragma once
struct CommandLine;

/// Wires the engine layer and the game together and runs the chosen mode.
class GameApp {
public:
    static int Run(const CommandLine& cl);
    /// Hooks every engine subsystem (sound included) into the app's frame and registers the scene-file
    /// components. EngineContext::Reset undoes it.
    static void InstallEngine();
    /// Makes every component a scene file can name known to the loader.
    static void RegisterComponents();
};

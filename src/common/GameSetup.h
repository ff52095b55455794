#pragma once

/// What the game tells the engine before anything loads: its object layers and the folders its scenes
/// come from. Called at start, and by test and benchmark programs that build game objects.
class GameSetup {
public:
    /// Calling it again changes nothing.
    static void Apply();
};

#pragma once
struct CommandLine;

/// Wires the engine layer and the game together and runs the chosen mode.
class GameApp {
public:
    static int Run(const CommandLine& cl);
};

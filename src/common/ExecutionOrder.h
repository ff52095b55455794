#pragma once
// Update order of the game's components (lower runs earlier; engine components without an order run at 0,
// after all of these). The liquid steps first so that taps, items and behaviours see this frame's
// particles, the controller judges the level once they have all reacted, and the UI shows the result.

namespace ExecutionOrder {
inline constexpr int Fluid = -1000;
inline constexpr int Emitters = -900;
inline constexpr int Items = -800;
inline constexpr int Behaviours = -700;
inline constexpr int GameController = -600;
inline constexpr int UI = -500;
} // namespace ExecutionOrder

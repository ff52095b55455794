#pragma once

/// The keys the game reads, independent of the window system (the window translates its key codes).
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Tab, Space, Return, Escape, Backspace,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

/// The digit key for 0..9.
constexpr Key DigitKey(int digit) { return (Key)((int)Key::Digit0 + digit); }

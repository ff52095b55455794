#pragma once

/// The keys the game reads, independent of the window system (the window translates its key codes).
enum class KeyCode {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Tab, Space, Return, Escape, Backspace,
    Left, Right, Up, Down,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Delete, Minus, Equals, Period, Comma, LeftBracket, RightBracket,
};

/// The digit key for 0..9.
constexpr KeyCode DigitKey(int digit) { return (KeyCode)((int)KeyCode::Digit0 + digit); }

#pragma once
// The keyboard keys the game and its tools can read. Backends map their own key codes onto these.

#include <string_view>

namespace engine {

// Grouped by kind, one line per group.
// clang-format off
enum class Key {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Minus, Equals, Comma, Period, Slash,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count  // not a key: the number of keys
};
// clang-format on

inline constexpr int kKeyCount = int(Key::Count);

// The key's name as written in this enum ("A", "Digit7", "Escape", "F12"); "Unknown" for anything else.
std::string_view KeyName(Key key);

}  // namespace engine

/*
 * Names keys by indexing a fixed table with the enum value, so the table must follow the enum's
 * order. A missing name leaves the last entry empty and stops the build.
 */
#include "platform/input/key.h"

#include <array>

namespace engine {

namespace {
// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "Unknown",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "Space", "Enter", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "Comma", "Period", "Slash",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
};
// clang-format on
static_assert(kNames.back() == "F12", "every key needs a name, in enum order");
}  // namespace

std::string_view KeyName(Key key) {
  const int index = int(key);
  // Key::Count equals kKeyCount, so it fails this range test and reads as "Unknown". The returned
  // views point at string literals and never expire.
  return index >= 0 && index < kKeyCount ? kNames[size_t(index)] : kNames[0];
}

}  // namespace engine

#pragma once
// Colours with float channels from 0 to 1, and the "#RRGGBB" text form the game's data uses.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
  constexpr bool operator==(const Color&) const = default;

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Parses "#RRGGBB" or "#RRGGBBAA" (the '#' is required); nothing for any other text.
  static std::optional<Color> FromHex(std::string_view text);
  // "#RRGGBB" with upper-case digits, or "#RRGGBBAA" when alpha is not 1.
  std::string ToHex() const;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Channel-wise interpolation with t clamped to [0, 1].
Color Lerp(Color a, Color b, float t);
Color LerpUnclamped(Color a, Color b, float t);

}  // namespace engine

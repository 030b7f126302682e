/*
 * Converts colours to and from hex text and blends them channel by channel. Parsing turns each
 * digit pair into a fraction of 255 and rejects the whole text if one pair is bad. Writing clamps
 * and rounds each channel to a byte.
 */
#include "platform/core/color.h"

#include <cstdio>

#include "platform/core/math.h"

namespace engine {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two characters unchecked, so the caller must have verified the length; "80" gives 128 /
// 255, about 0.502.
std::optional<float> HexByte(std::string_view text, size_t at) {
  const int high = HexDigit(text[at]);
  const int low = HexDigit(text[at + 1]);
  if (high < 0 || low < 0) return std::nullopt;
  return float(high * 16 + low) / 255.0f;
}

int ToByte(float channel) {
  if (!(channel == channel)) return 0;  // NaN has no byte value
  // Adding 0.5 before the cast rounds to the nearest byte: 0.5 gives 128, not 127.
  return int(Clamp01(channel) * 255.0f + 0.5f);
}
}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  const auto r = HexByte(text, 1);
  const auto g = HexByte(text, 3);
  const auto b = HexByte(text, 5);
  const auto a = text.size() == 9 ? HexByte(text, 7) : std::optional<float>(1.0f);
  if (!r || !g || !b || !a) return std::nullopt;
  return Color{*r, *g, *b, *a};
}

std::string Color::ToHex() const {
  char buffer[10];
  // Tests the rounded byte, so an alpha of 0.999 also takes the short form.
  if (ToByte(a) == 255) {
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
  } else {
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
  }
  return buffer;
}

Color LerpUnclamped(Color a, Color b, float t) {
  return {LerpUnclamped(a.r, b.r, t), LerpUnclamped(a.g, b.g, t), LerpUnclamped(a.b, b.b, t),
          LerpUnclamped(a.a, b.a, t)};
}

Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

}  // namespace engine

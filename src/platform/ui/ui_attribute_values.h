#pragma once
// Reading the values of package attributes: numbers within bounds, pairs "x,y", quads "l,t,r,b", colours, flags
// and names from a fixed list. Each returns nothing for text that is not such a value (the reader reports it).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/color.h"
#include "platform/core/math.h"
#include "platform/tween/ease.h"

namespace engine::ui {

// A finite number within [low, high].
std::optional<float> ParseNumber(std::string_view text, float low, float high);
// A whole number within [low, high].
std::optional<int> ParseWhole(std::string_view text, int low, int high);
// "x,y", each within [low, high].
std::optional<Vec2> ParsePair(std::string_view text, float low, float high);
// "a,b,c,d", each within [low, high].
std::optional<std::array<float, 4>> ParseQuad(std::string_view text, float low, float high);
std::optional<Color> ParseColor(std::string_view text);
std::optional<bool> ParseFlag(std::string_view text);
// "linear", "out-back", ... (see the README's list).
std::optional<Ease> ParseEase(std::string_view text);
// A space-separated list of relation names; nothing when any is unknown.
std::optional<uint8_t> ParseRelations(std::string_view text);

}  // namespace engine::ui

/*
 * Turns attribute text into typed values, giving an empty optional for text that does not fit in
 * full. Numbers go through std::from_chars and then a bounds check; pairs and quads split at
 * commas and pass each piece to the same number parser, so its rules hold for them too. Names are
 * matched exactly, case included, against fixed tables. Surrounding blanks are trimmed before
 * matching, and the functions share no changing state, so they can be called in any order.
 */
#include "platform/ui/ui_attribute_values.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/ui/ui_object.h"

namespace engine::ui {

namespace {

// Returns a view into the caller's text, so nothing is copied and the result lasts only as long as
// that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

template <size_t N>
std::optional<std::array<float, N>> ParseList(std::string_view text, float low, float high) {
  std::array<float, N> out{};
  for (size_t i = 0; i < N; ++i) {
    const size_t comma = text.find(',');
    // A comma must follow every piece but the last, which checks the count on the way: for a pair,
    // "1" fails at the first piece and "1,2,3" at the second.
    if ((comma == std::string_view::npos) != (i + 1 == N)) return std::nullopt;
    // On the last piece `comma` is npos, so substr takes all that remains. An empty piece, as in
    // "1,,2,3", is refused by ParseNumber.
    const std::optional<float> value = ParseNumber(text.substr(0, comma), low, high);
    if (!value) return std::nullopt;
    out[i] = *value;
    if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  return out;
}

}  // namespace

std::optional<float> ParseNumber(std::string_view text, float low, float high) {
  text = Trim(text);
  // std::from_chars accepts a minus sign but not a leading plus, so the plus is taken off here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The parse must use up the whole text, so "12px" is refused although 12 was read. from_chars
  // also accepts "inf" and "nan"; the finite test is needed because NaN would pass both
  // comparisons below.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<int> ParseWhole(std::string_view text, int low, int high) {
  text = Trim(text);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Stopping early counts as failure, so "3.0" is not a whole number; a value too large for int is
  // reported through `error`.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < low || value > high) return std::nullopt;
  return value;
}

std::optional<Vec2> ParsePair(std::string_view text, float low, float high) {
  const auto list = ParseList<2>(text, low, high);
  if (!list) return std::nullopt;
  return Vec2{(*list)[0], (*list)[1]};
}

std::optional<std::array<float, 4>> ParseQuad(std::string_view text, float low, float high) {
  return ParseList<4>(text, low, high);
}

std::optional<Color> ParseColor(std::string_view text) { return Color::FromHex(Trim(text)); }

std::optional<bool> ParseFlag(std::string_view text) {
  text = Trim(text);
  if (text == "true") return true;
  if (text == "false") return false;
  return std::nullopt;
}

std::optional<Ease> ParseEase(std::string_view text) {
  static constexpr std::pair<std::string_view, Ease> kNames[] = {
      {"linear", Ease::Linear},           {"in-sine", Ease::InSine},         {"out-sine", Ease::OutSine},
      {"in-out-sine", Ease::InOutSine},   {"in-quad", Ease::InQuad},         {"out-quad", Ease::OutQuad},
      {"in-out-quad", Ease::InOutQuad},   {"in-cubic", Ease::InCubic},       {"out-cubic", Ease::OutCubic},
      {"in-out-cubic", Ease::InOutCubic}, {"in-quart", Ease::InQuart},       {"out-quart", Ease::OutQuart},
      {"in-out-quart", Ease::InOutQuart}, {"in-quint", Ease::InQuint},       {"out-quint", Ease::OutQuint},
      {"in-out-quint", Ease::InOutQuint}, {"in-expo", Ease::InExpo},         {"out-expo", Ease::OutExpo},
      {"in-out-expo", Ease::InOutExpo},   {"in-circ", Ease::InCirc},         {"out-circ", Ease::OutCirc},
      {"in-out-circ", Ease::InOutCirc},   {"in-back", Ease::InBack},         {"out-back", Ease::OutBack},
      {"in-out-back", Ease::InOutBack},   {"in-elastic", Ease::InElastic},   {"out-elastic", Ease::OutElastic},
      {"in-out-elastic", Ease::InOutElastic}, {"in-bounce", Ease::InBounce}, {"out-bounce", Ease::OutBounce},
      {"in-out-bounce", Ease::InOutBounce},
  };
  text = Trim(text);
  // A plain scan over the table; unknown names and empty text fall through to the empty result.
  for (const auto& [name, ease] : kNames) {
    if (name == text) return ease;
  }
  return std::nullopt;
}

// Combines the named relations into one set of bits. Repeats change nothing, and the order of the
// words does not matter.
std::optional<uint8_t> ParseRelations(std::string_view text) {
  static constexpr std::pair<std::string_view, uint8_t> kNames[] = {
      {"width", kRelateWidth},      {"height", kRelateHeight},     {"size", kRelateSize},
      {"center-x", kRelateCenterX}, {"center-y", kRelateCenterY},  {"center", kRelateCenter},
      {"left", kRelateLeft},        {"right", kRelateRight},       {"top", kRelateTop},
      {"bottom", kRelateBottom},
  };
  uint8_t bits = 0;
  while (true) {
    text = Trim(text);
    // Also reached by blank text, which gives 0, an empty set, rather than the empty optional kept
    // for unknown words.
    if (text.empty()) return bits;
    const size_t space = text.find_first_of(" \t\n\r");
    const std::string_view word = text.substr(0, space);
    bool known = false;
    for (const auto& [name, bit] : kNames) {
      if (name == word) {
        bits = uint8_t(bits | bit);
        known = true;
      }
    }
    // One unknown word discards the whole list, including the bits gathered before it.
    if (!known) return std::nullopt;
    if (space == std::string_view::npos) return bits;
    // The separator stays at the front for Trim to remove on the next round, along with any
    // further blanks.
    text.remove_prefix(space);
  }
}

}  // namespace engine::ui

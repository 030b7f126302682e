/*
 * Maps the enumerations to their names, and colour names back to values. The ToString overloads
 * cast the value to int32_t and index a table in enumerator order through NameAt, which turns an
 * out-of-range number into an empty view. ColorFromName searches the same colour table, so both
 * directions agree.
 */
#include "board/bubble_types.h"

#include <array>

namespace Popvale {

namespace {
template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int32_t value) {
  // The sign test comes before the cast to size_t, so a negative number is rejected instead of
  // becoming a huge index. With the three cover names, 2 gives "Cloud" and 3 gives an empty view.
  return value >= 0 && size_t(value) < N ? names[size_t(value)] : std::string_view{};
}

// A name's position is its enumerator's number, so the order must match ColorBubbleType. The count
// constant sets the size, so a forgotten name would still compile and leave an empty view at the
// end.
constexpr std::array<std::string_view, kColorBubbleTypeCount> kColorNames = {
    "Black", "Blue", "Brown", "Green", "Orange", "Pink", "Purple", "Red", "White", "Yellow"};
constexpr std::array<std::string_view, kRandomBubbleTypeCount> kRandomNames = {
    "Random1", "Random2", "Random3", "Random4", "Random5", "Random6", "Random7", "Random8", "Random9", "Random10"};
constexpr std::array<std::string_view, kBlockerBubbleTypeCount> kBlockerNames = {"Stone", "IronBubble", "VoidBubble",
                                                                                 "StickyBubble"};
constexpr std::array<std::string_view, kBoosterBubbleTypeCount> kBoosterNames = {"Bomb", "HorizontalBomb", "ColorBomb"};
constexpr std::array<std::string_view, kCollectableBubbleTypeCount> kCollectableNames = {"Fish", "Monkey", "Panda"};
constexpr std::array<std::string_view, kCoverTypeCount> kCoverNames = {"None", "Ice", "Cloud"};
constexpr std::array<std::string_view, kPurchasableBoosterBubbleTypeCount> kPurchasableNames = {
    "SuperAim", "RainbowBubble", "HorizontalBomb", "CircleBomb", "Missile"};
// This enumeration has no count constant, so the size here must be changed by hand along with it.
constexpr std::array<std::string_view, 3> kDifficultyNames = {"Normal", "Difficult", "Ohter"};
}  // namespace

std::string_view ToString(ColorBubbleType type) { return NameAt(kColorNames, int32_t(type)); }
std::string_view ToString(RandomBubbleType type) { return NameAt(kRandomNames, int32_t(type)); }
std::string_view ToString(BlockerBubbleType type) { return NameAt(kBlockerNames, int32_t(type)); }
std::string_view ToString(BoosterBubbleType type) { return NameAt(kBoosterNames, int32_t(type)); }
std::string_view ToString(CollectableBubbleType type) { return NameAt(kCollectableNames, int32_t(type)); }
std::string_view ToString(CoverType type) { return NameAt(kCoverNames, int32_t(type)); }
std::string_view ToString(PurchasableBoosterBubbleType type) { return NameAt(kPurchasableNames, int32_t(type)); }
std::string_view ToString(DifficultyLevelType type) { return NameAt(kDifficultyNames, int32_t(type)); }

std::optional<ColorBubbleType> ColorFromName(std::string_view name) {
  for (size_t i = 0; i < kColorNames.size(); ++i) {
    // The index is the enumerator's number: "Green" is found at 3 and becomes
    // ColorBubbleType::Green.
    if (kColorNames[i] == name) return ColorBubbleType(i);
  }
  return std::nullopt;
}

const char* BubbleKindName(BubbleKind kind) {
  switch (kind) {
    case BubbleKind::Color: return "Color";
    case BubbleKind::Blocker: return "Blocker";
    case BubbleKind::BoardBooster: return "BoardBooster";
    case BubbleKind::Collectable: return "Collectable";
    case BubbleKind::Special: return "Special";
    case BubbleKind::LauncherBooster: return "LauncherBooster";
  }
  return "?";
}

}  // namespace Popvale

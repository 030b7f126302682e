#pragma once
// The kinds of everything that can sit in a board cell. Level texts and stored preferences carry these by
// number, so the numbers never change.

#include <cstdint>
#include <optional>
#include <string_view>

namespace Popvale {

// What a live bubble is, as a value: every rule that treats the kinds differently switches on it, so the
// compiler names each switch a new kind must join. Not stored anywhere.
enum class BubbleKind : uint8_t {
  Color,            // ColorBubble
  Blocker,          // BlockerBubble: stone, iron, void, sticky
  BoardBooster,     // BoosterBubble: bomb, horizontal bomb, colour bomb on the board
  Collectable,      // CollectableBubble
  Special,          // SpecialBubble: the energy bubble
  LauncherBooster,  // PurchasableBoosterBubble: the boosters loaded into the launcher
};
const char* BubbleKindName(BubbleKind kind);

enum class ColorBubbleType : int32_t {
  Black = 0,
  Blue = 1,
  Brown = 2,
  Green = 3,
  Orange = 4,
  Pink = 5,
  Purple = 6,
  Red = 7,
  White = 8,
  Yellow = 9,
};
inline constexpr int kColorBubbleTypeCount = 10;

enum class RandomBubbleType : int32_t {
  Random1 = 0,
  Random2 = 1,
  Random3 = 2,
  Random4 = 3,
  Random5 = 4,
  Random6 = 5,
  Random7 = 6,
  Random8 = 7,
  Random9 = 8,
  Random10 = 9,
};
inline constexpr int kRandomBubbleTypeCount = 10;

enum class BlockerBubbleType : int32_t { Stone = 0, IronBubble = 1, VoidBubble = 2, StickyBubble = 3 };
inline constexpr int kBlockerBubbleTypeCount = 4;

enum class BoosterBubbleType : int32_t { Bomb = 0, HorizontalBomb = 1, ColorBomb = 2 };
inline constexpr int kBoosterBubbleTypeCount = 3;

enum class CollectableBubbleType : int32_t { Fish = 0, Monkey = 1, Panda = 2 };
inline constexpr int kCollectableBubbleTypeCount = 3;

enum class CoverType : int32_t { None = 0, Ice = 1, Cloud = 2 };
inline constexpr int kCoverTypeCount = 3;

enum class PurchasableBoosterBubbleType : int32_t {
  SuperAim = 0,
  RainbowBubble = 1,
  HorizontalBomb = 2,
  CircleBomb = 3,
  Missile = 4,
};
inline constexpr int kPurchasableBoosterBubbleTypeCount = 5;

enum class DifficultyLevelType : int32_t { Normal = 0, Difficult = 1, Ohter = 2 };

// Enumeration names as the game writes them ("Black", "Random3", "IronBubble", ...); "" for a number without one.
std::string_view ToString(ColorBubbleType type);
std::string_view ToString(RandomBubbleType type);
std::string_view ToString(BlockerBubbleType type);
std::string_view ToString(BoosterBubbleType type);
std::string_view ToString(CollectableBubbleType type);
std::string_view ToString(CoverType type);
std::string_view ToString(PurchasableBoosterBubbleType type);
std::string_view ToString(DifficultyLevelType type);

// The colour with this exact name (case matters), or nothing.
std::optional<ColorBubbleType> ColorFromName(std::string_view name);

// True for the numbers that name a value of the enumeration (level data can carry others).
inline bool IsKnown(ColorBubbleType type) { return int(type) >= 0 && int(type) < kColorBubbleTypeCount; }
inline bool IsKnown(BlockerBubbleType type) { return int(type) >= 0 && int(type) < kBlockerBubbleTypeCount; }

}  // namespace Popvale

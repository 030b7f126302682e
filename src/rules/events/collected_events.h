#pragma once
// What a removed bubble announces to the level's counters and the goal widgets (always with Amount 1).

#include <cstdint>

#include "board/bubble_types.h"

namespace Popvale {

struct BubblesCollectedEvent {
  ColorBubbleType Type = ColorBubbleType::Black;
  int32_t Amount = 0;
};

struct CollectablesCollectedEvent {
  CollectableBubbleType Type = CollectableBubbleType::Fish;
  int32_t Amount = 0;
};

struct LeavesCollectedEvent {
  int32_t Amount = 0;
};

}  // namespace Popvale

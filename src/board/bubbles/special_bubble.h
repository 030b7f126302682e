#pragma once
// The launcher's energy bubble: a plain bubble with no behaviour of its own.

#include "board/bubbles/bubble.h"

namespace Popvale {

class SpecialBubble : public engine::ComponentOf<SpecialBubble, Bubble> {
 public:
  static constexpr BubbleKind kKind = BubbleKind::Special;
  SpecialBubble() : ComponentOf(kKind) {}
};

}  // namespace Popvale

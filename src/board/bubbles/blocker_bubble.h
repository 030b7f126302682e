#pragma once
// A blocker on the board: stone, iron, void or sticky. Iron can never be destroyed.

#include "board/bubbles/bubble.h"

namespace Popvale {

class BlockerBubble : public engine::ComponentOf<BlockerBubble, Bubble> {
 public:
  static constexpr BubbleKind kKind = BubbleKind::Blocker;
  BlockerBubble() : ComponentOf(kKind) {}

  BlockerBubbleType Type = BlockerBubbleType::Stone;

  bool CanBeDestroyed() const override { return Type != BlockerBubbleType::IronBubble; }
  void ShowExplosionFx(FxPool& fxPool) override;
};

}  // namespace Popvale

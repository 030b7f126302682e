#pragma once
// A collectable (fish, monkey, panda) that the collectables goal counts once: isCollected is cleared by the
// factory on every creation and set once the goal has counted it.

#include "board/bubbles/bubble.h"

namespace Popvale {

class CollectableBubble : public engine::ComponentOf<CollectableBubble, Bubble> {
 public:
  static constexpr BubbleKind kKind = BubbleKind::Collectable;
  CollectableBubble() : ComponentOf(kKind) {}

  CollectableBubbleType Type = CollectableBubbleType::Fish;
  bool isCollected = false;

  void ShowExplosionFx(FxPool& fxPool) override;
};

}  // namespace Popvale

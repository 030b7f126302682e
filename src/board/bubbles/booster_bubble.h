#pragma once
// Boosters placed on the board by the level: bomb, horizontal bomb and colour bomb. BoosterBubble is the shared
// base (not a component of its own); the three kinds are the components a template carries.

#include "board/bubbles/bubble.h"

namespace Popvale {

class BoosterBubble : public Bubble {
 public:
  static constexpr BubbleKind kKind = BubbleKind::BoardBooster;
  BoosterBubble() : Bubble(kKind) {}

  BoosterBubbleType Type = BoosterBubbleType::Bomb;

  void ShowExplosionFx(FxPool& fxPool) override;
};

class BombBubble : public engine::ComponentOf<BombBubble, BoosterBubble> {
 public:
  void PlaySoundFx() override;
};

class HorizontalBombBubble : public engine::ComponentOf<HorizontalBombBubble, BoosterBubble> {
 public:
  void PlaySoundFx() override;
};

// Makes no sound of its own.
class ColorBombBubble : public engine::ComponentOf<ColorBombBubble, BoosterBubble> {};

}  // namespace Popvale

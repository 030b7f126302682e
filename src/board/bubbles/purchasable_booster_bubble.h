#pragma once
// Boosters the player spends from the in-level buttons, loaded into the launcher as bubbles: circle bomb,
// horizontal bomb, rainbow bubble and missile. PurchasableBoosterBubble is the shared base (not a component of its
// own); the four kinds are the components a template carries.

#include "board/bubbles/bubble.h"

namespace Popvale {

class PurchasableBoosterBubble : public Bubble {
 public:
  static constexpr BubbleKind kKind = BubbleKind::LauncherBooster;
  PurchasableBoosterBubble() : Bubble(kKind) {}

  PurchasableBoosterBubbleType Type = PurchasableBoosterBubbleType::CircleBomb;
};

// The bubble is a launcher booster of this type.
inline bool IsLauncherBooster(const Bubble* bubble, PurchasableBoosterBubbleType type) {
  const auto* booster = BubbleAs<PurchasableBoosterBubble>(bubble);
  return booster && booster->Type == type;
}

class BombBoosterBubble : public engine::ComponentOf<BombBoosterBubble, PurchasableBoosterBubble> {
 public:
  void PlaySoundFx() override;
};

class HorizontalBombBoosterBubble : public engine::ComponentOf<HorizontalBombBoosterBubble, PurchasableBoosterBubble> {
 public:
  void PlaySoundFx() override;
};

class RainbowBoosterBubble : public engine::ComponentOf<RainbowBoosterBubble, PurchasableBoosterBubble> {
 public:
  void PlaySoundFx() override;
};

class MissileBombBoosterBubble : public engine::ComponentOf<MissileBombBoosterBubble, PurchasableBoosterBubble> {
 public:
  // The screen edges that bound the missile's flight; isCalculateBoundary tells whether they were measured.
  bool isCalculateBoundary = false;
  float leftEdgeX = 0.0f;
  float rightEdgeX = 0.0f;
  float topEdgeY = 0.0f;

  void PlaySoundFx() override;
};

}  // namespace Popvale

#pragma once
// Boosters the player spends from the in-level buttons, loaded into the launcher as bubbles: circle bomb,
// horizontal bomb, rainbow bubble and missile. PurchasableBoosterBubble is the shared base (not a component of its
// own); the four kinds are the components a template carries.

#include <vector>

#include "board/bubbles/bubble.h"

namespace Popvale {

class Level;

class PurchasableBoosterBubble : public Bubble {
 public:
  static constexpr BubbleKind kKind = BubbleKind::LauncherBooster;
  PurchasableBoosterBubble() : Bubble(kKind) {}

  PurchasableBoosterBubbleType Type = PurchasableBoosterBubbleType::CircleBomb;

  // The bubbles the booster takes with it where it lands; touchedBubble is the board bubble whose contact chose
  // the landing (nullptr reads as the booster itself). Cells outside the grid read as empty. The base takes
  // nothing.
  virtual std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble, Bubble* touchedBubble);

 protected:
  // Every occupied cell of touchedBubble's row (of its own row without one), left to right.
  std::vector<Bubble*> RowOfTouched(const Level& level, Bubble* touchedBubble) const;
};

// The bubble is a launcher booster of this type.
inline bool IsLauncherBooster(const Bubble* bubble, PurchasableBoosterBubbleType type) {
  const auto* booster = BubbleAs<PurchasableBoosterBubble>(bubble);
  return booster && booster->Type == type;
}

// The circle bomb: itself, then the occupied cells reachable in two steps through occupied cells, each once.
class BombBoosterBubble : public engine::ComponentOf<BombBoosterBubble, PurchasableBoosterBubble> {
 public:
  void PlaySoundFx() override;
  std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
};

// Every occupied cell of the touched bubble's row, left to right.
class HorizontalBombBoosterBubble : public engine::ComponentOf<HorizontalBombBoosterBubble, PurchasableBoosterBubble> {
 public:
  void PlaySoundFx() override;
  std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
};

// For each occupied colour neighbour in neighbour order not yet listed, its whole same-colour group (any size),
// then itself.
class RainbowBoosterBubble : public engine::ComponentOf<RainbowBoosterBubble, PurchasableBoosterBubble> {
 public:
  void PlaySoundFx() override;
  std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
};

class MissileBombBoosterBubble : public engine::ComponentOf<MissileBombBoosterBubble, PurchasableBoosterBubble> {
 public:
  // The screen edges that bound the missile's flight; isCalculateBoundary tells whether they were measured.
  bool isCalculateBoundary = false;
  float leftEdgeX = 0.0f;
  float rightEdgeX = 0.0f;
  float topEdgeY = 0.0f;

  void PlaySoundFx() override;
  // The touched bubble's row, like the launcher horizontal bomb (the missile never lands, so play never asks).
  std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble, Bubble* touchedBubble) override;
  // The flight step while shooting: move along shootDir, hand the predicted bubbles it reaches to the rules, and
  // end the run once it is above the screen's top or past a side edge. A run that finds no camera to measure the
  // edges ends after kMaxFlightSeconds. Always true: the normal flight never runs for a missile.
  bool SpecialFixedUpdate() override;
  // Measures the screen edges once through the main camera; nothing without one.
  void CalculateBoundary();
};

}  // namespace Popvale

#pragma once
// Boosters placed on the board by the level: bomb, horizontal bomb and colour bomb. BoosterBubble is the shared
// base (not a component of its own); the three kinds are the components a template carries.

#include <vector>

#include "board/bubbles/bubble.h"

namespace Popvale {

class Level;

class BoosterBubble : public Bubble {
 public:
  static constexpr BubbleKind kKind = BubbleKind::BoardBooster;
  BoosterBubble() : Bubble(kKind) {}

  BoosterBubbleType Type = BoosterBubbleType::Bomb;

  void ShowExplosionFx(FxPool& fxPool) override;
  // The bubbles the booster destroys when it goes off, set off by shotBubble (the touching shot, or the last
  // bubble that landed when an explosion reaches it). The booster is the last entry unless said otherwise; cells
  // outside the grid read as empty. The base takes only itself.
  virtual std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble);
};

// The occupied cells of one board row, left to right (none for a row outside the grid).
std::vector<Bubble*> OccupiedCellsOfRow(const Level& level, int row);

// Its occupied neighbours in neighbour order, then itself.
class BombBubble : public engine::ComponentOf<BombBubble, BoosterBubble> {
 public:
  void PlaySoundFx() override;
  std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble) override;
};

// Every occupied cell of its own row, left to right (itself in its place).
class HorizontalBombBubble : public engine::ComponentOf<HorizontalBombBubble, BoosterBubble> {
 public:
  void PlaySoundFx() override;
  std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble) override;
};

// Makes no sound of its own. Set off by a colour bubble: every colour bubble of that colour that is inside the
// camera's view, rows top to bottom and columns left to right, then itself; set off by anything else: itself.
class ColorBombBubble : public engine::ComponentOf<ColorBombBubble, BoosterBubble> {
 public:
  std::vector<Bubble*> Resolve(const Level& level, Bubble* shotBubble) override;
};

}  // namespace Popvale

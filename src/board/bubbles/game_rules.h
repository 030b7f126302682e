#pragma once
// What a bubble asks of the level's rules engine. The rules live above the board (they need the launcher, the
// loop phase and the scrolling), so the bubbles reach them through this interface; the rules engine of a level
// implements it and the factory and the launcher stamp it into every bubble they hand out.

#include "platform/core/math.h"

namespace Popvale {

class Bubble;

class GameRules {
 public:
  virtual ~GameRules() = default;

  // The flying bubble reached its target cell: it becomes a board bubble there. touchedBubble is the board
  // bubble whose contact produced the cell, or nullptr for a landing on the top row.
  virtual void SetMatches(Bubble* shotColorBubble, int targetRow, int targetColumn, Bubble* touchedBubble) = 0;
  // True when a flying bubble at this world point has passed above the top row: no cell can be reached by
  // going on.
  virtual bool IsAboveBoard(engine::Vec2 point) const = 0;
  // A flight ended without reaching its target (it passed above the board, ran out of time, or had no target):
  // the rules land it in the nearest cell it may legally take, or give it back to the launcher.
  virtual void LandLostShot(Bubble* shot) = 0;

  // The missile's run (it never lands): each flight step hands the rules the bubbles it reaches; at its end the
  // missile is resolved and what hangs free falls. The defaults do nothing.
  virtual void RunMissileBombBoosterBubbleStep(Bubble* /*missile*/) {}
  virtual void ResolveMissileBombBoosterBubble(Bubble* /*missile*/) {}
  // position is where the missile ended; it is not read.
  virtual void MissileBubbleFall(engine::Vec3 /*position*/) {}
};

}  // namespace Popvale

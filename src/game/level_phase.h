#pragma once
// The level's phase machine as the rules and the launcher see it: they read the phase, start play and start the
// two resolution phases. The way back from a resolution is not theirs to ask for: the machine returns to aiming
// once the level's pending work (game/pending_work.h) is done. The level layer's GameLoopManager implements it.

#include "game/game_loop_state.h"

namespace Popvale {

class LevelPhase {
 public:
  virtual GameLoopState CurrentState() const = 0;
  // Idle_1 becomes Aim_2 (the start of play); in a resolution the machine decides by the pending work.
  virtual void ChangeStatesToAim() = 0;
  // A landed shot matched: destruction runs.
  virtual void ChangeStatesToMatch() = 0;
  // The board scrolls.
  virtual void ChangeStatesToSlide() = 0;
  // The attempt is won or lost: the phase waits.
  virtual void ChangeStatesToWait() = 0;
  // A restart: back to Idle_1, from any phase.
  virtual void ChangeStatesToIdle() = 0;

 protected:
  ~LevelPhase() = default;
};

}  // namespace Popvale

#pragma once
// What the rules and the launcher tell the level's HUD: a scored bubble, a combo, the shots left. The level layer
// connects its HUD here; without one (a bare rules test) nothing is shown. The HUD only presents: nothing it
// does feeds back into the rules.

#include "platform/core/math.h"

namespace Popvale {

class LevelHud {
 public:
  // A bubble worth `points` left the board at `position` (world); `score` is the level's score with them.
  virtual void ShowScore(int points, engine::Vec3 position, int score) = 0;
  // The second or later matching shot in a row: `combo` shots, shown at `position` (world).
  virtual void ShowCombo(int combo, engine::Vec3 position) = 0;
  // The shots left under the launcher; `endSequence` while a won level's remaining shots fly out.
  virtual void ShowShotsLeft(int shots, bool endSequence) = 0;

 protected:
  ~LevelHud() = default;
};

}  // namespace Popvale

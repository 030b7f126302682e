#pragma once
// What the rules and the launcher ask of the parts of a level above them. The rules declare these small
// interfaces and the level layer connects them: the game screen shows the landing's push and holds the input
// lock, the launcher queue takes back lost shots and reacts to special shots, the prediction remembers where the
// last aim landed.

#include <vector>

#include "platform/core/math.h"
#include "platform/tween/tween_handle.h"

namespace Popvale {

class Bubble;

class GameScreenPort {
 public:
  // Every bubble of `row` within one column of the shot shakes away from it.
  virtual void MoveNeighbours(Bubble* shotColorBubble, int row, float strength) = 0;
  // The bubble's visual moves by offsetDir x strength and back; returns the sequence that does it.
  virtual engine::Sequence ShakeBubble(Bubble* bubble, engine::Vec3 offsetDir, float strength) = 0;
  // When shot resolution and the launcher are idle: clears the input lock and refreshes the launcher's colours;
  // otherwise the ask is kept until they are (the launcher asks after a refill, a swap and a lost shot).
  virtual void UnlockInput() = 0;
  // Locks the input until the next UnlockInput that finds the board idle (a void chain after a missile run).
  virtual void LockInput() = 0;

  // --- an attempt's end, restart and continue ---
  // Before a restart: everything of the old attempt goes back to its pool, its timers and tweens end without
  // acting, and the phase machine returns to Idle_1.
  virtual void OnGameRestarted() = 0;
  // Builds the level again; false when it cannot.
  virtual bool InitializeLevel() = 0;
  // More shots were bought: the input unlocks.
  virtual void OnGameContinued() = 0;

  // --- a won level's presentation ---
  // The level-completed banner and its sound; closed again at the end of the end-of-level sequence.
  virtual void OpenLevelCompletedAnimation() = 0;
  virtual void CloseLevelCompletedAnimation() = 0;
  // The win popup opens after its delay (the level's result is final then).
  virtual void OpenWinPopupAsync() = 0;
  // Out of shots: the character's "lose", then the revival offer after its delay.
  virtual void OpenOutOfBubblesPopupAsync() = 0;

 protected:
  ~GameScreenPort() = default;
};

class LauncherPort {
 public:
  // A launched bubble that can land nowhere comes back (and the shot it cost with it).
  virtual void ReturnLostShot(Bubble* shot) = 0;
  // The energy bubble or a booster bubble has been resolved: the primary takes its place again.
  virtual void OnSpecialBubbleShot() = 0;
  // The direction of the last launch (the landing shake follows it).
  virtual engine::Vec3 LastShotDirection() const = 0;
  // Every bubble the end-of-level sequence removes scores defaultEndGameBubbleScore, and so does every bubble
  // removed while it runs: from its start until its last bubble has been removed (its flights outlast the
  // launcher's own flag).
  virtual bool ScoresEndOfLevelBubbles() const = 0;

  // --- what the goal check asks of the launcher ---
  // Shots still to be dealt (the count shown under the launcher).
  virtual int ShotsLeft() const = 0;
  // A bubble waits in the primary slot, or shots are left for the refill to bring one.
  virtual bool HasBubblesLeftToShoot() const = 0;
  // The last launched bubble is still flying.
  virtual bool IsShotInFlight() const = 0;
  // The attempt ended (won or lost).
  virtual void OnGameEnded() = 0;
  // The shot count becomes extraBubbles and the launcher refills.
  virtual void OnGameContinued(int extraBubbles) = 0;
  // Every launcher bubble back to its full size (before a restart).
  virtual void InitLaunchBubbleSize() = 0;
  // The launcher's fireworks of a won level.
  virtual void ShowFireworks() = 0;
  // The shots left of a won level fly out as bonus points; the last one opens the win popup.
  virtual void PlayEndOfGameSequence() = 0;

 protected:
  ~LauncherPort() = default;
};

class LandingPreview {
 public:
  // The landing cell's centre as the prediction before the latest one found it (the combo number stands there).
  virtual engine::Vec2 PreviousLandingPosition() const = 0;
  // During a missile's flight: the bubbles of its predicted path within reach of it now, each handed out once.
  virtual std::vector<Bubble*> checkMissileBombBoosterRunMatchesBubbles(Bubble* shotBubble) = 0;

 protected:
  ~LandingPreview() = default;
};

}  // namespace Popvale

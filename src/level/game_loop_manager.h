#pragma once
// The phase machine of a level (the State pattern with the states as an enumeration): it holds the current
// GameLoopState and the one way back from a resolution to Aim_2.
//
// Lifecycle: the manager is made in Idle_1; Connect hands it the level's context and subscribes it to the level's
// pending work; Start assigns CheckPopup as PlayManager's IsCanShootAction (the only subscriber). Start does not
// reset the phase, so a play started before the first frame is not undone; it clears a false shoot flag that no
// popup holds (PlayManager::HeldByPopups). OnDestroy clears that slot again when
// it still holds this manager's callback, so a destroyed level never receives popup changes.
//
// Back to aiming: every timed step of the rules, a scroll, a launcher refill and a swap hold a token of the
// level's PendingWork while they run. The machine leaves Match_5 or Slide_6 exactly when the last token is given
// back: for Wait when the level is won or lost or a popup is open (PlayManager forbids shooting), else for Aim_2
// (logging "切到Aim状态" at debug level). Nobody has to ask, so no ask can be lost. ChangeStatesToAim():
//   Aim_2: nothing.  Idle_1: becomes Aim_2 unconditionally.
//   otherwise: with no work pending, becomes Aim_2 (Wait when won, lost or under a popup); with work pending,
//   nothing.
// CheckPopup(isCanShoot): Aim_2 and false -> Wait; Wait and true -> Aim_2; anything else unchanged.
//
// Start also clears a shoot flag still false from the previous screen (a level begins with no popup open), and
// Update, while in Wait, returns to Aim_2 when shooting is allowed and the level is neither won nor lost (the
// popup slot may have been taken from this manager, so a closing write might not reach CheckPopup). Update also
// ages the pending work, which logs a token held for more than 10 s with the name of its owner.
//
// The phase changes only through these methods.

#include <memory>

#include "game/level_phase.h"
#include "level/level_context.h"
#include "platform/scene/component.h"

namespace Popvale {

class GameLoopManager : public engine::SceneComponentOf<GameLoopManager>, public LevelPhase {
 public:
  static constexpr const char* kComponentName = "GameLoopManager";

  // The level's parts (the rules' won and lost flags, the pending work). Subscribes to the pending work.
  void Connect(std::shared_ptr<const LevelContext> context);

  GameLoopState CurrentState() const override { return currentState_; }
  void SetCurrentState(GameLoopState state) { Enter(state); }

  void ChangeStatesToAim() override;
  void ChangeStatesToMatch() override { Enter(GameLoopState::Match_5); }
  void ChangeStatesToSlide() override { Enter(GameLoopState::Slide_6); }
  void ChangeStatesToLaunching() { Enter(GameLoopState::Launching_3); }
  // Won or lost; a loss also opens the game screen's out-of-shots presentation.
  void ChangeStatesToWait() override;
  void ChangeStatesToIdle() override { Enter(GameLoopState::Idle_1); }
  void CheckPopup(bool isCanShoot);

  // Every change of the phase passes through Enter, which counts the returns from a resolution (Match_5 or
  // Slide_6) to Aim_2, and those among them made while work was still pending (none, whichever method was used:
  // tests hold the machine to that).
  int AimReturns() const { return aimReturns_; }
  int AimReturnsWithWorkPending() const { return aimReturnsWithWorkPending_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Enter(GameLoopState state);
  bool IsWonOrLost() const;
  bool IsWorkPending() const;
  void OnWorkGivenBack();

  std::shared_ptr<const LevelContext> context_;
  GameLoopState currentState_ = GameLoopState::Idle_1;
  int aimReturns_ = 0;
  int aimReturnsWithWorkPending_ = 0;
};

}  // namespace Popvale

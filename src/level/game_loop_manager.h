#pragma once
// The phase machine of a level (the State pattern with the states as an enumeration): it holds the current
// GameLoopState and the guarded way back to Aim_2.
//
// Lifecycle: the manager is made in Idle_1; Start assigns CheckPopup as PlayManager's IsCanShootAction (the only
// subscriber). Start does not reset the phase, so a play started before the first frame is not undone.
// OnDestroy clears that slot again when it still holds this manager's callback, so a destroyed level never
// receives popup changes.
//
// ChangeStatesToAim():
//   Aim_2: nothing.  Idle_1: becomes Aim_2 unconditionally.
//   otherwise: when the rules have ended the shot (GameLogic.isMatchEnd), the scroll has ended
//   (GameScroll.isPerformScrollEnd) and no island is falling (GameLogic.IsRemovingFloating): log "切到Aim状态" and
//   become Aim_2. Then, in every case but the two above, a won or lost level becomes Wait.
// CheckPopup(isCanShoot): Aim_2 and false -> Wait; Wait and true -> Aim_2; anything else unchanged.
//
// No guard may leave the loop without a way back to Aim_2, so a request that got lost is made again:
//  - Start also clears a shoot flag still false from the previous screen (a level begins with no popup open).
//  - Update, every frame: in Match_5 or Slide_6 it asks ChangeStatesToAim() again (the guard still decides, so
//    this only finishes a return whose request was lost); in Wait, while shooting is allowed and the level is
//    neither won nor lost, it returns to Aim_2 as CheckPopup would have.

#include "platform/scene/component.h"
#include "game/game_loop_state.h"

namespace Popvale {

class GameLogic;
class GameScroll;
class GameScreen;
class PlayerBubbles;
class PredictFuture;
class Shooter;

class GameLoopManager : public engine::ComponentOf<GameLoopManager> {
 public:
  // Wired in the level scene; only GameLogic and GameScroll are read.
  Popvale::PredictFuture* PredictFuture = nullptr;
  Popvale::Shooter* Shooter = nullptr;
  Popvale::PlayerBubbles* PlayerBubbles = nullptr;
  Popvale::GameScreen* GameScreen = nullptr;
  Popvale::GameLogic* GameLogic = nullptr;
  Popvale::GameScroll* GameScroll = nullptr;

  GameLoopState currentState = GameLoopState::Idle_1;

  GameLoopState CurrentState() const { return currentState; }
  void SetCurrentState(GameLoopState state) { currentState = state; }

  void ChangeStatesToAim();
  void ChangeStatesToMatch() { currentState = GameLoopState::Match_5; }
  void ChangeStatesToSlide() { currentState = GameLoopState::Slide_6; }
  void ChangeStatesToLaunching() { currentState = GameLoopState::Launching_3; }
  void ChangeStatesToWait() { currentState = GameLoopState::Wait; }
  void CheckPopup(bool isCanShoot);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale

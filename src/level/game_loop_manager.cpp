#include "level/game_loop_manager.h"

#include "platform/core/log.h"
#include "platform/scene/clone_map.h"
#include "game/play_manager.h"
#include "rules/game_logic.h"
#include "level/game_screen.h"
#include "rules/game_scroll.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

// The callback this manager puts into PlayManager's slot. A named type (rather than a lambda) so OnDestroy can
// recognise its own callback and leave a newer manager's alone.
struct CheckPopupAction {
  const GameLoopManager* owner = nullptr;
  engine::Ref<GameLoopManager> manager;
  void operator()(bool isCanShoot) const {
    if (GameLoopManager* alive = manager.Get()) alive->CheckPopup(isCanShoot);
  }
};

bool IsResolving(GameLoopState state) { return state == GameLoopState::Match_5 || state == GameLoopState::Slide_6; }

}  // namespace

void GameLoopManager::ChangeStatesToAim() {
  if (currentState == GameLoopState::Aim_2) return;
  if (currentState == GameLoopState::Idle_1) {
    currentState = GameLoopState::Aim_2;
    return;
  }
  const bool matchEnded = GameLogic ? GameLogic->isMatchEnd : true;
  const bool scrollEnded = GameScroll ? GameScroll->isPerformScrollEnd : true;
  const bool falling = GameLogic ? GameLogic->IsRemovingFloating : false;
  if (matchEnded && scrollEnded && !falling) {
    engine::Log::Debug("切到Aim状态");
    currentState = GameLoopState::Aim_2;
  }
  if (GameLogic && (GameLogic->GameWon || GameLogic->GameLost)) currentState = GameLoopState::Wait;
}

void GameLoopManager::CheckPopup(bool isCanShoot) {
  if (currentState == GameLoopState::Aim_2 && !isCanShoot) {
    currentState = GameLoopState::Wait;
  } else if (currentState == GameLoopState::Wait && isCanShoot) {
    currentState = GameLoopState::Aim_2;
  }
}

void GameLoopManager::Start() {
  // The state starts as Idle_1 when the manager is made. It is not set again here: play may already have been
  // started before this first frame, and Idle_1 is left only by that one start.
  PlayManager* playManager = PlayManager::Instance();
  if (!playManager) {
    engine::Log::Warning("GameLoopManager: there is no PlayManager, so popups cannot pause aiming");
    return;
  }
  playManager->IsCanShootAction = CheckPopupAction{this, engine::Ref<GameLoopManager>(this)};
  // A level begins with no popup open. The map's play button writes false on its way here and nothing on the
  // way writes it back, which would leave every tap refused for the whole level: clear that stale value.
  if (!playManager->IsCanShoot()) {
    engine::Log::Debug("GameLoopManager: shooting was still paused from the previous screen; resumed");
    playManager->SetIsCanShoot(true);
  }
}

void GameLoopManager::Update() {
  // Every end of a shot's resolution asks for Aim_2, but an ask can be lost (a routine cut short, a tween killed
  // before its callback). Asking again each frame costs nothing: the guard still decides, so this only brings
  // the loop back once the rules and the scrolling really are idle.
  if (IsResolving(currentState)) ChangeStatesToAim();
  // The same for a popup closing: a write of true that did not reach CheckPopup must not leave aiming paused.
  if (currentState == GameLoopState::Wait && !(GameLogic && (GameLogic->GameWon || GameLogic->GameLost))) {
    if (const PlayManager* playManager = PlayManager::Instance(); playManager && playManager->IsCanShoot()) {
      currentState = GameLoopState::Aim_2;
    }
  }
}

void GameLoopManager::OnDestroy() {
  PlayManager* playManager = PlayManager::Instance();
  if (!playManager) return;
  const CheckPopupAction* action = playManager->IsCanShootAction.target<CheckPopupAction>();
  if (action && action->owner == this) playManager->IsCanShootAction = nullptr;
}

void GameLoopManager::RemapReferences(const engine::CloneMap& map) {
  PredictFuture = map.Map(PredictFuture);
  Shooter = map.Map(Shooter);
  PlayerBubbles = map.Map(PlayerBubbles);
  GameScreen = map.Map(GameScreen);
  GameLogic = map.Map(GameLogic);
  GameScroll = map.Map(GameScroll);
}

}  // namespace Popvale

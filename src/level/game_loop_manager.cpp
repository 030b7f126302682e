#include "level/game_loop_manager.h"

#include "game/pending_work.h"
#include "game/play_manager.h"
#include "level/game_screen.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "rules/game_logic.h"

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

void GameLoopManager::Connect(std::shared_ptr<const LevelContext> context) {
  context_ = std::move(context);
  if (!context_ || !context_->work) return;
  context_->work->AddListener([manager = engine::Ref<GameLoopManager>(this)] {
    if (GameLoopManager* alive = manager.Get()) alive->OnWorkGivenBack();
  });
}

bool GameLoopManager::IsWonOrLost() const {
  const GameLogic* rules = context_ ? context_->gameLogic : nullptr;
  return rules && (rules->GameWon || rules->GameLost);
}

bool GameLoopManager::IsWorkPending() const { return context_ && context_->work && !context_->work->IsIdle(); }

void GameLoopManager::OnWorkGivenBack() {
  if (IsResolving(currentState_) && !IsWorkPending()) ChangeStatesToAim();
}

void GameLoopManager::ChangeStatesToAim() {
  if (currentState_ == GameLoopState::Aim_2) return;
  if (currentState_ == GameLoopState::Idle_1) {
    Enter(GameLoopState::Aim_2);
    return;
  }
  if (IsWorkPending()) return;
  // Won or lost, or a popup opened while the board resolved: the phase waits (a popup's last close brings aiming
  // back through CheckPopup).
  const PlayManager* playManager = PlayManager::Instance();
  if (IsWonOrLost() || (playManager && !playManager->IsCanShoot())) {
    Enter(GameLoopState::Wait);
    return;
  }
  engine::Log::Debug("切到Aim状态");
  Enter(GameLoopState::Aim_2);
}

void GameLoopManager::ChangeStatesToWait() { Enter(GameLoopState::Wait); }

void GameLoopManager::Enter(GameLoopState state) {
  if (IsResolving(currentState_) && state == GameLoopState::Aim_2) {
    ++aimReturns_;
    if (IsWorkPending()) ++aimReturnsWithWorkPending_;
  }
  currentState_ = state;
}

void GameLoopManager::CheckPopup(bool isCanShoot) {
  if (currentState_ == GameLoopState::Aim_2 && !isCanShoot) {
    Enter(GameLoopState::Wait);
  } else if (currentState_ == GameLoopState::Wait && isCanShoot) {
    Enter(GameLoopState::Aim_2);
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
  // The map's play button writes false on its way here and nothing on the way writes it back, which would leave
  // every tap refused for the whole level: clear that stale value. A false held by an open popup (one that spans
  // the scene load) stays until that popup closes.
  if (!playManager->IsCanShoot() && !playManager->HeldByPopups) {
    engine::Log::Debug("GameLoopManager: shooting was still paused from the previous screen; resumed");
    playManager->SetIsCanShoot(true);
  }
}

void GameLoopManager::Update() {
  if (context_ && context_->work) context_->work->Tick(GetEngine().GetTime().deltaTime);
  // A closing popup whose write did not reach CheckPopup (the slot was taken) must not leave aiming paused.
  if (currentState_ == GameLoopState::Wait && !IsWonOrLost()) {
    if (const PlayManager* playManager = PlayManager::Instance(); playManager && playManager->IsCanShoot()) {
      Enter(GameLoopState::Aim_2);
    }
  }
}

void GameLoopManager::OnDestroy() {
  PlayManager* playManager = PlayManager::Instance();
  if (!playManager) return;
  const CheckPopupAction* action = playManager->IsCanShootAction.target<CheckPopupAction>();
  if (action && action->owner == this) playManager->IsCanShootAction = nullptr;
}

}  // namespace Popvale

// A won level's presentation on the game screen: the level-completed banner and the win popup's opening.

#include "board/config/gameplay_constants.h"
#include "game/pending_work.h"
#include "game/play_manager.h"
#include "game/sound_player.h"
#include "level/game_screen.h"

#include "level/hud/anim_manager.h"
#include "platform/render/camera.h"
#include "platform/routine/routine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "rules/game_logic.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

// The token lives in the routine's own frame, so the level counts as busy for the whole wait. It
// is released only after OpenWinPopup has returned, so whoever is told that work ended already
// finds IsWinPopupOpen() true.
engine::Routine WinPopupAfterDelay(GameScreen* screen, WorkToken work) {
  co_await engine::WaitForSeconds{GameplayConstants::WinPopupDelay};
  screen->OpenWinPopup();
  work.Release();
}

}  // namespace

void GameScreen::OpenLevelCompletedAnimation() {
  SoundPlayer::PlaySoundFx("LevelComplete");
  // Closing first means a repeated call replaces the banner instead of losing the reference to the
  // earlier copy. It also runs when the prefab or camera is missing and no new one is made.
  CloseLevelCompletedAnimation();
  engine::Camera* camera = Context().camera;
  if (!LevelCompletedAnimationPrefab || !camera) return;
  levelCompletedAnimation =
      GetGameObject()->GetWorld().Instantiate(*LevelCompletedAnimationPrefab, &camera->GetTransform());
}

void GameScreen::CloseLevelCompletedAnimation() {
  if (engine::GameObject* banner = levelCompletedAnimation.Get()) banner->GetWorld().Destroy(banner);
  levelCompletedAnimation.Reset();
}

void GameScreen::OpenWinPopupAsync() {
  // A second call restarts the wait, so two delays never run side by side.
  StopRoutine(winPopupRoutine_);
  winPopupRoutine_ =
      StartRoutine(WinPopupAfterDelay(this, WorkToken(&shared_->work, this, "GameScreen: the win popup's delay")));
}

void GameScreen::OpenWinPopup() {
  if (Shooter* shooter = Context().shooter) shooter->ShowColoured();
  Popvale::GameLogic* rules = Context().gameLogic;
  if (rules) rules->StoreWinStars();
  // The number is stored only when the play manager, the rules and their level are all there; the
  // sound and the flag below do not depend on it.
  if (PlayManager* playManager = Context().playManager; playManager && rules && rules->levelInfo()) {
    playManager->LastWinLevel = rules->levelInfo()->Number;
  }
  SoundPlayer::PlaySoundFx("Win");
  winPopupOpen_ = true;
}

bool GameScreen::IsLevelOver() const {
  const Popvale::GameLogic* rules = Context().gameLogic;
  return rules && (rules->GameLost || (rules->GameWon && winPopupOpen_));
}

void GameScreen::ForgetWinPresentation() {
  // The delay is stopped before the flag is cleared, otherwise it could still open the popup on
  // the rebuilt level. The tokens were taken with this screen as owner, so GiveAll(this) hands
  // them back.
  StopRoutine(winPopupRoutine_);
  winPopupOpen_ = false;
  CloseLevelCompletedAnimation();
  shared_->work.GiveAll(this);
}

void GameScreen::GetPropsAnim(PurchasableBoosterBubbleType boosterBubbleType, int number, engine::Vec2 origin,
                              engine::Vec3 destination) {
  if (!GetGameObject()) return;
  // Without an AnimManager in the world the request is dropped, not kept for later.
  if (AnimManager* animations = GetGameObject()->GetWorld().FindObjectOfType<AnimManager>()) {
    animations->GetPropsAnim(boosterBubbleType, number, origin, destination);
  }
}

}  // namespace Popvale

// The goal check, win and loss, the start, restart and continue of an attempt, and the combo and score data the
// HUD shows.

#include <algorithm>
#include <string>

#include "board/level_info.h"
#include "game/level_phase.h"
#include "game/pending_work.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "rules/hud_port.h"
#include "rules/rules_ports.h"

namespace Popvale {

// Ends the current attempt and puts the per-attempt state back to its starting values. It does not
// start a new one: RestartGame calls StartGame afterwards.
void GameLogic::Reset() {
  // Timed steps still queued belong to the attempt that ends here: they give their tokens back without acting.
  ++attempt;
  counter_.Reset();
  GameStarted = false;
  GameWon = false;
  GameLost = false;
  numCombos = 0;
  newBubbles.clear();
  IsChainingVoids = false;
  IsRemovingMatches = false;
  IsRemovingFloating = false;
  shouldChainVoids = false;
  voidCounter = 0;
  currentExplodingBubbles.clear();
  lastShotBubble.Reset();
  lastTouchedBubble.Reset();
  isMatchEnd = true;
  goalChecks = 0;
  lastComboShown = 0;
  lastComboPosition = {};
  shownScores.clear();
  winStars = 0;
  endSequenceDue = false;
  lossCheckPending = false;
  // The order matters. Killing the tweens runs what is left of each ring explosion's turn, and its
  // EndOfGroup may start a drop routine, which the stop then cancels. Tokens are given back last,
  // when lossCheckPending is already false, so the settle listener has nothing to decide.
  if (GetGameObject()) {
    GetEngine().Tweens().Kill(this);
    StopAllRoutines();
  }
  if (PendingWork* work = Context().work) work->GiveAll(this);
}

void GameLogic::StartGame() {
  if (LevelPhase* phase = Context().phase) phase->ChangeStatesToAim();
  GameStarted = true;
  ReportGameStart();
}

// Without level info, or with an empty goal list, the result is true, and a null goal counts as
// met, so CheckGoals then wins at once.
bool GameLogic::AllGoalsComplete() const {
  if (!levelInfo_) return true;
  const Popvale::GameState& state = GameState();
  return std::all_of(levelInfo_->Goals.begin(), levelInfo_->Goals.end(),
                     [&state](const LevelGoalPtr& goal) { return !goal || goal->IsComplete(state); });
}

// A missing launcher or work tracker counts as settled, so a loss is never held back waiting for
// it.
bool GameLogic::IsSettled() const {
  const LauncherPort* launcher = Context().launcher;
  if (launcher && launcher->IsShotInFlight()) return false;
  const PendingWork* work = Context().work;
  return !work || work->IsIdle();
}

// Goals are tested before shots, so a last shot that completes them wins. Once GameWon or GameLost
// is set, further calls only raise goalChecks.
void GameLogic::CheckGoals() {
  ++goalChecks;
  if (GameWon || GameLost) return;
  if (AllGoalsComplete()) {
    Win();
    return;
  }
  const LauncherPort* launcher = Context().launcher;
  if (launcher && (launcher->ShotsLeft() > 1 || launcher->HasBubblesLeftToShoot())) return;
  // Out of shots with a goal unmet. The attempt may still be completing it (the shot's bomb, a second group, a
  // void chain, a drop): the loss waits until everything has settled, and that last check may find a win.
  if (!IsSettled()) {
    lossCheckPending = true;
    ListenForSettling();
    return;
  }
  lossCheckPending = false;
  Lose();
}

// Registers one listener per PendingWork. settleListenerOf_ remembers which one has it, so
// repeated waits do not stack callbacks.
void GameLogic::ListenForSettling() {
  PendingWork* work = Context().work;
  if (!work || settleListenerOf_ == work) return;
  settleListenerOf_ = work;
  work->AddListener([rules = engine::Ref<GameLogic>(this)] {
    GameLogic* alive = rules.Get();
    if (!alive || !alive->lossCheckPending || !alive->IsSettled()) return;
    // Cleared before the check, because CheckGoals may set it again.
    alive->lossCheckPending = false;
    alive->CheckGoals();
  });
}

void GameLogic::TestWin() { Win(); }

void GameLogic::Win() {
  GameWon = true;
  lossCheckPending = false;
  EndGame();
  if (LevelPhase* phase = Context().phase) phase->ChangeStatesToWait();
  StoreWinProgress();
  LauncherPort* launcher = Context().launcher;
  if (launcher) launcher->ShowFireworks();
  // With 2 shots left the end sequence plays; with 1 the win popup opens directly. A null launcher
  // makes this false, which keeps the call to PlayEndOfGameSequence below valid.
  endSequenceDue = launcher && launcher->ShotsLeft() > 1;
  GameScreenPort* screen = Context().screen;
  if (endSequenceDue) {
    if (screen) screen->OpenLevelCompletedAnimation();
    launcher->PlayEndOfGameSequence();
  } else if (screen) {
    screen->OpenWinPopupAsync();
  }
}

void GameLogic::Lose() {
  GameLost = true;
  EndGame();
  if (LevelPhase* phase = Context().phase) phase->ChangeStatesToWait();
  if (GameScreenPort* screen = Context().screen) screen->OpenOutOfBubblesPopupAsync();
}

void GameLogic::EndGame() {
  GameStarted = false;
  if (LauncherPort* launcher = Context().launcher) launcher->OnGameEnded();
  ReportGameEnd();
}

// Thresholds are inclusive and tested from the highest down: with 100, 200 and 300, a score of 200
// gives 2 stars.
int GameLogic::StarsForScore(int score) const {
  if (!levelInfo_) return 0;
  if (score >= levelInfo_->Star3Score) return 3;
  if (score >= levelInfo_->Star2Score) return 2;
  if (score >= levelInfo_->Star1Score) return 1;
  return 0;
}

void GameLogic::StoreWinProgress() {
  if (!GetGameObject() || !levelInfo_) return;
  engine::PrefsStore& prefs = GetEngine().Prefs();
  const int32_t number = levelInfo_->Number;
  int32_t next = prefs.GetInt(kNextLevelKey, 0);
  // An unset key reads as 0 and means level 1, so a first win on level 1 stores 2. Winning level 3
  // when 5 is stored leaves the 5 alone.
  if (next == 0) next = 1;
  if (next == number) {
    // The highest unlocked level was beaten: the next one opens.
    prefs.SetInt(kNextLevelKey, next + 1);
    prefs.SetInt(kUnlockedNextLevelKey, 1);
    SendLevelClear(next);
  } else {
    prefs.SetInt(kUnlockedNextLevelKey, 0);
  }
}

void GameLogic::StoreWinStars() {
  // Set before the early return, so winStars holds this win's result even when nothing can be
  // stored.
  winStars = StarsForScore(GameState().Score);
  if (!GetGameObject() || !levelInfo_) return;
  engine::PrefsStore& prefs = GetEngine().Prefs();
  // The stored stars never decrease; a first win stores them whatever they are.
  const std::string starsKey = kLevelStarsKeyPrefix + std::to_string(levelInfo_->Number);
  // Tests for the key, not its value, so an earlier win stored with 0 stars still counts as a win.
  firstWin = !prefs.HasKey(starsKey);
  if (firstWin || prefs.GetInt(starsKey, 0) < winStars) prefs.SetInt(starsKey, winStars);
}

// Returns false, with the game not started, when the screen cannot initialize the level.
bool GameLogic::RestartGame() {
  if (LauncherPort* launcher = Context().launcher) launcher->InitLaunchBubbleSize();
  GameScreenPort* screen = Context().screen;
  if (!screen) {
    Reset();
    StartGame();
    return true;
  }
  screen->OnGameRestarted();
  if (!screen->InitializeLevel()) return false;
  StartGame();
  return true;
}

// Unlike Reset, this leaves the attempt counter and combo alone, so timed steps already queued
// still act. Clearing the won and lost flags lets CheckGoals decide again.
void GameLogic::ContinueGame(int extraBubbles) {
  GameStarted = true;
  GameWon = false;
  GameLost = false;
  lossCheckPending = false;
  endSequenceDue = false;
  if (GameScreenPort* screen = Context().screen) screen->OnGameContinued();
  if (LauncherPort* launcher = Context().launcher) launcher->OnGameContinued(extraBubbles);
}

void GameLogic::ShowCombo(int combo, engine::Vec3 position) {
  lastComboShown = combo;
  lastComboPosition = position;
  if (LevelHud* hud = Context().hud) hud->ShowCombo(combo, position);
}

// OnBubbleExploded adds the points before calling this, so the HUD gets the new total: 10 points
// on a score of 100 are shown with 110.
void GameLogic::ShowScore(int points, engine::Vec3 position) {
  shownScores.push_back({points, position});
  if (LevelHud* hud = Context().hud) hud->ShowScore(points, position, GameState().Score);
}

}  // namespace Popvale

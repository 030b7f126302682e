#pragma once
// The controller of the level scene: it makes the level's context record and pending-work count (which every
// component of the level then co-owns), lays a level out on the grid (measuring the bubble, computing the cell
// centres, sizing the camera (see LayOutCells), building the board through the factory), hands
// the level to the launcher, the prediction and the rules, offers the rules their presentation operations (the
// landing push) and decides when the launcher may refill.
//
// InitializeLevel() (also used by a restart):
//   1. raise the tween capacity to 1000 tweens and 500 sequences
//   2. level number: the stored "last_selected_level", 0 meaning LevelNum; or the text given to LoadLevelText
//   3. the level definition, a new board, PredictFuture.SetGameInfo(board, bubbleRadius)
//   4. BubbleFactory.PreLevelInitialize, the cells and the bubbles, the leaves, BubbleFactory.PostLevelInitialize
//   5. Shooter.bubbleRadius, GameLogic.SetGameInfo(...), GameScroll.SetGameInfo(...), PlayerBubbles.Initialize
// InitializeLevel ends with the character's "idle" loop. The HUD, the intro slide, the goals popup and the top line are
// not laid out here.
//
// UnlockInput(): when canUnlock() -- no void chain, no falling island, no running destruction, the launcher
// neither swapping nor refilling -- clear IsInputLocked and let the launcher refresh its colours. An ask refused
// because something was busy is kept and granted as soon as the busy step gives its pending-work token back and
// canUnlock() holds, so the refresh a finished spawn asked for is never lost.
//
// Cells are placed with CalculatePosition (board_view.h), the formula the rules use for cells computed later, so
// the first layout and every later cell agree exactly. onLevelLaidOut runs once the camera is sized and the cell
// centres are known, before the bubbles are made: the scene places the launcher's pivots from it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/bubble_types.h"
#include "board/level_info.h"
#include "game/pending_work.h"
#include "level/level_context.h"
#include "level/props_animation.h"
#include "platform/core/math.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/tween_handle.h"
#include "rules/rules_ports.h"

namespace engine {
class GameObject;
}

namespace Popvale {

class Bubble;
class Level;
struct LevelJsonInfo;

class GameScreen : public engine::SceneComponentOf<GameScreen>, public GameScreenPort, public PropsAnimation {
 public:
  static constexpr const char* kComponentName = "GameScreen";
  static constexpr const char* kLastSelectedLevelKey = "last_selected_level";
  // The share of the screen's height, from its top edge, that the HUD's band covers (the HUD checks that its band
  // fits in it).
  static constexpr float kHudBandShare = 0.125f;

  // The booster reward animation the shop asks the screen for: the level's animation manager flies the pack.
  void GetPropsAnim(PurchasableBoosterBubbleType boosterBubbleType, int number, engine::Vec2 origin,
                    engine::Vec3 destination) override;
  // When play starts the top row of a board of up to this many rows is fully in view below the HUD's band,
  // whatever the board's width; taller boards start with their top rows above it and scroll them in as the
  // board empties.
  static constexpr int kRowsInView = 10;
  // The view is never narrower than a board of this many columns (the launcher's parts need that room).
  static constexpr int kMinViewColumns = 10;

  GameScreen();
  ~GameScreen() override;

  // Makes the level's shared record from the scene's (adding this screen and the level's pending-work count).
  // The components are handed SharedContext(), never the builder's copy.
  void SetContext(const LevelContext& context);
  const LevelContext& Context() const { return shared_->context; }
  std::shared_ptr<const LevelContext> SharedContext() const { return {shared_, &shared_->context}; }

  int32_t LevelNum = 1;
  // Runs inside LayOutCells after the camera is sized (see above).
  std::function<void()> onLevelLaidOut;

  bool IsInputLocked = false;
  float tileWidth = 0.0f;
  float tileHeight = 0.0f;
  float bubbleRadius = 0.0f;
  float totalWidth = 0.0f;
  float totalHeight = 0.0f;
  std::unique_ptr<Popvale::Level> level;
  std::shared_ptr<LevelJsonInfo> levelInfo;
  std::vector<std::vector<engine::Vec2>> tilePositions;
  std::vector<engine::Ref<engine::GameObject>> leaves;
  // Why the last InitializeLevel built no level ("" after a good one).
  std::string loadError;

  // Measures the bubble from the Black colour-bubble template: tile size from its sprite bounds, radius from its
  // collider. False (logged) without that template.
  bool MeasureBubble();
  // Builds the level (see above). False, with loadError set, when it cannot: a level that cannot be read leaves
  // the board already laid out (if any) as it was; a failure after that leaves no half-built board behind.
  bool InitializeLevel() override;
  // The stages of InitializeLevel, for a build spread over frames; a false one stops it (loadError says why).
  //   ReadLevel: the context's parts, the bubble's size, the level read and parsed (no side effect on the board);
  //   BeginLayout: the old board reset, the new board, PreLevelInitialize, the camera and the cell centres;
  //   CreateRows: the bubbles of rows [firstRow, endRow);
  //   FinishLevel: the leaves, PostLevelInitialize, the rules, the scrolling, the launcher, the character.
  bool ReadLevel();
  bool BeginLayout();
  void CreateRows(int firstRow, int endRow);
  bool FinishLevel();
  // Plays this level text instead of a numbered level on the next InitializeLevel (tests, tools).
  void LoadLevelText(std::string text);
  // The initial layout of the cells and the camera size (the board is already made), then onLevelLaidOut. The
  // camera's half height is the larger of: what max(Columns, kMinViewColumns) columns need to fill the screen's
  // width with 2 % to spare, and what the upper edge of the top row of a board of min(Rows, kRowsInView) rows
  // needs, plus 1 %, to lie below the HUD's band (kHudBandShare) -- with a leaves goal, the upper edge of the
  // leaves a tile above it, the cells hanging from the screen's middle. A
  // board of 11 or more columns and few rows thus fills the width; a narrower or taller one is drawn narrower.
  void LayOutCells();
  // The leaves above the top row, only for a level with a leaves goal: one entry per column of row 0, a leaf from
  // the leaf pool above each occupied cell (at the top row's height plus one tile), none above an empty one.
  void DrawTopLeaves();
  // The world y of the first bubble of row 0 from the left; 0 when row 0 is empty.
  float GetTopRowHeight() const;
  // Ends the scrolling's and the launcher's running work (GameScroll::Reset, PlayerBubbles::EndAttempt), then puts
  // every bubble, cover and effect back into its pool and forgets the board (before a rebuild).
  void ResetLevel();
  // Before the rules' restart rebuilds the level: ResetLevel, the scrolling's timers, tweens and tokens of the
  // old attempt end without acting, and the phase machine returns to Idle_1.
  void OnGameRestarted() override;
  // After a continue: logs "OnGameContinued -> UnlockInput", unlocks the input, the character idles again.
  void OnGameContinued() override;
  // The level is lost: the character plays "lose" once; the screen shows no revival offer.
  void OpenOutOfBubblesPopupAsync() override;

  // --- a won level's presentation (game_screen_popups.cpp) ---
  // The screen shows no popup of its own: the win popup's opening is the moment the result is final. It holds
  // a pending-work token from OpenWinPopupAsync to the opening; a restart stops it and closes the banner.
  //
  // "LevelComplete" and a copy of LevelCompletedAnimationPrefab under the main camera (its local placement from
  // the template), kept in levelCompletedAnimation; Close deletes that copy if there is one.
  void OpenLevelCompletedAnimation() override;
  void CloseLevelCompletedAnimation() override;
  // Waits WinPopupDelay (0.5 s), then OpenWinPopup.
  void OpenWinPopupAsync() override;
  // The launcher's coloured effects, the stars of the final score stored (GameLogic::StoreWinStars),
  // PlayManager.LastWinLevel, the sound "Win"; IsWinPopupOpen() from now on.
  void OpenWinPopup();
  bool IsWinPopupOpen() const { return winPopupOpen_; }
  // The level is over for whoever plays it: lost, or won with its win popup open (after the end-of-level
  // sequence, so the score holds its points).
  bool IsLevelOver() const;

  engine::GameObject* LevelCompletedAnimationPrefab = nullptr;
  engine::Ref<engine::GameObject> levelCompletedAnimation;

  // The landing push: every bubble of `row` within one column of the shot shakes away from it.
  void MoveNeighbours(Bubble* shotColorBubble, int row, float strength) override;
  // Moves the bubble's visual by offsetDir x strength over 0.15 s and back over 0.2 s (linear, additive); the
  // cover shakes the same way. Returns the cover's sequence when there is a cover, else the visual's.
  engine::Sequence ShakeBubble(Bubble* bubble, engine::Vec3 offsetDir, float strength) override;

  // The booster buttons' entry: super aim goes to the launcher's aim, the four booster bubbles to the launcher
  // queue (taking back the same one loaded already); any other value does nothing. True when a booster was
  // applied: super aim, or a booster bubble loaded.
  bool ApplyBooster(PurchasableBoosterBubbleType boosterBubbleType);

  bool canUnlock() const;
  void UnlockInput() override;
  void LockInput() override { IsInputLocked = true; }
  // An UnlockInput refused while busy is waiting to be granted.
  bool IsUnlockPending() const { return unlockPending_; }

 private:
  // A pending-work token came back: a refused unlock may be granted now.
  void OnWorkGivenBack();
  // The scene goes: the pending work tells nobody any more.
  void OnDestroy() override;
  // Logs the problem and keeps it in loadError; with clearBoard also clears what was half built. Returns false.
  bool Fail(std::string problem, bool clearBoard);

  // The win popup's delay stops and the banner closes (a restart, the level rebuilt).
  void ForgetWinPresentation();

  std::optional<std::string> levelText_;
  // Read by ReadLevel, taken by BeginLayout.
  std::shared_ptr<LevelJsonInfo> readLevel_;
  engine::RoutineHandle winPopupRoutine_;
  bool winPopupOpen_ = false;
  std::vector<std::string> layoutProblems_;
  bool unlockPending_ = false;
  std::shared_ptr<LevelShared> shared_ = std::make_shared<LevelShared>();
};

}  // namespace Popvale

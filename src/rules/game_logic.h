#pragma once
// The rules engine of a level: it turns a landed shot into a board bubble, resolves what the landing causes,
// destroys groups ring by ring, drops floating islands and keeps the score.
//
// The body is split by concern:
//   game_logic.cpp              set-up, board queries for the prediction, the legal-cell search, lost shots
//   game_logic_placement.cpp    SetMatches, Matches (glide, neighbour push, scroll request), RunPostShootingLogic
//   game_logic_destruction.cpp  DestroyTiles, the ring order and schedule, DestroyBubble, falling bubbles, score
//   game_logic_islands.cpp      the floating-island routine
//   game_logic_blockers.cpp     stones, voids and the void chain, ice and cloud covers, leaves
//   game_logic_boosters.cpp     board boosters set off by a landing, booster areas, the missile's run
//   game_logic_goals.cpp        the goal check, win and loss, restart and continue, the combo and score data
//
// Timeline of one landing (t = the moment the flight hands over):
//   t          the cell is written (the board grows first when the cell lies below it), the shot glides to the
//              cell centre over 0.05 s, neighbours and the shot's visual shake
//   t + 0.05   RunPostShootingLogic: "Bubble"; clouds; a colour group of 3+ -> Match_5, combo, ring destruction;
//              fewer -> combo 0, goal check, isMatchEnd; then board boosters; energy bubble; launcher boosters
//   t + 0.35   as the shot's shake ends, the board scrolling is asked for a scroll (on this object's own timer, so
//              it comes even when the shot has gone by then)
// After a match the explosions run i x 0.04 s apart (+0.03 s each); the last one removes floating islands, asks
// for a scroll and clears IsRemovingMatches; the island routine drops what hangs free and sets isMatchEnd.
//
// Pending work: each timed step (the glide, the scroll request, a group's explosions, the island routine) holds
// a token of the level's PendingWork from its start to its end, however it ends; the phase machine returns to
// Aim_2 when the last token is given back. The rules never ask for Aim_2 themselves.
//
// Rules that keep the board sound:
//  - A landing cell is always inside the grid: an occupied cell, a negative row, a column outside its row or a
//    row far below the board becomes the nearest empty legal cell (FindNearestLegalCell); rows below the board
//    are added as needed.
//  - The explosion order is centred on the bubble that set the group off (the shot for a match; the group's
//    first member otherwise); members the 20 searched rings miss are appended in list order, never dropped.
//  - Every bubble that leaves the board by any path (exploded, dropped, removed) is marked IsBeingDestroyed, so
//    no second path counts, scores or pools it again; the mark stays until the bubble's next activation from its
//    pool. A cell is cleared only while it still holds that bubble, and a scheduled explosion or drop skips a
//    board bubble that has left its cell by then.
//  - Timed steps are sequences targeted at this object, so only the end of the level ends them; a timed step
//    whose sequence is killed early runs at once instead. When its routines are cut short (the object is
//    disabled) the busy flags are cleared and its tokens given back, so the phase machine can return to Aim_2.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/bubbles/game_rules.h"
#include "board/level_info.h"
#include "board/level_utils.h"
#include "board/screen_layout_info.h"
#include "board/tile_info.h"
#include "game/pending_work.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/tween/tween_handle.h"
#include "rules/game_state_counter.h"
#include "rules/rules_context.h"

namespace engine {
class GameObject;
}

namespace Popvale {

class Bubble;
class ColorBubble;
class GameConfiguration;
class Level;

class GameLogic : public engine::SceneComponentOf<GameLogic>, public GameRules {
 public:
  static constexpr const char* kComponentName = "GameLogic";

  GameLogic();
  ~GameLogic() override;

  // The level's parts, set by the level scene; nullptr (tests of a bare object) reads as an empty record.
  std::shared_ptr<const RulesContext> context;

  bool GameStarted = false;
  bool GameWon = false;
  bool GameLost = false;
  std::vector<engine::Ref<Bubble>> newBubbles;
  bool IsChainingVoids = false;
  bool IsRemovingMatches = false;
  bool IsRemovingFloating = false;
  bool shouldChainVoids = false;
  int32_t voidCounter = 0;
  // The list last given to DestroyTiles.
  std::vector<engine::Ref<Bubble>> currentExplodingBubbles;
  engine::Ref<Bubble> lastShotBubble;
  engine::Ref<Bubble> lastTouchedBubble;
  int32_t numCombos = 0;
  // The resolution of the latest shot has reached its end.
  bool isMatchEnd = true;
  // Requests seen by the empty hooks, for tests and tools.
  int goalChecks = 0;
  int lastComboShown = 0;

  // --- goals, win and loss, restart and continue (game_logic_goals.cpp) -----------------------------------------
  // The goal check: a win at any check once every goal is complete; with no shot left and a goal unmet, a loss,
  // but only once the attempt has settled (no shot flying, no pending work of the level: destruction, drop,
  // scroll, void chain). A check that finds the attempt still busy waits for the level's pending work to end and
  // checks again then. Once won or lost, nothing until a continue or a restart.
  //
  // A win: GameWon, EndGame, phase Wait; "next_level" (absent or 0 read as 1) becomes n + 1 with
  // "unlocked_next_level" 1 when the level is number n, else "unlocked_next_level" 0; the launcher's fireworks.
  // With more than one shot left the level-completed banner opens and the launcher's end-of-level sequence runs
  // (endSequenceDue), whose last bubble opens the win popup; otherwise the win popup opens at once (after its
  // delay). The win popup stores the stars of the final score (StoreWinStars).
  // A loss: GameLost, EndGame, phase Wait.
  struct ShownScore {
    int points = 0;
    engine::Vec3 position;
  };
  static constexpr const char* kNextLevelKey = "next_level";
  static constexpr const char* kUnlockedNextLevelKey = "unlocked_next_level";
  static constexpr const char* kLevelStarsKeyPrefix = "level_stars_";
  // Restarts so far; timed steps of an earlier attempt end without acting.
  int attempt = 0;
  // Stars of the last win (0..3), set when its win popup opens.
  int winStars = 0;
  // The last win was the level's first (no stars were stored for it before), set with winStars.
  bool firstWin = false;
  // A win with more than one shot left: the remaining shots become the end-of-level sequence.
  bool endSequenceDue = false;
  // A check found the goal unmet and no shot left while the attempt was still busy.
  bool lossCheckPending = false;
  // Where the latest combo number stands; the floating scores of this attempt in order (for the HUD).
  engine::Vec3 lastComboPosition;
  std::vector<ShownScore> shownScores;

  // Stars the score earns on this level: 3 at Star3Score or more, 2 at Star2Score, 1 at Star1Score, else 0.
  int StarsForScore(int score) const;
  // The result of a won level is final (the win popup opens): winStars of the score, stored in "level_stars_{0}"
  // when the level had none or fewer.
  void StoreWinStars();
  // No shot in flight and no pending work of the level.
  bool IsSettled() const;
  // The win branch of the goal check alone.
  void TestWin();
  // GameStarted false; the launcher is told the attempt ended.
  void EndGame();
  // The launcher back to full size, the old attempt cleared (GameScreen.OnGameRestarted), the level built again
  // and play started. False when the level cannot be built.
  bool RestartGame();
  // More shots: playing again with extraBubbles shots; board, score and goal counters stay.
  void ContinueGame(int extraBubbles);

  // The level's counters; reset by Reset().
  Popvale::GameState& GameState() { return counter_.State(); }
  const Popvale::GameState& GameState() const { return counter_.State(); }

  Level* level() const { return level_; }
  const LevelInfo* levelInfo() const { return levelInfo_; }
  const ScreenLayoutInfo& layoutInfo() const { return layoutInfo_; }
  const LevelUtils* levelUtils() const { return levelUtils_.get(); }
  // Where the board hangs: this engine's camera and scroll.
  BoardView View() const;

  // --- set-up (the game screen) ---------------------------------------------------------------------------------
  // The lists are the game screen's own (shared, not copied); they must outlive this object or the next call.
  void SetGameInfo(Level* lvl, const LevelInfo* lvlInfo, float tileW, float tileH, float totalW, float totalH,
                   std::vector<std::vector<engine::Vec2>>* positions,
                   std::vector<engine::Ref<engine::GameObject>>* levelLeaves);
  // A new attempt: counters to 0; every flag, list and counter of the attempt back to its start; the routines,
  // timers and tokens of the old attempt end (timers without running their steps).
  void Reset();
  // Play starts: the phase goes from Idle_1 to Aim_2; reported as "GameStart" (game_logic_analytics.cpp).
  void StartGame();

  // --- landing (GameRules) --------------------------------------------------------------------------------------
  void SetMatches(Bubble* shotColorBubble, int targetRow, int targetColumn, Bubble* touchedBubble) override;
  bool IsAboveBoard(engine::Vec2 point) const override;
  void LandLostShot(Bubble* shot) override;

  // --- queries for the prediction -------------------------------------------------------------------------------
  // The empty cell among (touchedRow, touchedColumn) and its neighbours nearest to hitPoint, rows >= 0 only;
  // ties keep the earlier candidate in neighbour order.
  std::optional<LevelTileInfo> MatchEmptyTile(engine::Vec2 hitPoint, int touchedRow, int touchedColumn) const;
  // The same with the board's offsets already resolved (View().Resolve() as it is now): for a search that asks
  // many times on a board that does not move.
  std::optional<LevelTileInfo> MatchEmptyTile(engine::Vec2 hitPoint, int touchedRow, int touchedColumn,
                                              const BoardOffsets& offsets) const;
  LevelTileInfo GetEmptyTile(int row, int column) const;
  std::vector<LevelTileInfo> GetEmptyTiles(int row, int column, int radius) const;
  std::vector<Bubble*> GetMatches(int row, int column, ColorBubbleType type) const;
  std::vector<Bubble*> GetBubbleInRadius(int row, int column, int radius) const;

  // A cell a bubble may be written into: row 0 .. level Rows (the spare row below the board), a column inside the
  // row's width, empty, and hanging: in row 0 or next to an occupied cell.
  bool IsLegalLandingCell(int row, int column) const;
  // The legal landing cell nearest to a world point (ties: lower row first, then lower column), or none when the
  // board has no legal cell at all.
  std::optional<LevelTileInfo> FindNearestLegalCell(engine::Vec2 point) const;

  // --- placement and resolution ---------------------------------------------------------------------------------
  void Matches(Bubble* shotColorBubble, const LevelTileInfo& tileInfo);
  void RunPostShootingLogic(Bubble* shotColorBubble);

  // --- destruction, falling and score ---------------------------------------------------------------------------
  // centre: the bubble that set the group off; nullptr takes the group's first member.
  void DestroyTiles(std::vector<Bubble*> tiles, bool fall, bool transformVoids, Bubble* centre = nullptr);
  // The explosion order around centre: rings 0 .. 19 in ring order, then any member the rings missed, in list
  // order. Empties `bubbles`.
  std::vector<Bubble*> SimulatedRingExplodeBubbles(std::vector<Bubble*>& bubbles, Bubble* centre);
  void RingExplodeBubbles(const std::vector<Bubble*>& bubbles, bool transformVoids);
  void DestroyBubble(Bubble* bubble, bool transformVoids);
  void DestroyBubbleFalling(Bubble* bubble);
  void OnBubbleExploded(Bubble* bubble, bool falling);
  void RemoveFloatingBubbles();
  void UpdateAvailableColors();
  // Empties the bubble's board cell when (and only when) it still holds that bubble.
  void ClearCell(const Bubble& bubble);

  // --- where the other rules hook in (game_logic_seams.cpp, game_logic_blockers.cpp) ----------------------------
  void ResolveTouchedClouds(Bubble* shotBubble);
  void RemoveCover(ColorBubble* bubble);
  void DestroyStones(Bubble* bubble);
  std::vector<Bubble*> TransformVoidBubbles(Bubble* bubble);
  void StartVoidChain();
  void DestroyLeaf(int column);
  void CheckGoals();
  // The combo number and the character's cheer of a second or later matching shot in a row.
  void ShowCombo(int combo, engine::Vec3 position);
  // A floating score text and the score bar.
  void ShowScore(int points, engine::Vec3 position);

  // --- boosters (game_logic_boosters.cpp) ------------------------------------------------------------------------
  // Sets off every board booster next to the landed shot, each as its own group; when one went off the shot goes
  // too and the result is true.
  bool ResolveTouchedBoosterBubbles(Bubble* shotBubble);
  // The bubbles a landing launcher booster takes with it (its Resolve with the touched bubble).
  std::vector<Bubble*> ResolveLauncherBooster(Bubble* booster, Bubble* touched);
  // The area a board booster destroys when it goes off, set off by lastShotBubble.
  std::vector<Bubble*> ResolveBoardBooster(Bubble* booster);
  // The missile's run: each flight step destroys the predicted bubbles it has reached; at its end the missile
  // goes, the launcher takes its primary back and the input is unlocked; then, on the next tween update, what
  // hangs free falls, the scroll is asked for and a due void chain starts. Each step's bubbles go at once with
  // void transformation; a board booster met on the path goes off with its area.
  void RunMissileBombBoosterBubbleStep(Bubble* shotBubble) override;
  void MissileBombBoosterBubbleDestroyTiles(const std::vector<Bubble*>& tiles, bool transformVoids);
  void ResolveMissileBombBoosterBubble(Bubble* shotBubble) override;
  void MissileBubbleFall(engine::Vec3 position) override;

  void OnDisable() override;

 private:
  const RulesContext& Context() const;
  // MatchEmptyTile's candidate list, kept between calls.
  mutable std::vector<LevelTileInfo> emptyNeighboursScratch_;
  // Goals (game_logic_goals.cpp).
  void Win();
  void Lose();
  bool AllGoalsComplete() const;
  void StoreWinProgress();
  // The analytics of an attempt (game_logic_analytics.cpp): "GameStart" with the level's play id and name, and
  // "GameEnd" with the result, the milliseconds since the start, the score and the counters' text; a win of the
  // highest unlocked level n sends "level_clear_{n}" when that name is in the token table.
  // Nothing without a level definition.
  void ReportGameStart();
  void ReportGameEnd();
  void SendLevelClear(int32_t number);
  double onGameStartTime_ = 0.0;
  // The level's pending work checks a deferred loss when tokens come back (added once per pending-work count).
  void ListenForSettling();
  const PendingWork* settleListenerOf_ = nullptr;
  // DestroyBubble by kind (game_logic_destruction.cpp).
  void DestroyColorBubble(ColorBubble& bubble, bool onBoard, bool transformVoids);
  void DestroyBlocker(Bubble& bubble);
  void SetOffBoardBooster(Bubble& booster);
  // The neighbours of a destroyed bubble that react to it (game_logic_blockers.cpp): blockers of `type`, in
  // neighbour order, leaving out those already being destroyed and those of currentExplodingBubbles.
  std::vector<Bubble*> ReactingNeighbours(const Bubble& bubble, BlockerBubbleType type) const;
  // The effect, the sound when asked, back to the pool, the cell cleared, the score.
  void RemoveWithEffect(Bubble& bubble, bool withSound);
  // Takes a token of the level's pending work for `what` (none without a context).
  uint64_t TakeWork(std::string what);
  void GiveWork(uint64_t token);
  // Holds `work` until the islands have dropped (or the routine is stopped).
  engine::Routine FloatingBubblesRoutine(WorkToken work);
  // A timer of this object that runs `step` once: after `seconds`, or at once when the timer is killed before
  // (everything killed by a scene change, say), so a killed timer never leaves a flag up. It holds a token for
  // `what` until the step has run. Nothing runs once this object is gone.
  void RunAfter(float seconds, std::string what, std::function<void()> step);
  // The steps that end a destroyed group: islands, scroll request, IsRemovingMatches, a due void chain.
  void EndOfGroup();
  // The bubble sits in the board cell its Row and Column name.
  bool IsOnBoard(const Bubble& bubble) const;
  const GameConfiguration& Config() const;
  int DefaultBubbleScore() const;
  int DefaultBubbleFallingScore() const;
  int DefaultEndGameBubbleScore() const;

  GameStateCounter counter_;
  Level* level_ = nullptr;
  const LevelInfo* levelInfo_ = nullptr;
  ScreenLayoutInfo layoutInfo_;
  std::unique_ptr<LevelUtils> levelUtils_;
  std::vector<std::vector<engine::Vec2>>* tilePositions_ = nullptr;
  std::vector<engine::Ref<engine::GameObject>>* leaves_ = nullptr;
};

}  // namespace Popvale

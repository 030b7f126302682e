#pragma once
// Board scrolling: the lowest occupied row of the board (its ground, Level::GetGround) keeps its height above the
// launcher. After every landing, destruction and drop the rules ask for a scroll (PerformScroll); a request that
// finds the ground moved puts the phase machine into Slide_6, and 0.5 s after the last such request the whole
// board slides by the difference from the ground of the last scroll, in row pitches (0.74 x tileHeight):
// up when the ground went down, down when it went up. A downward slide that would bring the top row to 70 % of
// the screen height or lower pins the top row on that line instead, and the board follows no ground any more
// until the level is set up again.
//
// The slide:
//   dy = tileHeight x rows x 0.74 is added to the stored float "scrolled_height" (the cell-position formula of
//   board_view.h reads it, so cells computed later line up) and to every shared cell centre; every board bubble,
//   the top line and every leaf move by dy over 0.1 s (upward moves and downward ones of up to 3 rows), 0.15 s
//   (4 to 6 rows down) or 0.2 s (7 or more rows down). When it ends "PerformScrollComplete." is logged.
// The pin (T = world y of the screen point at 70 % of the camera's pixel height): the bubble of row r moves to
//   y = T - r x tileHeight x 0.74, the top line to T + 0.6 x tileHeight, each leaf to T + tileHeight; the stored
//   offset and the cell centres shift by T - y0 (y0 the top-left cell centre's y after the shift), so the
//   top-left centre becomes T.
//
// Pending work: from the first request that finds a new ground to the end of the slide a token of the level's
// PendingWork is held (the wait holds one in its routine's frame, the slide one until its sequence ends, however
// it ends), so the phase machine leaves Slide_6 for Aim_2 exactly when the slide is over and the rest of the
// shot's resolution has ended too. isPerformScrollEnd is false from such a request until the slide has ended.
//
// The camera is not moved: the launcher, laid out from the camera's view, stays where it is.

#include <memory>
#include <vector>

#include "game/pending_work.h"
#include "platform/core/math.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "rules/rules_context.h"

namespace engine {
class GameObject;
}

namespace Popvale {

class Level;

class GameScroll : public engine::SceneComponentOf<GameScroll> {
 public:
  static constexpr const char* kComponentName = "GameScroll";
  // The wait from the last request to the slide, seconds.
  static constexpr float kScrollDelaySeconds = 0.5f;
  // The id of the bubbles' and leaves' slide tweens (a restart kills them by it).
  static constexpr int kSlideTweenId = 3606;

  // The level's parts, set by the level scene; nullptr (tests of a bare object) reads as an empty record.
  std::shared_ptr<const RulesContext> context;

  int32_t newGround = -1;
  int32_t prevLevelGround = -1;
  bool isScrollDisabled = false;
  bool isPerformScrollEnd = true;
  engine::RoutineHandle updateScrollCoroutine;
  Level* level = nullptr;
  float tileHeight = 0.0f;
  // The game screen's cell centres and leaves (shared, not copied); they must outlive this object or the next
  // SetGameInfo.
  std::vector<std::vector<engine::Vec2>>* tilePositions = nullptr;
  engine::Ref<engine::GameObject> topLine;
  std::vector<engine::Ref<engine::GameObject>>* leaves = nullptr;
  // Requests seen, for tests and tools.
  int scrollRequests = 0;

  // A level is set up: remembers its parts, takes its ground as the last scrolled one and stores
  // "scrolled_height" = 0. Anything pending from the previous level is dropped first (see Reset).
  void SetGameInfo(Level* lvl, float tileH, std::vector<std::vector<engine::Vec2>>* positions,
                   engine::Ref<engine::GameObject> line, std::vector<engine::Ref<engine::GameObject>>* levelLeaves);
  // Before a level is built again: stops the pending wait and the running slide (their tokens are given back),
  // clears the pin and marks the scrolling idle. The stored offset is left to SetGameInfo.
  void Reset();

  // The scroll request (see above).
  void PerformScroll();
  // After the last request's wait: slides by newGround - prevLevelGround rows, then remembers newGround.
  void UpdateScroll();
  // Slides the board by `rows` row pitches (positive: up), or pins it.
  void ScrollLevel(int rows);
  // Pins the board's top row on the 70 % line (temptativePosY: the top-left cell centre's y after the shift).
  void FixBubblePositions(float temptativePosY, float LevelScrollSpeed);

  // The slide's duration for a move of `rows` (see above).
  static float ScrollDuration(int rows);
  // World y of the pin line: the screen point at 70 % of the camera's pixel height; 0 without a camera.
  float PinLineY() const;

  void OnDisable() override;

 private:
  const RulesContext& Context() const;
  engine::Routine UpdateScrollAsync(WorkToken work);
  // Holds a token for `seconds`, then marks the slide ended (logging its end when logEnd).
  void EndSlideAfter(float seconds, bool logEnd);

  // Counts Reset calls, so the end of a slide cut short by one changes nothing.
  int generation_ = 0;
};

}  // namespace Popvale

/*
 * Slides the board after its ground row has changed, in three steps: a request, a wait and a
 * slide. PerformScroll compares the current ground with the last scrolled one and starts or renews
 * the wait; UpdateScroll then turns the difference into rows for ScrollLevel. The stored offset
 * and the shared cell centres jump to their final values at once, while tweens bring the visible
 * objects there. FixBubblePositions replaces the plain slide when the top row would sink to the
 * pin line. SetGameInfo has to come first, since requests without a level do nothing.
 */
#include "rules/game_scroll.h"

#include "board/board_view.h"
#include "board/bubbles/bubble.h"
#include "board/config/gameplay_constants.h"
#include "board/level.h"
#include "game/level_phase.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/tween/final_step.h"
#include "platform/tween/tween_manager.h"

namespace Popvale {

namespace {

// The line drawn above the top row and the leaves, above the top row's centre when pinned, in tile heights.
constexpr float kTopLineAboveTopRow = 0.6f;
constexpr float kLeafAboveTopRow = 1.0f;

}  // namespace

// A shared empty record stands in for a missing context, so callers test only the single parts
// they use.
const RulesContext& GameScroll::Context() const {
  static const RulesContext empty;
  return context ? *context : empty;
}

void GameScroll::SetGameInfo(Level* lvl, float tileH, std::vector<std::vector<engine::Vec2>>* positions,
                             engine::Ref<engine::GameObject> line,
                             std::vector<engine::Ref<engine::GameObject>>* levelLeaves) {
  // Has to precede the new values: a wait left from the previous level would otherwise slide the
  // new board by the old difference.
  Reset();
  level = lvl;
  tileHeight = tileH;
  tilePositions = positions;
  topLine = std::move(line);
  leaves = levelLeaves;
  // Both grounds start equal, so a request before the ground moves causes no slide.
  prevLevelGround = level ? level->GetGround() : -1;
  newGround = prevLevelGround;
  GetEngine().Prefs().SetFloat(kScrolledHeightKey, 0.0f);
}

void GameScroll::Reset() {
  // Raised before the kills below: killing the sequence runs its final step at once, and the
  // changed number makes that step leave the flag and the log alone.
  ++generation_;
  if (GetGameObject()) {
    StopAllRoutines();
    engine::TweenManager& tweens = GetEngine().Tweens();
    // Two kills are needed: the objects' tweens carry the slide id, while the timing sequence has
    // this component as its target.
    tweens.Kill(kSlideTweenId);
    tweens.Kill(this);
  }
  updateScrollCoroutine = {};
  if (PendingWork* work = Context().work) work->GiveAll(this);
  isScrollDisabled = false;
  isPerformScrollEnd = true;
}

void GameScroll::OnDisable() { Reset(); }

// Rows are negative for a downward move, hence the sign change: -7 gives down = 7 and the third
// speed, -4 the second, and -3 or any upward move the first.
float GameScroll::ScrollDuration(int rows) {
  const int down = -rows;
  if (down >= 7) return GameplayConstants::LevelScrollSpeed3;
  if (down >= 4) return GameplayConstants::LevelScrollSpeed2;
  return GameplayConstants::LevelScrollSpeed1;
}

float GameScroll::PinLineY() const {
  const engine::Camera* camera = Context().camera;
  if (!camera) return 0.0f;
  const float screenY = GameplayConstants::TopPivotHeight * float(camera->PixelHeight());
  return camera->ScreenToWorldPoint({0.0f, screenY, 0.0f}).y;
}

void GameScroll::PerformScroll() {
  ++scrollRequests;
  // Read before the handle is replaced. While a wait runs, the early returns below must leave the
  // end flag to the slide that follows it.
  const bool pending = updateScrollCoroutine.IsRunning();
  if (isScrollDisabled || !level) {
    if (!pending) isPerformScrollEnd = true;
    return;
  }
  // Updated even when a wait is already running, so the slide uses the latest ground: last
  // scrolled at 10, requests that find 11 and then 12 end in one slide of 2 rows.
  newGround = level->GetGround();
  if (newGround == prevLevelGround) {
    // A wait already running still ends in a (zero-row) slide: the flag follows it.
    if (!pending) isPerformScrollEnd = true;
    return;
  }
  isPerformScrollEnd = false;
  // The new wait holds its token before the old one goes, so the count never falls to zero in between.
  engine::Routine wait = UpdateScrollAsync(WorkToken(Context().work, this, "GameScroll: the wait before a scroll"));
  if (LevelPhase* phase = Context().phase) phase->ChangeStatesToSlide();
  // The old wait is dropped, so the full delay counts again from this request.
  if (pending) StopRoutine(updateScrollCoroutine);
  updateScrollCoroutine = StartRoutine(std::move(wait));
}

// The token lives in the routine's frame. UpdateScroll takes the slide's own token before this
// frame ends, so the work count does not reach zero between wait and slide.
engine::Routine GameScroll::UpdateScrollAsync([[maybe_unused]] WorkToken work) {
  co_await engine::WaitForSeconds{kScrollDelaySeconds};
  UpdateScroll();
}

void GameScroll::UpdateScroll() {
  ScrollLevel(newGround - prevLevelGround);
  prevLevelGround = newGround;
}

// Without a level or cell centres nothing can move, so the scroll is marked as ended at once.
void GameScroll::ScrollLevel(int rows) {
  if (!level || !tilePositions) {
    isPerformScrollEnd = true;
    return;
  }
  const float duration = ScrollDuration(rows);
  // With a tile height of 1, two rows down give dy = 1 x -2 x 0.74 = -1.48.
  const float dy = tileHeight * float(rows) * GameplayConstants::TileHeightMultiplier;
  engine::PrefsStore& prefs = GetEngine().Prefs();
  prefs.SetFloat(kScrolledHeightKey, prefs.GetFloat(kScrolledHeightKey, 0.0f) + dy);
  for (std::vector<engine::Vec2>& row : *tilePositions) {
    for (engine::Vec2& position : row) position.y += dy;
  }

  // The top-left centre already includes dy here; an empty grid reads as 0.
  const float y0 = !tilePositions->empty() && !tilePositions->front().empty() ? tilePositions->front().front().y : 0.0f;
  if (y0 <= PinLineY()) {
    if (!isScrollDisabled) {
      FixBubblePositions(y0, duration);
      // From here on PerformScroll returns early, until Reset lifts the pin.
      isScrollDisabled = true;
    } else {
      isPerformScrollEnd = true;
    }
    return;
  }

  isScrollDisabled = false;
  engine::TweenManager& tweens = GetEngine().Tweens();
  const engine::Vec3 shift = {0.0f, dy, 0.0f};
  // Additive moves, so a bubble still shaking from the landing keeps its shake.
  for (const std::vector<engine::Ref<Bubble>>& row : level->Tiles) {
    for (const engine::Ref<Bubble>& cell : row) {
      if (Bubble* bubble = cell.Get()) tweens.MoveBy(bubble->GetGameObject(), shift, duration).SetId(kSlideTweenId);
    }
  }
  if (engine::GameObject* line = topLine.Get()) tweens.MoveBy(line, shift, duration).SetId(kSlideTweenId);
  if (leaves) {
    for (const engine::Ref<engine::GameObject>& leaf : *leaves) {
      if (engine::GameObject* object = leaf.Get()) tweens.MoveBy(object, shift, duration).SetId(kSlideTweenId);
    }
  }
  // The end is timed by its own interval and not by the object tweens, so a board with no bubbles
  // left finishes its slide too.
  EndSlideAfter(duration, true);
}

void GameScroll::FixBubblePositions(float temptativePosY, float LevelScrollSpeed) {
  const float pin = PinLineY();
  const float pitch = tileHeight * GameplayConstants::TileHeightMultiplier;
  engine::TweenManager& tweens = GetEngine().Tweens();
  // Targets are absolute heights, unlike the additive moves of a plain slide, so each row lands
  // exactly on its place; x and z keep their current values.
  const auto moveTo = [&tweens, LevelScrollSpeed](engine::GameObject* object, float y) {
    const engine::Vec3 at = object->GetTransform().Position();
    tweens.Move(object, {at.x, y, at.z}, LevelScrollSpeed).SetId(kSlideTweenId);
  };
  for (size_t r = 0; r < level->Tiles.size(); ++r) {
    for (const engine::Ref<Bubble>& cell : level->Tiles[r]) {
      // With the pin at 3 and a tile height of 1, row 0 goes to 3 and row 2 to 3 - 2 x 0.74 =
      // 1.52.
      if (Bubble* bubble = cell.Get()) moveTo(bubble->GetGameObject(), pin - float(r) * pitch);
    }
  }
  if (engine::GameObject* line = topLine.Get()) moveTo(line, pin + kTopLineAboveTopRow * tileHeight);
  if (leaves) {
    for (const engine::Ref<engine::GameObject>& leaf : *leaves) {
      if (engine::GameObject* object = leaf.Get()) moveTo(object, pin + kLeafAboveTopRow * tileHeight);
    }
  }
  // ScrollLevel has already added dy, so only the remainder is corrected: a top centre at 3.98
  // moved by -1.48 stands at 2.5, and a pin at 3 adds 0.5 back, a net move of -0.98.
  const float shift = pin - temptativePosY;
  engine::PrefsStore& prefs = GetEngine().Prefs();
  prefs.SetFloat(kScrolledHeightKey, prefs.GetFloat(kScrolledHeightKey, 0.0f) + shift);
  for (std::vector<engine::Vec2>& row : *tilePositions) {
    for (engine::Vec2& position : row) position.y += shift;
  }
  EndSlideAfter(LevelScrollSpeed, false);
}

void GameScroll::EndSlideAfter(float seconds, bool logEnd) {
  PendingWork* work = Context().work;
  // Taken immediately, while the caller may still hold the wait's token.
  const PendingWork::Id token = work ? work->Take(this, "GameScroll: the board's slide") : PendingWork::kNoToken;
  engine::Sequence sequence = GetEngine().Tweens().NewSequence().SetTarget(this).AppendInterval(seconds);
  // Runs once the slide is over, or at once when the sequence is killed (a restart: the flags are Reset's).
  engine::AppendFinalStep(sequence, [this, work, token, generation = generation_, logEnd] {
    if (generation == generation_) {
      if (logEnd) engine::Log::Debug("PerformScrollComplete.");
      isPerformScrollEnd = true;
    }
    // Given back last, so whatever reacts to the work running out finds isPerformScrollEnd already
    // true. A slide cut short returns its token as well.
    if (work) work->Give(token);
  });
}

}  // namespace Popvale

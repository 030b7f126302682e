// Board scrolling: the lowest row keeps its height above the launcher, requests within the wait make one slide
// whose length depends on the rows moved, the top row is pinned on the 70 % line, and the top row of a board of
// any width starts below the HUD band.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/board_view.h"
#include "game/pending_work.h"
#include "level/game_screen.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"
#include "platform/scene/transform.h"
#include "rules/game_scroll.h"
#include "rules_fixture.h"
#include "support/level_play.h"

namespace Popvale::rules_test {
namespace {

// A board of `rows` full rows, colours cycling so that nothing in it matches by accident.
std::vector<std::vector<int>> FullBoard(int rows, int columns) {
  const int colours[] = {kB, kR, kY, kG};
  std::vector<std::vector<int>> board(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const int width = (row & 1) == 0 ? columns : columns - 1;
    for (int column = 0; column < width; ++column) board[size_t(row)].push_back(colours[(row + 2 * column) % 4]);
  }
  return board;
}

// World y of the bottom of the HUD band: the top kHudBandShare of the screen is the HUD's.
float HudBandY(const engine::Camera& camera) {
  const float screenY = (1.0f - GameScreen::kHudBandShare) * float(camera.PixelHeight());
  return camera.ScreenToWorldPoint({0.0f, screenY, 0.0f}).y;
}

class ScrollTest : public RulesTest {
 protected:
  GameScroll& Scroll() { return *Harness().Scene().gameScroll; }
  float Pitch() { return Harness().Scene().gameScreen->tileHeight * 0.74f; }
  float Scrolled() { return Harness().GetEngine().Prefs().GetFloat(kScrolledHeightKey, -1000.0f); }
  float Y(const Bubble* bubble) { return bubble->GetTransform().Position().y; }
  bool Idle() { return Harness().Scene().work->IsIdle(); }

  // Takes the bubbles of rows `from` and below off the board at once, as a destruction would.
  void ClearFrom(int from) {
    for (int row = from; row < int(Board().Tiles.size()); ++row) {
      for (engine::Ref<Bubble>& cell : Board().Tiles[size_t(row)]) {
        if (Bubble* bubble = cell.Get()) bubble->GetGameObject()->SetActive(false);
        cell.Reset();
      }
    }
  }
};

// A shot below the lowest row moves the ground down one row: 0.35 s after the landing the request puts the phase
// into Slide_6, 0.5 s later the board moves up one row pitch in 0.1 s, and the phase is Aim_2 again when it ends.
// The shot then sits where the lowest row was, cells computed later agree with it, and the launcher stays put.
TEST_F(ScrollTest, AShotBelowTheLowestRowSlidesTheBoardUpOneRowAtThePartsTimes) {
  Play(kMatchBoard);
  Bubble* green = At(4, 0);
  const float groundY = Y(green);
  const engine::Vec3 launcher = Harness().LauncherPosition();
  const engine::Vec3 primary = Harness().Scene().primaryPivot->Position();
  const engine::Vec3 third = Harness().Scene().thirdPivot->Position();

  Bubble* shot = Land(ColorBubbleType::Red, 5, 0, green);
  Step(FramesFor(0.35) - 1);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  Step(1);
  EXPECT_EQ(Phase(), GameLoopState::Slide_6);
  EXPECT_FALSE(Scroll().isPerformScrollEnd);

  Step(FramesFor(0.5) - 1);
  EXPECT_EQ(Scrolled(), 0.0f) << "the slide came before the 0.5 s wait";
  Step(1);
  EXPECT_FLOAT_EQ(Scrolled(), Pitch());
  Step(FramesFor(0.1) - 1);
  EXPECT_EQ(Phase(), GameLoopState::Slide_6) << "aiming came back before the slide ended";
  EXPECT_LT(Y(shot), groundY - 1e-4f);
  Step(1);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(Scroll().isPerformScrollEnd);

  EXPECT_NEAR(Y(shot), groundY, 1e-5f) << "the new lowest row is not where the old one was";
  EXPECT_NEAR(Y(green), groundY + Pitch(), 1e-5f);
  EXPECT_NEAR(Rules().GetEmptyTile(5, 0).Position.y, Y(shot), 1e-5f);
  EXPECT_NEAR(Harness().Scene().gameScreen->tilePositions[4][0].y, Y(green), 1e-5f);
  EXPECT_EQ(Harness().LauncherPosition(), launcher);
  EXPECT_EQ(Harness().Scene().primaryPivot->Position(), primary);
  EXPECT_EQ(Harness().Scene().thirdPivot->Position(), third);
}

// The landing, the end of the group's explosions and the end of the drop each ask for a scroll; the last of them
// restarts the wait, and the board slides once, by the ground of the last request.
TEST_F(ScrollTest, TheRequestsOfOneShotMakeASingleSlide) {
  Play(kMatchBoard);
  const int before = Scroll().scrollRequests;
  Land(ColorBubbleType::Red, 2, 2, At(2, 1));
  std::set<float> offsets;
  long long lastRequestFrame = 0;
  long long slideFrame = 0;
  int requests = before;
  for (int frame = 0; frame < 240; ++frame) {
    Step(1);
    if (Scroll().scrollRequests != requests) {
      requests = Scroll().scrollRequests;
      lastRequestFrame = Frame();
    }
    if (offsets.insert(Scrolled()).second && Scrolled() != 0.0f) slideFrame = Frame();
  }
  EXPECT_GE(requests - before, 3) << "landing, explosions and drop each ask";
  EXPECT_EQ(offsets.size(), 2u) << "more than one slide";
  EXPECT_EQ(slideFrame, lastRequestFrame + FramesFor(0.5));
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  EXPECT_TRUE(Idle());
}

// Clearing rows from the bottom moves the board down by as many row pitches, over 0.1 s for up to 3 rows,
// 0.15 s for 4 to 6 and 0.2 s for 7 or more; the phase returns to aiming as the slide ends.
TEST_F(ScrollTest, ADownwardSlideTakesLongerTheMoreRowsItMoves) {
  struct Case {
    int rows;
    double seconds;
  };
  for (const Case c : {Case{1, 0.1}, Case{3, 0.1}, Case{4, 0.15}, Case{6, 0.15}, Case{7, 0.2}, Case{8, 0.2}}) {
    SCOPED_TRACE(c.rows);
    Play(FullBoard(24, 6));
    Bubble* top = At(0, 0);
    const float topY = Y(top);
    ClearFrom(24 - c.rows);
    Scroll().PerformScroll();
    EXPECT_EQ(Phase(), GameLoopState::Slide_6);
    Step(FramesFor(0.5));
    EXPECT_NEAR(Scrolled(), -float(c.rows) * Pitch(), 1e-4f);
    Step(FramesFor(c.seconds) - 1);
    EXPECT_EQ(Phase(), GameLoopState::Slide_6);
    EXPECT_GT(Y(top), topY - float(c.rows) * Pitch() + 1e-3f) << "the slide ended early";
    Step(1);
    EXPECT_EQ(Phase(), GameLoopState::Aim_2);
    EXPECT_NEAR(Y(top), topY - float(c.rows) * Pitch(), 1e-4f);
    EXPECT_FALSE(Scroll().isScrollDisabled);
  }
}

// A downward slide that would bring the top row to the 70 % line or below puts it exactly on that line, with the
// rows below at the row pitch, and cells computed later agree; from then on no request moves the board, neither
// down nor up, until the level is built again. An empty board (ground -1) is one more downward request.
TEST_F(ScrollTest, TheTopRowIsPinnedOnTheSeventyPercentLineUntilTheLevelIsBuiltAgain) {
  for (const int keptRows : {2, 0}) {
    SCOPED_TRACE(keptRows);
    Play(FullBoard(24, 6));
    const engine::Camera& camera = *Harness().Scene().camera;
    const float pin = camera.ScreenToWorldPoint({0.0f, 0.7f * float(camera.PixelHeight()), 0.0f}).y;
    ClearFrom(keptRows);
    Scroll().PerformScroll();
    ASSERT_EQ(Phase(), GameLoopState::Slide_6);
    ASSERT_TRUE(Harness().StepUntilAim());

    EXPECT_TRUE(Scroll().isScrollDisabled);
    EXPECT_NEAR(Rules().GetEmptyTile(0, 0).Position.y, pin, 1e-4f);
    EXPECT_NEAR(Harness().Scene().gameScreen->tilePositions[0][0].y, pin, 1e-4f);
    for (int row = 0; row < keptRows; ++row) {
      for (int column = 0; column < Board().WidthOfRow(row); ++column)
        EXPECT_NEAR(Y(At(row, column)), pin - float(row) * Pitch(), 1e-4f) << row << "," << column;
    }

    // Neither a ground further up nor one further down moves the board any more.
    const float pinned = Scrolled();
    if (keptRows > 0) {
      ClearFrom(keptRows - 1);
      Scroll().PerformScroll();
      EXPECT_EQ(Phase(), GameLoopState::Aim_2);
      EXPECT_TRUE(Idle());
    }
    Put(ColorBubbleType::Red, 6, 0);
    Scroll().PerformScroll();
    EXPECT_EQ(Phase(), GameLoopState::Aim_2);
    Step(FramesFor(1.0));
    EXPECT_EQ(Scrolled(), pinned);
    EXPECT_TRUE(Scroll().isPerformScrollEnd);

    ASSERT_TRUE(Harness().Scene().gameScreen->InitializeLevel());
    EXPECT_FALSE(Scroll().isScrollDisabled);
    EXPECT_EQ(Scrolled(), 0.0f);
  }
}

// Building the level again (a restart) drops a scroll still waiting: the new board never slides by the old
// board's ground, and no token of it is left.
TEST_F(ScrollTest, ARebuildDropsTheWaitingScroll) {
  Play(kMatchBoard);
  Land(ColorBubbleType::Red, 5, 0, At(4, 0));
  Step(FramesFor(0.35));
  ASSERT_EQ(Phase(), GameLoopState::Slide_6);
  ASSERT_TRUE(Harness().Scene().gameScreen->InitializeLevel());
  const float topY = Y(At(0, 0));
  Step(FramesFor(1.0));
  EXPECT_EQ(Scrolled(), 0.0f);
  EXPECT_EQ(Y(At(0, 0)), topY);
  EXPECT_TRUE(Idle()) << support::CheckBoardBookkeeping(Harness());
  EXPECT_TRUE(Scroll().isPerformScrollEnd);
}

// Level 10 is taller than the view: its top row starts above the HUD band, and once its bottom rows are
// destroyed the board slides down until the top row is in view, every bubble on the cell computed for it.
TEST(ScrollLevel, LevelTenScrollsItsTopRowsIntoView) {
  LevelHarness harness(support::ShippedLevel(10, 3));
  ASSERT_TRUE(harness.Scene().ok()) << harness.Scene().error;
  ASSERT_TRUE(harness.StartPlay());
  GameLogic& rules = *harness.Scene().gameLogic;
  Level& board = *rules.level();
  const float half = harness.Scene().gameScreen->tileHeight * 0.5f;
  const float scoreLine = HudBandY(*harness.Scene().camera);
  const auto topRowEdge = [&] {
    float top = -1e9f;
    for (const engine::Ref<Bubble>& cell : board.Tiles[0]) {
      if (const Bubble* bubble = cell.Get()) top = std::max(top, bubble->GetTransform().Position().y + half);
    }
    return top;
  };
  ASSERT_GT(topRowEdge(), scoreLine) << "level 10 no longer starts with its top row hidden";

  std::vector<Bubble*> bottom;
  for (int row = 9; row < board.Rows; ++row) {
    for (int column = 0; column < board.WidthOfRow(row); ++column) {
      if (Bubble* bubble = board.GetTile(row, column)) bottom.push_back(bubble);
    }
  }
  rules.DestroyTiles(bottom, true, false);
  // The dropped rows hold the level's three pandas, so the level may end won: wait for the slide, not for aiming.
  ASSERT_TRUE(harness.StepUntil([&] { return harness.Scene().work->IsIdle(); }, 3000));
  ASSERT_LE(board.GetGround(), 8);
  EXPECT_LT(topRowEdge(), scoreLine);
  EXPECT_GT(topRowEdge(), harness.LauncherPosition().y);
  EXPECT_NE(harness.GetEngine().Prefs().GetFloat(kScrolledHeightKey, 0.0f), 0.0f);
  for (int row = 0; row < board.Rows; ++row) {
    for (int column = 0; column < board.WidthOfRow(row); ++column) {
      const Bubble* bubble = board.GetTile(row, column);
      if (!bubble) continue;
      const engine::Vec2 cell = rules.GetEmptyTile(row, column).Position;
      EXPECT_NEAR(bubble->GetTransform().Position().y, cell.y, 1e-4f) << row << "," << column;
    }
  }
}

// However wide the board, a board of kRowsInView rows starts with its top row fully below the HUD band, the
// whole board across the view, and the launcher below the lowest row.
TEST(ScrollLevel, TheTopRowStartsInViewBelowTheScoreLineAtAnyWidth) {
  for (const int columns : {2, 8, 11, 30}) {
    SCOPED_TRACE(columns);
    LevelHarness harness(
        support::TextLevel(support::LevelText(columns, FullBoard(GameScreen::kRowsInView, columns), 20)));
    ASSERT_TRUE(harness.Scene().ok()) << harness.Scene().error;
    ASSERT_TRUE(harness.StartPlay());
    const GameScreen& screen = *harness.Scene().gameScreen;
    const engine::Camera& camera = *harness.Scene().camera;
    const float halfWidth = camera.OrthographicSize() * camera.Aspect();
    const float scoreLine = HudBandY(camera);
    float lowest = 1e9f;
    for (int row = 0; row < screen.level->Rows; ++row) {
      for (int column = 0; column < screen.level->WidthOfRow(row); ++column) {
        const engine::Vec3 at = screen.level->GetTile(row, column)->GetTransform().Position();
        if (row == 0) {
          EXPECT_LE(at.y + screen.tileHeight * 0.5f, scoreLine) << "column " << column;
        }
        EXPECT_LE(std::abs(at.x) + screen.tileWidth * 0.5f, halfWidth);
        lowest = std::min(lowest, at.y);
      }
    }
    EXPECT_LT(harness.LauncherPosition().y + 3.0f, lowest);
  }
}

}  // namespace
}  // namespace Popvale::rules_test

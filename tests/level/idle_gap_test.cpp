// A window that sleeps while nothing changes hands the game one long frame (up to the loop's bounded wake-up)
// where it used to hand it many short ones; a shot after such a gap must play out exactly as after short frames.

#include <gtest/gtest.h>

#include <string>

#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/level.h"
#include "level/level_harness.h"
#include "rules/game_logic.h"
#include "support/level_play.h"

namespace Popvale {
namespace {

// The board cell by cell ("." empty, else the bubble's kind and, for a colour bubble, its colour) and the score.
std::string Outcome(LevelHarness& harness) {
  const Level& board = support::Board(harness);
  std::string cells;
  for (int row = 0; row < board.Rows; ++row) {
    for (int column = 0; column < board.WidthOfRow(row); ++column) {
      const Bubble* bubble = board.GetTile(row, column);
      const ColorBubble* colour = BubbleAs<ColorBubble>(bubble);
      cells += !bubble ? ". "
                       : std::to_string(int(bubble->Kind())) + (colour ? std::to_string(int(colour->Type)) : "") + " ";
    }
    cells += "\n";
  }
  return cells + "score " + std::to_string(harness.Scene().gameLogic->GameState().Score);
}

TEST(IdleGapTest, AShotAfterOneLongIdleFramePlaysAsAfterShortFrames) {
  std::string outcomes[2];
  for (int longFrame = 0; longFrame < 2; ++longFrame) {
    SCOPED_TRACE(longFrame ? "one 0.25 s frame" : "fifteen 1/60 s frames");
    LevelHarness harness(support::ShippedLevel(1, 7));
    ASSERT_TRUE(harness.StartPlay());
    ASSERT_TRUE(harness.StepUntilAim());
    if (longFrame) {
      harness.GetEngine().Step(0.25);
    } else {
      harness.StepFrames(15);
    }
    for (const float degrees : {80.0f, 100.0f, 60.0f}) {
      harness.Shoot(harness.AimPointAt(degrees));
      ASSERT_TRUE(harness.StepUntilAim());
    }
    outcomes[longFrame] = Outcome(harness);
  }
  EXPECT_EQ(outcomes[0], outcomes[1]);
}

}  // namespace
}  // namespace Popvale

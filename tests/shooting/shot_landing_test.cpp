// The flight goes where the aim said: for random aims on random boards, the cell the prediction stored while
// aiming is exactly the cell the launched bubble ends in.

#include <gtest/gtest.h>

#include <string>

#include "board/level.h"
#include "platform/core/random.h"
#include "shooting/play_helpers.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "support/cell_codes.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

TEST(ShotLanding, TheFlightEndsInTheCellThePredictionStored) {
  engine::Random rng(20240611);
  int checked = 0;
  int wallShots = 0;  // landings whose path bounced off a side wall
  for (int board = 0; board < 8; ++board) {
    SCOPED_TRACE("board " + std::to_string(board));
    const int columns = board % 2 == 0 ? 10 : 11;
    const std::string text = support::RandomLevelText(uint64_t(100 + board), 8, columns,
                                                      {cells::kRed, cells::kBlue, cells::kGreen, cells::kYellow}, 25);
    LevelHarness harness(support::TextLevel(text, uint64_t(board + 1)));
    ASSERT_TRUE(harness.StartPlay());
    PlayerBubbles& launcher = *harness.Scene().playerBubbles;
    const PredictFuture& predict = *harness.Scene().predictFuture;
    Level& level = support::Board(harness);

    const GameLogic& rules = *harness.Scene().gameLogic;
    while (launcher.NumBubblesLeft > 0 && support::CountBoardBubbles(harness) > 0 && !rules.GameWon) {
      SCOPED_TRACE("shots left " + std::to_string(launcher.NumBubblesLeft));
      Bubble* bubble = support::CurrentBubble(harness);
      ASSERT_NE(bubble, nullptr);
      // A random aim with a landing (aims whose path rises past the top row find none and are drawn again).
      float degrees = 90.0f;
      bool found = false;
      for (int tries = 0; tries < 50 && !found; ++tries) {
        degrees = rng.Range(31.0f, 149.0f);
        found = play::PredictLanding(harness, degrees).has_value();
      }
      ASSERT_TRUE(found);
      bubble->ClearTarget();  // whatever the bubble flies to must come from the aim below

      const engine::Vec3 target = harness.AimPointAt(degrees);
      harness.Aim(target);
      ASSERT_TRUE(predict.lastPredictionLanded) << "at " << degrees << " degrees";
      ASSERT_TRUE(bubble->hasTarget) << "the aim stored no landing";
      const LevelTileInfo stored = bubble->targetInfo;
      EXPECT_EQ(stored.Row, predict.targetInfo.Row);
      EXPECT_EQ(stored.Column, predict.targetInfo.Column);
      if (predict._waypoint.size() > 2) ++wallShots;

      play::ReleaseAt(harness, target);
      ASSERT_EQ(launcher.LastShotBubble.Get(), bubble) << "the release did not launch the aimed bubble";
      ASSERT_TRUE(harness.StepUntil([&] { return !bubble->shooting; }, 600)) << "the flight never ended";
      EXPECT_EQ(level.GetTile(stored.Row, stored.Column), bubble)
          << "aimed at " << degrees << " degrees for (" << stored.Row << ", " << stored.Column
          << "), the bubble ended at (" << bubble->Row << ", " << bubble->Column << ")";
      EXPECT_EQ(bubble->Row, stored.Row);
      EXPECT_EQ(bubble->Column, stored.Column);
      ++checked;
      ASSERT_TRUE(play::WaitForShotEnd(harness, 900)) << "no return to Aim_2";
    }
  }
  EXPECT_GE(checked, 150);
  EXPECT_GE(wallShots, 10) << "too few aims bounced off a wall to test the bounce";
}

}  // namespace
}  // namespace Popvale

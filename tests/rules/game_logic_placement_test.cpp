// Landing a shot: the landing-cell choice next to a touched bubble, the legal-cell guard at hand-over, the board
// growing for the spare row, the combo counter, the goal check of a shot without a match and the scroll request.

#include <optional>

#include "game/sound_player.h"
#include "rules/game_scroll.h"
#include "rules/rules_fixture.h"
#include "support/level_play.h"

namespace Popvale::rules_test {
namespace {

using PlacementTest = RulesTest;

engine::Vec2 Centre(GameLogic& rules, int row, int column) { return rules.GetEmptyTile(row, column).Position; }

TEST_F(PlacementTest, MatchEmptyTileTakesTheNearestEmptyNeighbourAndNeverRowMinusOne) {
  Play(kMatchBoard);
  GameLogic& rules = Rules();
  const float tile = rules.layoutInfo().TileHeight;

  // Below-left of the red (1,4), whose empty neighbours are (1,3), (2,4) and (2,5): (2,4) is nearest.
  const engine::Vec2 belowLeft = Centre(rules, 1, 4) + engine::Vec2{-0.3f, -0.5f} * tile;
  std::optional<LevelTileInfo> cell = rules.MatchEmptyTile(belowLeft, 1, 4);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->Row, 2);
  EXPECT_EQ(cell->Column, 4);

  // Right above the top-row blue (0,2) the cells of row -1 are nearest, but only (1,2) below may be taken.
  cell = rules.MatchEmptyTile(Centre(rules, 0, 2) + engine::Vec2{0.0f, 0.6f * tile}, 0, 2);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->Row, 1);
  EXPECT_EQ(cell->Column, 2);

  // The corner blue (0,0) has empty cells only above the board: no landing next to it.
  EXPECT_FALSE(rules.MatchEmptyTile(Centre(rules, 0, 0), 0, 0));
}

TEST_F(PlacementTest, IsAboveBoardStartsTwoRadiiAboveTheTopRow) {
  Play(kMatchBoard);
  const engine::Vec2 top = Centre(Rules(), 0, 0);
  const float twoRadii = Rules().layoutInfo().TileHeight;
  EXPECT_FALSE(Rules().IsAboveBoard({top.x, top.y + twoRadii - 0.01f}));
  EXPECT_TRUE(Rules().IsAboveBoard({top.x + 3.0f, top.y + twoRadii + 0.01f}));
}

// A hand-made target that the board cannot take as it is: the shot lands in the nearest legal cell instead, the
// board is never written outside its grid and no bubble is overwritten.
TEST_F(PlacementTest, AnUnusableTargetLandsInTheNearestLegalCell) {
  struct Case {
    const char* what;
    int row, column;
    int expectRow, expectColumn;
  };
  const Case cases[] = {
      {"occupied cell", 1, 1, 2, 2},
      {"row above the board", -1, 2, 1, 2},
      {"column outside its row", 1, 5, 2, 5},
      {"three rows below the board", 8, 0, 5, 0},
      {"empty cell hanging from nothing", 3, 3, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Play(kMatchBoard);
    Bubble* occupant = At(1, 1);
    const int rowsBefore = Board().Rows;

    Bubble* shot = Land(ColorBubbleType::Purple, c.row, c.column);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Row, c.expectRow);
    EXPECT_EQ(shot->Column, c.expectColumn);
    EXPECT_EQ(At(c.expectRow, c.expectColumn), shot);
    EXPECT_EQ(At(1, 1), occupant);
    EXPECT_EQ(occupant->Row, 1);
    // Only a landing in the spare row grows the board.
    EXPECT_EQ(Board().Rows > rowsBefore, c.expectRow >= rowsBefore);
    EXPECT_GT(Board().Rows, shot->Row);
    Step(30);
    EXPECT_EQ(support::CheckBoardBookkeeping(Harness()), "");
  }
}

TEST_F(PlacementTest, LandingInTheSpareRowGrowsTheBoardFirst) {
  Play(kMatchBoard);
  const int rows = Board().Rows;
  const size_t stored = Board().Tiles.size();
  // Below the green (4,0): the spare row's (5,0).
  Bubble* shot = Land(ColorBubbleType::Purple, rows, 0, At(rows - 1, 0));
  EXPECT_EQ(Board().Tiles.size(), stored + 1) << "one row added";
  EXPECT_GT(Board().Rows, rows);
  EXPECT_EQ(At(rows, 0), shot);
  EXPECT_EQ(shot->Row, rows);
}

TEST_F(PlacementTest, LostShotLandsInTheNearestLegalCellWithoutATouchedBubble) {
  Play(kMatchBoard);
  Bubble* shot = NewBubble(ColorBubbleType::Purple);
  // Lost just below the middle of the board's right side.
  shot->GetTransform().SetPosition({Centre(Rules(), 2, 5).x, Centre(Rules(), 2, 5).y, 0.0f});
  Rules().LandLostShot(shot);
  EXPECT_EQ(At(2, 5), shot);
  EXPECT_FALSE(Rules().lastTouchedBubble);
}

TEST_F(PlacementTest, AGroupOfTwoEndsTheComboAndChecksTheGoalsAtOnce) {
  Play(kMatchBoard);
  GameLogic& rules = Rules();
  rules.numCombos = 3;
  const int checks = rules.goalChecks;
  Bubble* shot = Land(ColorBubbleType::Red, 2, 4, At(1, 4));
  // The resolution runs 0.05 s after the landing, not before.
  Step(FramesFor(0.05) - 1);
  EXPECT_EQ(rules.goalChecks, checks);
  EXPECT_EQ(rules.numCombos, 3);
  Step(1);
  EXPECT_EQ(rules.numCombos, 0);
  EXPECT_EQ(rules.goalChecks, checks + 1);
  EXPECT_TRUE(rules.isMatchEnd);
  EXPECT_FALSE(rules.IsRemovingMatches);
  EXPECT_EQ(Phase(), GameLoopState::Aim_2);
  Step(30);
  EXPECT_EQ(At(2, 4), shot);
  EXPECT_NE(At(1, 4), nullptr);
  EXPECT_EQ(rules.GameState().Score, 0);
}

TEST_F(PlacementTest, AGroupOfThreeStartsDestructionAndTheComboShowsFromTheSecond) {
  struct Case {
    int combosBefore;
    int shown;  // 0: nothing shown
  };
  for (const Case c : {Case{0, 0}, Case{1, 2}, Case{4, 5}}) {
    SCOPED_TRACE("combos before: " + std::to_string(c.combosBefore));
    Play(kMatchBoard);
    GameLogic& rules = Rules();
    rules.numCombos = c.combosBefore;
    const int clips = SoundPlayer::CountOf("Bubble");
    Land(ColorBubbleType::Red, 2, 2, At(2, 1));
    Step(FramesFor(0.05));
    EXPECT_EQ(SoundPlayer::CountOf("Bubble"), clips + 1);
    EXPECT_EQ(Phase(), GameLoopState::Match_5);
    EXPECT_EQ(rules.numCombos, c.combosBefore + 1);
    EXPECT_EQ(rules.lastComboShown, c.shown);
    EXPECT_TRUE(rules.IsRemovingMatches);
    EXPECT_FALSE(rules.isMatchEnd);
    EXPECT_TRUE(Harness().StepUntil([&] { return Phase() == GameLoopState::Aim_2; }, 300));
    EXPECT_TRUE(rules.isMatchEnd);
    EXPECT_FALSE(rules.IsRemovingMatches);
  }
}

TEST_F(PlacementTest, TheScrollIsRequestedWhenTheShotsShakeEnds) {
  Play(kMatchBoard);
  GameScroll& scroll = *Harness().Scene().gameScroll;
  Land(ColorBubbleType::Red, 2, 4, At(1, 4));
  const int before = scroll.scrollRequests;
  Step(FramesFor(0.35) - 1);
  EXPECT_EQ(scroll.scrollRequests, before);
  Step(1);
  EXPECT_EQ(scroll.scrollRequests, before + 1);
}

// The scroll request and the resolution are this object's timers: a shot object that goes away after landing
// takes neither with it.
TEST_F(PlacementTest, TheScrollRequestSurvivesTheShotsObject) {
  Play(kMatchBoard);
  GameScroll& scroll = *Harness().Scene().gameScroll;
  Bubble* shot = Land(ColorBubbleType::Red, 2, 4, At(1, 4));
  const int before = scroll.scrollRequests;
  Harness().GetEngine().GetWorld().Destroy(shot->GetGameObject());
  Step(FramesFor(0.35));
  EXPECT_EQ(scroll.scrollRequests, before + 1);
}

}  // namespace
}  // namespace Popvale::rules_test

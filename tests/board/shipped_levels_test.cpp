// The levels the game ships: each one loads, is sized like a real level, and together they use every kind of cell
// and both goal kinds, with goals that the board can satisfy.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "board/file_utils.h"
#include "platform/resources/resources.h"

namespace Popvale {
namespace {

constexpr int kShippedLevels = 10;

TEST(ShippedLevels, EveryLevelLoadsAndTogetherTheyUseEveryKind) {
  const char* assets = std::getenv("POPVALE_ASSETS");
  ASSERT_NE(assets, nullptr) << "POPVALE_ASSETS must name the assets folder";
  const engine::Resources resources(assets);

  std::set<ColorBubbleType> colours;
  std::set<RandomBubbleType> randoms;
  std::set<CoverType> covers;
  std::set<BlockerBubbleType> blockers;
  std::set<BoosterBubbleType> boosters;
  std::set<CollectableBubbleType> collectables;
  int leavesGoals = 0, collectablesGoals = 0, withCandidates = 0, withColourList = 0;

  for (int number = 1; number <= kShippedLevels; ++number) {
    SCOPED_TRACE("level " + std::to_string(number));
    const LevelLoadResult result = FileUtils::LoadLevel(resources, number);
    ASSERT_TRUE(result.ok()) << result.error;
    const LevelJsonInfo& level = *result.level;
    EXPECT_EQ(level.Number, number);
    EXPECT_GE(level.Rows, 9);
    EXPECT_LE(level.Rows, 14);
    EXPECT_GE(level.Columns, 10);
    EXPECT_LE(level.Columns, 11);
    EXPECT_GE(level.NumBubbles, 20);
    EXPECT_LE(level.NumBubbles, 40);
    EXPECT_GT(level.Star1Score, 0);
    EXPECT_LT(level.Star1Score, level.Star2Score);
    EXPECT_LT(level.Star2Score, level.Star3Score);
    withCandidates += level.CandidateList.empty() ? 0 : 1;
    withColourList += level.AvailableColors.size() < size_t(kColorBubbleTypeCount) ? 1 : 0;

    // Only the cells the board builds count: Rows rows of Columns and Columns - 1 cells.
    int topRowLeafCells = 0;  // a leaf hangs over each occupied top-row cell; one over iron can never be collected
    int onBoard[kCollectableBubbleTypeCount] = {};
    for (int row = 0; row < level.Rows; ++row) {
      const int cells = row % 2 == 0 ? level.Columns : level.Columns - 1;
      for (int column = 0; column < cells; ++column) {
        const TileInfo* tile = level.Tiles[size_t(row)].Tiles[size_t(column)].get();
        if (tile == nullptr) continue;
        const auto* blocker = dynamic_cast<const BlockerTileInfo*>(tile);
        if (row == 0 && !(blocker && blocker->BubbleType == BlockerBubbleType::IronBubble)) ++topRowLeafCells;
        if (const auto* t = dynamic_cast<const BubbleTileInfo*>(tile)) {
          colours.insert(t->Type);
          covers.insert(t->CoverType);
        } else if (const auto* t = dynamic_cast<const RandomBubbleTileInfo*>(tile)) {
          randoms.insert(t->Type);
          covers.insert(t->CoverType);
        } else if (blocker != nullptr) {
          blockers.insert(blocker->BubbleType);
        } else if (const auto* t = dynamic_cast<const BoosterTileInfo*>(tile)) {
          boosters.insert(t->BubbleType);
        } else if (const auto* t = dynamic_cast<const CollectableTileInfo*>(tile)) {
          collectables.insert(t->Type);
          ++onBoard[int(t->Type)];
          EXPECT_NE(row, 0) << "a collectable in the top row can never fall";
        }
      }
    }

    ASSERT_EQ(level.Goals.size(), 1u);
    if (const auto* leaves = dynamic_cast<const CollectLeavesGoal*>(level.Goals[0].get())) {
      ++leavesGoals;
      EXPECT_LE(leaves->Amount, topRowLeafCells) << "more leaves wanted than hang over the top row";
    } else if (const auto* goal = dynamic_cast<const CollectCollectablesGoal*>(level.Goals[0].get())) {
      ++collectablesGoals;
      EXPECT_LE(goal->Amount, onBoard[int(goal->Type)])
          << "more " << ToString(goal->Type) << " wanted than the board holds";
    } else {
      ADD_FAILURE() << "a level text can only set a leaves or a collectables goal";
    }
  }

  EXPECT_EQ(colours.size(), size_t(kColorBubbleTypeCount));
  EXPECT_EQ(randoms.size(), size_t(kRandomBubbleTypeCount));
  EXPECT_EQ(covers, (std::set<CoverType>{CoverType::None, CoverType::Ice, CoverType::Cloud}));
  EXPECT_EQ(blockers.size(), size_t(kBlockerBubbleTypeCount));
  EXPECT_EQ(boosters, (std::set<BoosterBubbleType>{BoosterBubbleType::Bomb, BoosterBubbleType::HorizontalBomb}));
  EXPECT_EQ(collectables.size(), size_t(kCollectableBubbleTypeCount));
  EXPECT_GT(leavesGoals, 0);
  EXPECT_GT(collectablesGoals, 0);
  // Some levels script the launcher's first bubbles and some do not; some limit their colours and some do not.
  EXPECT_GT(withCandidates, 0);
  EXPECT_LT(withCandidates, kShippedLevels);
  EXPECT_GT(withColourList, 0);
  EXPECT_LT(withColourList, kShippedLevels);
}

}  // namespace
}  // namespace Popvale

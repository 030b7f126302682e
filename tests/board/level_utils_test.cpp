#include "board/level_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "grid_picture.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/camera.h"

namespace Popvale {
namespace {

using testing::Cell;
using testing::Cells;
using testing::CellsOf;
using testing::GridPicture;

std::vector<std::string> FullPicture(int rows, int columns) {
  std::vector<std::string> picture;
  for (int row = 0; row < rows; ++row) picture.emplace_back(size_t(row % 2 == 0 ? columns : columns - 1), 'R');
  return picture;
}

// ---- neighbours ---------------------------------------------------------------------------------------------------

TEST(LevelUtilsNeighbours, FollowTheParityOrderAndSkipCellsOffTheBoard) {
  GridPicture grid(6, 8, FullPicture(6, 8));
  struct Case {
    Cell cell;
    Cells want;
  };
  const Case cases[] = {
      {{2, 3}, {{1, 2}, {1, 3}, {2, 2}, {2, 4}, {3, 2}, {3, 3}}},  // even row
      {{3, 3}, {{2, 3}, {2, 4}, {3, 2}, {3, 4}, {4, 3}, {4, 4}}},  // odd row
      {{2, 0}, {{1, 0}, {2, 1}, {3, 0}}},                          // left edge of an even row
      {{3, 6}, {{2, 6}, {2, 7}, {3, 5}, {4, 6}, {4, 7}}},          // right edge of an odd row
      {{0, 0}, {{0, 1}, {1, 0}}},                                  // top-left corner
      {{5, 2}, {{4, 2}, {4, 3}, {5, 1}, {5, 3}}},                  // bottom row: the spare row is out of reach
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell.first) + "," + std::to_string(c.cell.second));
    EXPECT_EQ(CellsOf(LevelUtils::GetNeighbours(grid.level, c.cell.first, c.cell.second)), c.want);
    EXPECT_EQ(CellsOf(LevelUtils::GetNeighbours(grid.level, *grid.At(c.cell.first, c.cell.second))), c.want);
  }
}

TEST(LevelUtilsNeighbours, OnlyOccupiedCellsAreReturned) {
  GridPicture grid(3, 5,
                   {
                       "R . B . .",
                       " # . G .",
                       ". Y . . .",
                   });
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighbours(grid.level, 1, 1)), (Cells{{0, 2}, {1, 0}, {1, 2}, {2, 1}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighbours(grid.level, 1, 0)), (Cells{{0, 0}, {2, 1}}));
  EXPECT_EQ(LevelUtils::GetBubble(grid.level, 1, 0), grid.level.GetTile(1, 0));
  EXPECT_EQ(LevelUtils::GetBubble(grid.level, 3, 0), nullptr);
}

// Three clusters: a bent chain at the top left, a pair cut off from it by an empty cell, and a lone bubble.
//   row 0: R R . R R .
//   row 1:  R . . . R
//   row 2: R R . . . .
//   row 3:  . . R . .
class LevelUtilsNeighboursInRadius : public ::testing::Test {
 protected:
  GridPicture grid{4,
                   6,
                   {
                       "R R . R R .",
                       " R . . . R",
                       "R R . . . .",
                       " . . R . .",
                   }};
};

TEST_F(LevelUtilsNeighboursInRadius, RadiusOneIsTheCellFirstThenItsNeighbours) {
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursInRadius(grid.level, 0, 1)), (Cells{{0, 1}, {0, 0}, {1, 0}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursInRadius(grid.level, *grid.At(1, 0))),
            (Cells{{1, 0}, {0, 0}, {0, 1}, {2, 0}, {2, 1}}));
  // An empty centre is simply left out.
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursInRadius(grid.level, 0, 2)), (Cells{{0, 1}, {0, 3}}));
}

TEST_F(LevelUtilsNeighboursInRadius, GrowsOnlyThroughOccupiedCellsInListOrder) {
  const Cells chain = {{0, 1}, {0, 0}, {1, 0}, {2, 0}, {2, 1}};
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursInRadius(grid.level, 0, 1, 2)), chain);
  // Nothing more is reachable: the pair at (0, 3) is two steps away, but across an empty cell.
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursInRadius(grid.level, *grid.At(0, 1), 5)), chain);
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursInRadius(grid.level, 0, 1, 1)), (Cells{{0, 1}, {0, 0}, {1, 0}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursInRadius(grid.level, 0, 1, 0)), (Cells{{0, 1}, {0, 0}, {1, 0}}));
  // A bubble whose neighbours are all empty.
  EXPECT_EQ(CellsOf(LevelUtils::GetNeighboursInRadius(grid.level, 3, 2, 2)), (Cells{{3, 2}}));
}

// ---- rings --------------------------------------------------------------------------------------------------------

// Hex distance between two cells of the offset layout (odd rows shifted right), through cube coordinates.
int HexDistance(Cell a, Cell b) {
  auto cube = [](Cell cell) {
    const int x = cell.second - (cell.first - (cell.first & 1)) / 2;
    const int z = cell.first;
    return std::array<int, 3>{x, z, -x - z};
  };
  const auto ca = cube(a);
  const auto cb = cube(b);
  return std::max({std::abs(ca[0] - cb[0]), std::abs(ca[1] - cb[1]), std::abs(ca[2] - cb[2])});
}

TEST(LevelUtilsRing, ListsTheCellsOfOneDistanceInItsOwnOrder) {
  GridPicture grid(11, 11, FullPicture(11, 11));
  Bubble& even = *grid.At(4, 5);
  Bubble& odd = *grid.At(5, 5);
  EXPECT_EQ(LevelUtils::GetRing(grid.level, even, 0), std::vector<Bubble*>{&even});
  EXPECT_EQ(CellsOf(LevelUtils::GetRing(grid.level, even, 1)), (Cells{{3, 4}, {3, 5}, {5, 4}, {5, 5}, {4, 4}, {4, 6}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetRing(grid.level, odd, 1)), (Cells{{4, 5}, {4, 6}, {6, 5}, {6, 6}, {5, 4}, {5, 6}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetRing(grid.level, even, 2)),
            (Cells{{3, 3}, {3, 6}, {5, 3}, {5, 6}, {2, 4}, {2, 6}, {6, 4}, {6, 6}, {6, 5}, {2, 5}, {4, 3}, {4, 7}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetRing(grid.level, odd, 2)),
            (Cells{{4, 4}, {4, 7}, {6, 4}, {6, 7}, {3, 4}, {3, 6}, {7, 4}, {7, 6}, {7, 5}, {3, 5}, {5, 3}, {5, 7}}));
  // Next to the edge the missing cells are simply absent.
  EXPECT_EQ(CellsOf(LevelUtils::GetRing(grid.level, *grid.At(0, 0), 1)), (Cells{{1, 0}, {0, 1}}));
}

TEST(LevelUtilsRing, IsExactlyTheCellsAtThatHexDistance) {
  GridPicture grid(13, 13, FullPicture(13, 13));
  for (const Cell& centre : {Cell{6, 6}, Cell{5, 6}}) {
    for (int radius = 1; radius <= 4; ++radius) {
      SCOPED_TRACE("centre " + std::to_string(centre.first) + "," + std::to_string(centre.second) + " radius " +
                   std::to_string(radius));
      const Cells ring = CellsOf(LevelUtils::GetRing(grid.level, *grid.At(centre.first, centre.second), radius));
      EXPECT_EQ(ring.size(), size_t(6 * radius));
      std::set<Cell> want;
      for (int row = 0; row < 13; ++row) {
        for (int column = 0; column < grid.level.WidthOfRow(row); ++column) {
          if (HexDistance(centre, {row, column}) == radius) want.insert({row, column});
        }
      }
      EXPECT_EQ(std::set<Cell>(ring.begin(), ring.end()), want);
    }
  }
}

// ---- matches ------------------------------------------------------------------------------------------------------

//   row 0: . . R R .
//   row 1:  # R R .
//   row 2: . R B . .
//   row 3:  . . . R
class LevelUtilsMatches : public ::testing::Test {
 protected:
  GridPicture grid{4,
                   5,
                   {
                       ". . R R .",
                       " # R R .",
                       ". R B . .",
                       " . . . R",
                   }};
};

TEST_F(LevelUtilsMatches, GroupComesInDepthFirstDiscoveryOrderWithTheStartFirst) {
  // Breadth-first would give (1,1) (0,2) (1,2) (2,1) (0,3); depth-first reaches (0,3) through (0,2) first.
  const Cells group = {{1, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 1}};
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, *grid.ColourAt(1, 1))), group);
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, *grid.ColourAt(2, 1))),
            (Cells{{2, 1}, {1, 1}, {0, 2}, {0, 3}, {1, 2}}));
  // Covers and a destruction under way take no part in the comparison.
  grid.ColourAt(0, 3)->CoverType = CoverType::Ice;
  grid.ColourAt(2, 1)->IsBeingDestroyed = true;
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, *grid.ColourAt(1, 1))), group);
}

TEST_F(LevelUtilsMatches, ALoneBubbleGivesOnlyItself) {
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, *grid.ColourAt(3, 3))), (Cells{{3, 3}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, *grid.ColourAt(2, 2))), (Cells{{2, 2}}));
}

TEST_F(LevelUtilsMatches, AroundACellCollectsTheGroupsOfItsNeighboursButNoLoneOne) {
  // (2,3) touches the group through (1,2) and the lone red (3,3).
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, 2, 3, ColorBubbleType::Red)),
            (Cells{{1, 2}, {0, 2}, {0, 3}, {1, 1}, {2, 1}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, 2, 3, ColorBubbleType::Blue)), Cells{});
}

TEST(LevelUtilsMatchesAtCell, ALoneNeighbourIsLeftOutAndAPairIsIn) {
  GridPicture grid(2, 6, {"R . . R R ."});
  struct Case {
    Cell cell;
    ColorBubbleType type;
    Cells want;
  };
  const Case cases[] = {
      {{1, 0}, ColorBubbleType::Red, {}},                // next to one lone red
      {{1, 3}, ColorBubbleType::Red, {{0, 3}, {0, 4}}},  // next to a red pair
      {{1, 3}, ColorBubbleType::Green, {}},              // no neighbour of that colour
      {{0, 2}, ColorBubbleType::Red, {{0, 3}, {0, 4}}},  // the empty cell itself is never listed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell.first) + "," + std::to_string(c.cell.second));
    EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, c.cell.first, c.cell.second, c.type)), c.want);
  }
}

TEST(LevelUtilsMatchesAtCell, OtherKindsNeitherMatchNorConnect) {
  // The two reds touch only through the blocker.
  GridPicture grid(2, 5, {"R # R . .", " . . . ."});
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, *grid.ColourAt(0, 0))), (Cells{{0, 0}}));
  EXPECT_EQ(CellsOf(LevelUtils::GetMatches(grid.level, 1, 1, ColorBubbleType::Red)), Cells{});
}

// ---- floating islands ---------------------------------------------------------------------------------------------

//   row 0: R B . . .
//   row 1:  . # . Y      the stone holds the reds of row 2 to the top row; the yellow hangs free
//   row 2: . R R . .
//   row 3:  G . . .      (3,0) joins the greens below to (2,1)
//   row 4: G . . Y Y
//   row 5:  G . . Y
class LevelUtilsIslandBoard : public ::testing::Test {
 protected:
  GridPicture grid{6,
                   5,
                   {
                       "R B . . .",
                       " . # . Y",
                       ". R R . .",
                       " G . . .",
                       "G . . Y Y",
                       " G . . Y",
                   }};
};

TEST_F(LevelUtilsIslandBoard, AGroupHeldThroughAnotherKindIsAnchored) {
  const auto islands = LevelUtils::FindFloatingIslands(grid.level);
  ASSERT_EQ(islands.size(), 2u);
  // Row 1 is not the top row, and the right wall holds nothing up.
  EXPECT_EQ(CellsOf(islands[0]), (Cells{{1, 3}}));
  // Stack order: (4,3) pushes (4,4) then (5,3); (5,3) pops first.
  EXPECT_EQ(CellsOf(islands[1]), (Cells{{4, 3}, {5, 3}, {4, 4}}));
}

TEST_F(LevelUtilsIslandBoard, ADestroyedBubbleReadsEmptyAndCutsItsGroupLoose) {
  grid.DestroyAndStep(3, 0);
  const auto islands = LevelUtils::FindFloatingIslands(grid.level);
  ASSERT_EQ(islands.size(), 3u);
  // Touching the left wall does not hold a group up: only row 0 does.
  EXPECT_EQ(CellsOf(islands[0]), (Cells{{1, 3}}));
  EXPECT_EQ(CellsOf(islands[1]), (Cells{{4, 0}, {5, 0}}));
  EXPECT_EQ(CellsOf(islands[2]), (Cells{{4, 3}, {5, 3}, {4, 4}}));
}

TEST_F(LevelUtilsIslandBoard, BubblesStoredOutsideTheGridStartNoIsland) {
  grid.Put(6, 0, 'R');  // the spare row, not yet part of the board
  grid.Put(6, 4, 'G');
  const auto islands = LevelUtils::FindFloatingIslands(grid.level);
  ASSERT_EQ(islands.size(), 2u);
  EXPECT_EQ(CellsOf(islands[0]), (Cells{{1, 3}}));
  EXPECT_EQ(CellsOf(islands[1]), (Cells{{4, 3}, {5, 3}, {4, 4}}));
}

TEST_F(LevelUtilsIslandBoard, ABubbleAwayFromItsOwnCellIsToldApartByAddress) {
  // The walk goes on from a bubble's own Row and Column, even when those name another cell or none.
  grid.At(1, 3)->Row = 9;
  Bubble* stray = grid.At(0, 0);
  stray->Row = 4;
  stray->Column = 3;
  const auto islands = LevelUtils::FindFloatingIslands(grid.level);
  ASSERT_EQ(islands.size(), 2u);
  // The red walks on from (4,3) and meets the yellow stored there, a bubble of its own; the blue holds the rest.
  EXPECT_EQ(islands[0].front(), stray);
  EXPECT_EQ(CellsOf(islands[0]), (Cells{{4, 3}, {5, 3}, {4, 3}, {4, 4}}));
  EXPECT_EQ(CellsOf(islands[1]), (Cells{{9, 3}}));
}

TEST(LevelUtilsIslands, EverythingHangingFromTheTopRowIsAnchored) {
  GridPicture full(8, 6, FullPicture(8, 6));
  EXPECT_TRUE(LevelUtils::FindFloatingIslands(full.level).empty());
  GridPicture empty(3, 4);
  EXPECT_TRUE(LevelUtils::FindFloatingIslands(empty.level).empty());
}

// ---- empty cells --------------------------------------------------------------------------------------------------

TEST(LevelUtilsEmptyNeighbours, TheCellFirstThenItsEmptyNeighboursRowMinusOneIncluded) {
  GridPicture grid(3, 5, {". . . . .", " . R . ."});
  const ScreenLayoutInfo layout = ScreenLayoutInfo::FromTiles(1.0f, 1.0f, 3, 5);
  const BoardView view;
  struct Case {
    Cell cell;
    Cells want;
  };
  const Case cases[] = {
      // Row -1 is odd: 4 cells wide.
      {{0, 2}, {{0, 2}, {-1, 1}, {-1, 2}, {0, 1}, {0, 3}, {1, 2}}},
      {{0, 0}, {{0, 0}, {-1, 0}, {0, 1}, {1, 0}}},
      {{0, 4}, {{0, 4}, {-1, 3}, {0, 3}, {1, 3}}},
      // An occupied centre is left out; an odd row's last column is 3.
      {{1, 1}, {{0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 1}, {2, 2}}},
      {{1, 3}, {{1, 3}, {0, 3}, {0, 4}, {1, 2}, {2, 3}, {2, 4}}},
      // Below the board: the spare row and the row under it count as empty.
      {{2, 0}, {{2, 0}, {1, 0}, {2, 1}, {3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell.first) + "," + std::to_string(c.cell.second));
    EXPECT_EQ(CellsOf(LevelUtils::GetEmptyNeighbours(grid.level, c.cell.first, c.cell.second, layout, view)), c.want);
  }
}

TEST(LevelUtilsEmptyNeighbours, AppendsToTheGivenListWithoutRepeatingItsCells) {
  GridPicture grid(3, 5);
  const ScreenLayoutInfo layout = ScreenLayoutInfo::FromTiles(1.0f, 1.0f, 3, 5);
  const BoardView view;
  std::vector<LevelTileInfo> list = {{0, 3, {7.0f, 7.0f}, nullptr}, {2, 2, {}, nullptr}};
  std::vector<LevelTileInfo>& returned = LevelUtils::GetEmptyNeighbours(grid.level, 0, 2, layout, view, list);
  EXPECT_EQ(&returned, &list);
  EXPECT_EQ(CellsOf(list), (Cells{{0, 3}, {2, 2}, {0, 2}, {-1, 1}, {-1, 2}, {0, 1}, {1, 1}, {1, 2}}));
  // Entries already there are left as they were; new ones carry their cell's position.
  EXPECT_EQ(list[0].Position, (engine::Vec2{7.0f, 7.0f}));
  for (size_t i = 2; i < list.size(); ++i) {
    EXPECT_EQ(list[i].Position, LevelUtils::GenerateLevelTileInfo(layout, view, list[i].Row, list[i].Column).Position);
    EXPECT_EQ(list[i].Bubble, nullptr);
  }
}

TEST(LevelUtilsEmptyNeighbours, RadiusGrowsOnlyThroughEmptyCellsOneStepPerPass) {
  //   row 0: R R . R R
  //   row 1:  R R . R
  //   row 2: R R R R R     the wall keeps the growth above it
  GridPicture grid(4, 5, {"R R . R R", " R R . R", "R R R R R"});
  const ScreenLayoutInfo layout = ScreenLayoutInfo::FromTiles(1.0f, 1.0f, 4, 5);
  const BoardView view;
  auto around = [&](int radius) {
    return CellsOf(LevelUtils::GetEmptyNeighboursInRadius(grid.level, layout, view, 1, 2, radius));
  };
  const Cells one = {{1, 2}, {0, 2}};
  const Cells two = {{1, 2}, {0, 2}, {-1, 1}, {-1, 2}};
  const Cells three = {{1, 2}, {0, 2}, {-1, 1}, {-1, 2}, {-2, 1}, {-2, 2}, {-1, 0}, {-2, 3}, {-1, 3}};
  EXPECT_EQ(around(0), one);
  EXPECT_EQ(around(1), one);
  EXPECT_EQ(around(2), two);
  EXPECT_EQ(around(3), three);
}

// ---- positions ----------------------------------------------------------------------------------------------------

class LevelUtilsPositions : public ::testing::Test {
 protected:
  // Tiles 1.2 x 1.0 on a 10 x 11 board: total width 1.2 x 11 x 0.87 = 11.484, total height 10 x 0.74 = 7.4.
  const ScreenLayoutInfo layout = ScreenLayoutInfo::FromTiles(1.2f, 1.0f, 10, 11);
  engine::Engine engine;

  void AddMainCamera(float y, int pixelHeight = 1920) {
    engine::GameObject* object = engine.GetWorld().CreateObject("Main Camera");
    object->SetTag(engine::kMainCameraTag);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(5.0f);
    camera->SetPixelSize(1080, pixelHeight);
    object->GetTransform().SetPosition({0.0f, y, -10.0f});
  }
  engine::Vec2 At(int row, int column) {
    return LevelUtils::GenerateLevelTileInfo(layout, BoardView{&engine}, row, column).Position;
  }
};

TEST_F(LevelUtilsPositions, CellCentresHangFromTheScreenMiddlePlusTheScroll) {
  EXPECT_FLOAT_EQ(layout.TotalWidth, 11.484f);
  EXPECT_FLOAT_EQ(layout.TotalHeight, 7.4f);
  AddMainCamera(2.0f);
  engine.Prefs().SetFloat("scrolled_height", 0.5f);
  struct Case {
    int row;
    int column;
    float x;
    float y;
  };
  // x = 0.522 + odd + 1.044 x column - 5.742; y = -0.74 x row + 7.4 + 2 + 0.5.
  const Case cases[] = {
      {0, 0, -5.22f, 9.9f},    {1, 0, -4.62f, 9.16f}, {2, 3, -2.088f, 8.42f},
      {-1, 0, -4.62f, 10.64f}, {8, 10, 5.22f, 3.98f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    const LevelTileInfo tile = LevelUtils::GenerateLevelTileInfo(layout, BoardView{&engine}, c.row, c.column);
    EXPECT_EQ(tile.Row, c.row);
    EXPECT_EQ(tile.Column, c.column);
    EXPECT_EQ(tile.Bubble, nullptr);
    EXPECT_NEAR(tile.Position.x, c.x, 1e-5);
    EXPECT_NEAR(tile.Position.y, c.y, 1e-5);
  }
  // An odd row sits exactly half a tile right of the even row above, with no extra offset.
  EXPECT_NEAR(At(3, 4).x - At(2, 4).x, 0.6f, 1e-6);
}

TEST_F(LevelUtilsPositions, TheMiddleFollowsTheCameraAndTheScrollFollowsThePreference) {
  AddMainCamera(-3.0f, 1000);
  EXPECT_NEAR(At(0, 0).y, 7.4f - 3.0f, 1e-5);
  engine.Prefs().SetFloat("scrolled_height", -1.25f);
  EXPECT_NEAR(At(0, 0).y, 7.4f - 3.0f - 1.25f, 1e-5);
  // The same position whichever query produces it.
  GridPicture grid(10, 11);
  const auto empties = LevelUtils::GetEmptyNeighbours(grid.level, 4, 4, layout, BoardView{&engine});
  ASSERT_FALSE(empties.empty());
  EXPECT_EQ(empties[0].Position, At(4, 4));
}

TEST_F(LevelUtilsPositions, WithoutACameraTheMiddleIsZeroAndSaidOnce) {
  engine::LogCapture log;
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(At(0, 0).y, 7.4f, 1e-5);
  // Said at most once in the whole run (an earlier test may already have said it).
  const std::string& text = log.Text();
  size_t count = 0;
  for (size_t at = text.find("no main camera"); at != std::string::npos; at = text.find("no main camera", at + 1)) {
    ++count;
  }
  EXPECT_LE(count, 1u) << text;
  // A view with no engine places the board on its own, silently.
  EXPECT_NEAR(LevelUtils::GenerateLevelTileInfo(layout, BoardView{}, 1, 0).Position.y, 7.4f - 0.74f, 1e-5);
}

TEST(LevelUtilsRowInfo, SplitsARowIntoBubblesAndPositionedEmptyCells) {
  GridPicture grid(3, 5, {". . . . .", " R . B ."});
  const ScreenLayoutInfo layout = ScreenLayoutInfo::FromTiles(1.0f, 1.0f, 3, 5);
  const LevelUtils utils(grid.level, layout);

  const LevelBlockInfo row1 = utils.GetRowInfo(1);
  EXPECT_EQ(CellsOf(row1.bubbles), (Cells{{1, 0}, {1, 2}}));
  EXPECT_EQ(row1.bubbles[0].Bubble, grid.At(1, 0));
  EXPECT_EQ(row1.bubbles[1].Position, (engine::Vec2{0.0f, 0.0f}));
  // The odd row is 4 wide: column 4 is in neither list.
  EXPECT_EQ(CellsOf(row1.emptyTiles), (Cells{{1, 1}, {1, 3}}));
  EXPECT_EQ(row1.emptyTiles[1].Position, LevelUtils::GenerateLevelTileInfo(layout, BoardView{}, 1, 3).Position);

  // Rows off the board are all empty cells.
  const LevelBlockInfo below = utils.GetRowInfo(4);
  EXPECT_TRUE(below.bubbles.empty());
  EXPECT_EQ(CellsOf(below.emptyTiles), (Cells{{4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}}));
}

}  // namespace
}  // namespace Popvale

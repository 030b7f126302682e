/*
 * Checks the shape of a Level's storage and what its queries report about it. Even rows hold one
 * cell more than odd ones, and a new board stores a full-width row past the playable ones, which
 * GetTile and GetGround ignore but ToString prints. Most tests build a board with GridPicture, put
 * bubbles straight into cells, then compare the stored rows with what the queries return.
 */
#include "board/level.h"

#include <gtest/gtest.h>

#include "grid_picture.h"
#include "platform/core/log.h"

namespace Popvale {
namespace {

using testing::GridPicture;

std::vector<size_t> RowLengths(const Level& level) {
  std::vector<size_t> lengths;
  for (const auto& row : level.Tiles) lengths.push_back(row.size());
  return lengths;
}

TEST(LevelShape, RowsAlternateWidthsAndKeepASpareFullRowOutOfReach) {
  GridPicture grid(3, 8);
  Level& level = grid.level;
  // The last entry is the spare row: index 3 is odd, yet it stores 8 cells rather than 7.
  EXPECT_EQ(RowLengths(level), (std::vector<size_t>{8, 7, 8, 8}));
  EXPECT_EQ(level.Rows, 3);
  EXPECT_EQ(level.evenWidth, 8);
  EXPECT_EQ(level.oddWidth, 7);

  grid.Put(1, 6, 'R');
  grid.Put(3, 0, 'B');  // the spare row
  EXPECT_NE(level.GetTile(1, 6), nullptr);
  EXPECT_EQ(level.GetTile(1, 7), nullptr);
  EXPECT_EQ(level.GetTile(3, 0), nullptr);
  EXPECT_EQ(level.GetTile(-1, 0), nullptr);
  EXPECT_EQ(level.GetTile(0, -1), nullptr);

  // Only the column is tested, by the parity of the row; row -1 is odd.
  EXPECT_TRUE(level.IsValidTile(1, 6));
  EXPECT_FALSE(level.IsValidTile(1, 7));
  EXPECT_TRUE(level.IsValidTile(-1, 6));
  EXPECT_FALSE(level.IsValidTile(-1, 7));
  EXPECT_TRUE(level.IsValidTile(50, 7));
  EXPECT_FALSE(level.IsValidTile(0, -1));
}

TEST(LevelShape, AddBottomRowAppendsFullRowsAndBringsTheSpareRowIntoReach) {
  GridPicture grid(3, 8);
  Level& level = grid.level;
  grid.Put(3, 0, 'B');
  level.AddBottomRow();
  // One row is appended but Rows grows by two, from 3 to 5, because the former spare row now
  // counts as well. Rows then equals the number of stored rows, so no spare is left.
  EXPECT_EQ(level.Rows, 5);
  EXPECT_EQ(RowLengths(level), (std::vector<size_t>{8, 7, 8, 8, 8}));
  EXPECT_EQ(level.GetTile(3, 0), grid.At(3, 0));

  // An odd appended row stores Columns cells, but its last one stays out of reach.
  grid.Put(3, 7, 'R');
  EXPECT_EQ(level.GetTile(3, 7), nullptr);
  grid.Put(4, 7, 'R');
  EXPECT_EQ(level.GetTile(4, 7), grid.At(4, 7));
}

TEST(LevelShape, OutOfRangeSizesAreClampedWithALogLine) {
  struct Case {
    int rows;
    int columns;
    int32_t wantRows;
    int32_t wantColumns;
    int32_t wantOddWidth;
    bool logs;
  };
  // Zero is an accepted size and logs nothing, while negative sizes are raised to 0 with a log
  // line. The odd width is one less than the columns but stops at 0, so 1 column and 0 columns
  // both give 0.
  const Case cases[] = {
      {0, 8, 0, 8, 7, false},
      {-3, 8, 0, 8, 7, true},
      {2, 1, 2, 1, 0, false},
      {2, 0, 2, 0, 0, false},
      {2, -5, 2, 0, 0, true},
      {5000, 11, Level::kMaxRows, 11, 10, true},
      {2, 1 << 30, 2, Level::kMaxColumns, Level::kMaxColumns - 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.columns));
    // The capture must exist before the Level, since clamping is logged during construction.
    engine::LogCapture log;
    Level level(c.rows, c.columns);
    EXPECT_EQ(level.Rows, c.wantRows);
    EXPECT_EQ(level.Columns, c.wantColumns);
    EXPECT_EQ(level.evenWidth, c.wantColumns);
    EXPECT_EQ(level.oddWidth, c.wantOddWidth);
    // A fatal check, because back() below needs at least one stored row; even a board of 0 rows
    // keeps its spare.
    ASSERT_EQ(level.Tiles.size(), size_t(c.wantRows) + 1);
    // Stops before the spare row, whose width does not follow parity.
    for (size_t row = 0; row + 1 < level.Tiles.size(); ++row) {
      EXPECT_EQ(level.Tiles[row].size(), size_t(row % 2 == 0 ? c.wantColumns : c.wantOddWidth));
    }
    EXPECT_EQ(level.Tiles.back().size(), size_t(c.wantColumns));
    EXPECT_EQ(log.LineCount() > 0, c.logs) << log.Text();
    // Queries on a clamped board stay harmless.
    EXPECT_EQ(level.GetTile(0, 0), nullptr);
    EXPECT_EQ(level.GetGround(), -1);
  }
}

TEST(LevelGround, IsTheLowestOccupiedPlayableRow) {
  GridPicture grid(4, 5);
  EXPECT_EQ(grid.level.GetGround(), -1);

  grid.Put(4, 0, 'R');  // the spare row does not count
  EXPECT_EQ(grid.level.GetGround(), -1);
  grid.Put(0, 2, 'R');
  grid.Put(2, 4, 'B');
  // Lowest on screen means the largest index, so row 2 wins over row 0.
  EXPECT_EQ(grid.level.GetGround(), 2);

  // A destroyed bubble reads as an empty cell.
  grid.DestroyAndStep(2, 4);
  EXPECT_EQ(grid.level.GetGround(), 0);
  EXPECT_EQ(grid.level.GetTile(2, 4), nullptr);
}

TEST(LevelText, OneLinePerStoredRowIncludingTheSpareRow) {
  GridPicture grid(3, 4,
                   {
                       "R . . B",
                       " . # .",
                       ". . . G",
                   });
  grid.Put(3, 1, 'Y');
  // X marks an occupied cell of whatever kind, blocker included, and O an empty one; the fourth
  // line is the spare row holding the yellow.
  EXPECT_EQ(grid.level.ToString(), "XOOX\nOXO\nOOOX\nOXOO\n");
  grid.DestroyAndStep(0, 0);
  EXPECT_EQ(grid.level.ToString(), "OOOX\nOXO\nOOOX\nOXOO\n");
}

}  // namespace
}  // namespace Popvale

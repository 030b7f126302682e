#pragma once
// The live board: rows of cells in hex-offset layout. Row 0 is the top; even rows hold Columns cells, odd rows one
// less and sit half a tile to the right. Right after construction Tiles holds one spare bottom row of Columns
// empty cells, out of GetTile's reach, so a bubble can be placed one row below the board.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/object.h"

namespace Popvale {

class Bubble;

class Level {
 public:
  // Sizes past these are clamped by the constructor; they sit well above any real level, and keep a damaged
  // level text from asking for a huge board.
  static constexpr int32_t kMaxRows = 1000;
  static constexpr int32_t kMaxColumns = 30;

  // Rows and columns are clamped to [0, kMaxRows] and [0, kMaxColumns] (one log line when clamped), so no row is
  // ever of negative or huge size; with 0 rows only the spare row is made.
  Level(int rows, int columns);

  // A cell holds a weak reference: a bubble that no longer exists reads as an empty cell.
  std::vector<std::vector<engine::Ref<Bubble>>> Tiles;
  int32_t Rows = 0;
  int32_t Columns = 0;
  int32_t evenWidth = 0;
  int32_t oddWidth = 0;

  // The bubble in the cell, or nullptr outside the board (row < 0, row >= Rows, column outside the row's parity
  // width) and for empty cells.
  Bubble* GetTile(int row, int column) const {
    if (row < 0 || column < 0 || row >= Rows || column >= WidthOfRow(row)) return nullptr;
    // Rows and Tiles are public: stay inside the stored lists even if someone changed them by hand.
    if (size_t(row) >= Tiles.size() || size_t(column) >= Tiles[size_t(row)].size()) return nullptr;
    return Tiles[size_t(row)][size_t(column)].Get();
  }
  // Column inside the width of the row's parity; the row index itself is not looked at.
  bool IsValidTile(int row, int column) const;
  // Appends a row of Columns empty cells and sets Rows to the number of stored rows.
  void AddBottomRow();
  // The lowest row holding a bubble, or -1 for an empty board.
  int GetGround() const;
  // One line per stored row, "X" occupied and "O" empty, each ended by "\n".
  std::string ToString() const;

  int WidthOfRow(int row) const { return (row & 1) == 0 ? evenWidth : oddWidth; }
};

}  // namespace Popvale

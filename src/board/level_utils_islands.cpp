// Floating islands: groups of connected bubbles with no bubble in the top row.

#include <algorithm>

#include "board/bubble_set.h"
#include "board/bubbles/bubble.h"
#include "board/hex_neighbours.h"
#include "board/level_utils.h"

namespace Popvale {

namespace {

// The bubbles GetTile can reach, read once into a flat array. The search visits every cell of the board about
// seven times (once as an entry, six times as a neighbour), and each read of a cell checks that its bubble still
// exists; the board cannot change during the search, so one check per cell gives the same answers for less.
class ReachableCells {
 public:
  explicit ReachableCells(const Level& level) {
    const int32_t rows = std::clamp<int32_t>(level.Rows, 0, int32_t(level.Tiles.size()));
    rowStart_.reserve(size_t(rows) + 1);
    cells_.reserve(size_t(rows) * size_t(std::max(level.Columns, 0)));
    for (int32_t row = 0; row < rows; ++row) {
      rowStart_.push_back(cells_.size());
      const auto& stored = level.Tiles[size_t(row)];
      const size_t width = std::min(size_t(std::max(level.WidthOfRow(row), 0)), stored.size());
      for (size_t column = 0; column < width; ++column) {
        Bubble* bubble = stored[column].Get();
        if (bubble != nullptr && (bubble->Row != row || bubble->Column != int(column))) placesMatch_ = false;
        cells_.push_back(bubble);
      }
    }
    rowStart_.push_back(cells_.size());
  }

  // Every bubble read sits at the cell its Row and Column name, so a cell index names one bubble.
  bool PlacesMatch() const { return placesMatch_; }
  size_t Count() const { return cells_.size(); }
  // The flat index of an in-grid cell.
  size_t IndexOf(int row, int column) const { return rowStart_[size_t(row)] + size_t(column); }

  // Same as level.GetTile(row, column): cells outside the grid (above row 0, the spare row, past a row's width)
  // read as empty.
  Bubble* At(int row, int column) const {
    if (row < 0 || column < 0 || size_t(row) + 1 >= rowStart_.size()) return nullptr;
    const size_t start = rowStart_[size_t(row)];
    if (size_t(column) >= rowStart_[size_t(row) + 1] - start) return nullptr;
    return cells_[start + size_t(column)];
  }

 private:
  std::vector<Bubble*> cells_;
  std::vector<size_t> rowStart_;
  bool placesMatch_ = true;
};

// The visited marks of a board whose bubbles all sit at their own cells: one flag per cell, found from the
// bubble's Row and Column, in place of a hash of its address.
class CellMarks {
 public:
  explicit CellMarks(const ReachableCells& cells) : cells_(cells), marks_(cells.Count(), 0) {}
  bool Contains(const Bubble* bubble) const { return marks_[cells_.IndexOf(bubble->Row, bubble->Column)] != 0; }
  bool Insert(const Bubble* bubble) {
    uint8_t& mark = marks_[cells_.IndexOf(bubble->Row, bubble->Column)];
    if (mark != 0) return false;
    mark = 1;
    return true;
  }

 private:
  const ReachableCells& cells_;
  std::vector<uint8_t> marks_;
};

// The island of `start`: a depth-first walk with a stack; a bubble is marked processed when pushed and listed
// when popped, its neighbours pushed in neighbour order. Sets `anchored` when any bubble of it has Row 0.
template <class Marks>
std::vector<Bubble*> FindIsland(const ReachableCells& cells, Bubble* start, Marks& processed,
                                std::vector<Bubble*>& stack, bool& anchored) {
  std::vector<Bubble*> island;
  anchored = false;
  stack.clear();
  stack.push_back(start);
  processed.Insert(start);
  while (!stack.empty()) {
    Bubble* bubble = stack.back();
    stack.pop_back();
    island.push_back(bubble);
    if (bubble->Row == 0) anchored = true;
    for (const CellOffset& offset : NeighbourOffsets(bubble->Row)) {
      Bubble* neighbour = cells.At(bubble->Row + offset.dRow, bubble->Column + offset.dColumn);
      if (neighbour != nullptr && processed.Insert(neighbour)) stack.push_back(neighbour);
    }
  }
  return island;
}

// Every stored cell, row by row. Empty cells, cells outside the grid (a bubble written there by mistake is no part
// of the board) and bubbles that no longer exist start no island.
template <class Marks>
std::vector<std::vector<Bubble*>> CollectFloatingIslands(const Level& level, const ReachableCells& cells,
                                                         Marks& processed) {
  std::vector<std::vector<Bubble*>> islands;
  std::vector<Bubble*> stack;
  for (size_t row = 0; row < level.Tiles.size(); ++row) {
    for (size_t column = 0; column < level.Tiles[row].size(); ++column) {
      Bubble* bubble = cells.At(int(row), int(column));
      if (bubble == nullptr || processed.Contains(bubble)) continue;
      bool anchored = false;
      std::vector<Bubble*> island = FindIsland(cells, bubble, processed, stack, anchored);
      if (!anchored) islands.push_back(std::move(island));
    }
  }
  return islands;
}

}  // namespace

std::vector<std::vector<Bubble*>> LevelUtils::FindFloatingIslands(const Level& level) {
  const ReachableCells cells(level);
  if (cells.PlacesMatch()) {
    CellMarks processed(cells);
    return CollectFloatingIslands(level, cells, processed);
  }
  // A bubble away from its own cell (or in two cells) is told apart by its address.
  size_t stored = 0;
  for (const auto& row : level.Tiles) stored += row.size();
  BubbleSet processed(stored);
  return CollectFloatingIslands(level, cells, processed);
}

}  // namespace Popvale

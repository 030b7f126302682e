// Floating islands: groups of connected bubbles with no bubble in the top row.

#include <algorithm>
#include <array>
#include <cstddef>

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
      for (size_t column = 0; column < width; ++column) cells_.push_back(stored[column].Get());
    }
    rowStart_.push_back(cells_.size());
  }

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
};

// The board of a level whose bubbles all sit at their own cells, copied into a grid with an empty border, so
// every neighbour of a board cell is a fixed step away in the array and needs no range check. A cell is emptied
// when its bubble joins an island walk: emptied means processed.
class BorderedGrid {
 public:
  explicit BorderedGrid(const Level& level) {
    // The cells GetTile reads, as ReachableCells reads them.
    rows_ = std::clamp<int32_t>(level.Rows, 0, int32_t(level.Tiles.size()));
    int width = 0;
    for (int row = 0; row < rows_; ++row) width = std::max(width, RowWidth(level, row));
    stride_ = width + 2;
    cells_.assign(size_t(stride_) * size_t(rows_ + 2), nullptr);
    for (int row = 0; row < rows_; ++row) {
      const auto& stored = level.Tiles[size_t(row)];
      for (int column = 0; column < RowWidth(level, row); ++column) {
        Bubble* bubble = stored[size_t(column)].Get();
        if (bubble != nullptr && (bubble->Row != row || bubble->Column != column)) placesMatch_ = false;
        cells_[Index(row, column)] = bubble;
      }
    }
    even_ = {-stride_ - 1, -stride_, -1, 1, stride_ - 1, stride_};
    odd_ = {-stride_, -stride_ + 1, -1, 1, stride_, stride_ + 1};
  }

  // Every bubble read sits at the cell its Row and Column name, so a cell names one bubble and the walk below
  // applies.
  bool PlacesMatch() const { return placesMatch_; }

  // Row by row, column by column, each island walked as FindIsland walks it.
  std::vector<std::vector<Bubble*>> FloatingIslands() {
    std::vector<std::vector<Bubble*>> islands;
    std::vector<Bubble*> stack;
    std::vector<Bubble*> island;  // the walk's list, kept only for a floating island
    // Room for the whole board up front: a walk never grows either list.
    stack.reserve(cells_.size());
    island.reserve(cells_.size());
    for (int row = 0; row < rows_; ++row) {
      for (int column = 0; column + 2 < stride_; ++column) {
        Bubble*& start = cells_[Index(row, column)];
        if (start == nullptr) continue;
        island.clear();
        bool anchored = false;
        stack.assign(1, start);
        start = nullptr;
        while (!stack.empty()) {
          Bubble* bubble = stack.back();
          stack.pop_back();
          island.push_back(bubble);
          if (bubble->Row == 0) anchored = true;
          const size_t at = Index(bubble->Row, bubble->Column);
          for (const int step : (bubble->Row & 1) == 0 ? even_ : odd_) {
            Bubble*& neighbour = cells_[size_t(std::ptrdiff_t(at) + step)];
            if (neighbour == nullptr) continue;
            stack.push_back(neighbour);
            neighbour = nullptr;
          }
        }
        if (!anchored) islands.push_back(island);
      }
    }
    return islands;
  }

 private:
  static int RowWidth(const Level& level, int row) {
    return int(std::min(size_t(std::max(level.WidthOfRow(row), 0)), level.Tiles[size_t(row)].size()));
  }
  size_t Index(int row, int column) const { return size_t(row + 1) * size_t(stride_) + size_t(column + 1); }

  std::vector<Bubble*> cells_;
  int stride_ = 0;
  int rows_ = 0;
  std::array<int, 6> even_{};
  std::array<int, 6> odd_{};
  bool placesMatch_ = true;
};

// The island of `start`: a depth-first walk with a stack; a bubble is marked processed when pushed and listed
// when popped, its neighbours pushed in neighbour order. Sets `anchored` when any bubble of it has Row 0.
std::vector<Bubble*> FindIsland(const ReachableCells& cells, Bubble* start, BubbleSet& processed,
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
std::vector<std::vector<Bubble*>> CollectFloatingIslands(const Level& level, const ReachableCells& cells,
                                                         BubbleSet& processed) {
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
  if (BorderedGrid grid(level); grid.PlacesMatch()) return grid.FloatingIslands();
  const ReachableCells cells(level);
  // A bubble away from its own cell (or in two cells) is told apart by its address.
  size_t stored = 0;
  for (const auto& row : level.Tiles) stored += row.size();
  BubbleSet processed(stored);
  return CollectFloatingIslands(level, cells, processed);
}

}  // namespace Popvale

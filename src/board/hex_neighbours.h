#pragma once
// The six neighbours of a cell in the hex-offset layout, in the fixed order every board query visits them:
//   even row r: (r-1, c-1), (r-1, c), (r, c-1), (r, c+1), (r+1, c-1), (r+1, c)
//   odd row r:  (r-1, c),   (r-1, c+1), (r, c-1), (r, c+1), (r+1, c), (r+1, c+1)
// Parity is `row & 1`, so row -1 counts as odd.

#include <array>

#include "board/level.h"

namespace Popvale {

struct CellOffset {
  int dRow = 0;
  int dColumn = 0;
};

inline constexpr std::array<CellOffset, 6> kEvenRowNeighbours = {{{-1, -1}, {-1, 0}, {0, -1}, {0, 1}, {1, -1}, {1, 0}}};
inline constexpr std::array<CellOffset, 6> kOddRowNeighbours = {{{-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, 0}, {1, 1}}};

inline const std::array<CellOffset, 6>& NeighbourOffsets(int row) {
  return (row & 1) == 0 ? kEvenRowNeighbours : kOddRowNeighbours;
}

// The occupied neighbours of (row, column) in neighbour order, without allocating. Returns how many were written.
inline int CollectNeighbours(const Level& level, int row, int column, std::array<Bubble*, 6>& out) {
  int count = 0;
  for (const CellOffset& offset : NeighbourOffsets(row)) {
    if (Bubble* bubble = level.GetTile(row + offset.dRow, column + offset.dColumn)) out[size_t(count++)] = bubble;
  }
  return count;
}

}  // namespace Popvale

// Neighbours, neighbours in a radius, and rings.

#include <array>

#include "board/bubble_set.h"
#include "board/bubbles/bubble.h"
#include "board/hex_neighbours.h"
#include "board/level_utils.h"

namespace Popvale {

namespace {

// Appends the cell's bubble when occupied and not listed yet.
void AddNeighbour(const Level& level, std::vector<Bubble*>& list, BubbleSet& listed, int row, int column) {
  Bubble* bubble = level.GetTile(row, column);
  if (bubble != nullptr && listed.Insert(bubble)) list.push_back(bubble);
}

// The cell, then its six neighbours, into `list` (without repeats against everything `listed` holds).
void AddCellAndNeighbours(const Level& level, std::vector<Bubble*>& list, BubbleSet& listed, int row, int column) {
  AddNeighbour(level, list, listed, row, column);
  for (const CellOffset& offset : NeighbourOffsets(row)) {
    AddNeighbour(level, list, listed, row + offset.dRow, column + offset.dColumn);
  }
}

void AddIfOccupied(const Level& level, std::vector<Bubble*>& list, int row, int column) {
  if (Bubble* bubble = level.GetTile(row, column)) list.push_back(bubble);
}

}  // namespace

std::vector<Bubble*> LevelUtils::GetNeighbours(const Level& level, int row, int column) {
  std::array<Bubble*, 6> found{};
  const int count = CollectNeighbours(level, row, column, found);
  return {found.begin(), found.begin() + count};
}

std::vector<Bubble*> LevelUtils::GetNeighbours(const Level& level, const Bubble& bubble) {
  return GetNeighbours(level, bubble.Row, bubble.Column);
}

std::vector<Bubble*> LevelUtils::GetNeighboursInRadius(const Level& level, int row, int column) {
  std::vector<Bubble*> result;
  BubbleSet listed;
  AddCellAndNeighbours(level, result, listed, row, column);
  return result;
}

std::vector<Bubble*> LevelUtils::GetNeighboursInRadius(const Level& level, const Bubble& bubble) {
  return GetNeighboursInRadius(level, bubble.Row, bubble.Column);
}

std::vector<Bubble*> LevelUtils::GetNeighboursInRadius(const Level& level, int row, int column, int radius) {
  std::vector<Bubble*> result;
  BubbleSet listed(32);
  AddCellAndNeighbours(level, result, listed, row, column);
  // Each step grows from every listed bubble in list order. A bubble that was already grown from in an earlier
  // step adds nothing new (all of its radius-1 list was appended then), so growing from the bubbles added by the
  // previous step alone gives the same list in the same order.
  size_t frontier = 0;
  for (int step = 1; step < radius; ++step) {
    const size_t end = result.size();
    if (frontier == end) break;
    for (size_t i = frontier; i < end; ++i) {
      const Bubble& from = *result[i];
      AddCellAndNeighbours(level, result, listed, from.Row, from.Column);
    }
    frontier = end;
  }
  return result;
}

std::vector<Bubble*> LevelUtils::GetNeighboursInRadius(const Level& level, const Bubble& bubble, int radius) {
  return GetNeighboursInRadius(level, bubble.Row, bubble.Column, radius);
}

std::vector<Bubble*> LevelUtils::GetRing(const Level& level, Bubble& bubble, int radius) {
  if (radius == 0) return {&bubble};
  std::vector<Bubble*> ring;
  const int row = bubble.Row;
  const int column = bubble.Column;
  const bool evenRow = (row & 1) == 0;
  int shift = evenRow ? 0 : 1;
  for (int i = 1; i <= radius; ++i) {
    const int left = column - radius + shift;
    const int right = column + radius - i + shift;
    AddIfOccupied(level, ring, row - i, left);
    AddIfOccupied(level, ring, row - i, right);
    AddIfOccupied(level, ring, row + i, left);
    AddIfOccupied(level, ring, row + i, right);
    if (i == radius) {
      for (int k = left + 1; k < right; ++k) {
        AddIfOccupied(level, ring, row + radius, k);
        AddIfOccupied(level, ring, row - radius, k);
      }
    }
    // The shift grows each time the distance i takes the parity of the centre row.
    const int next = i + 1;
    if (((next & 1) == 0) == evenRow) ++shift;
  }
  AddIfOccupied(level, ring, row, column - radius);
  AddIfOccupied(level, ring, row, column + radius);
  return ring;
}

}  // namespace Popvale

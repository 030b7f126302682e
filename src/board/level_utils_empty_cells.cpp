// Empty landing cells around a cell, and growing through empty cells.

#include <algorithm>

#include "board/hex_neighbours.h"
#include "board/level_utils.h"

namespace Popvale {

namespace {

bool EmptyContains(const std::vector<LevelTileInfo>& list, int row, int column) {
  return std::any_of(list.begin(), list.end(),
                     [&](const LevelTileInfo& tile) { return tile.Row == row && tile.Column == column; });
}

// A candidate counts when no bubble is there and its column fits its row's parity; the row index is not tested.
void AddEmptyNeighbour(const Level& level, const ScreenLayoutInfo& layoutInfo, const BoardOffsets& offsets,
                       std::vector<LevelTileInfo>& list, int row, int column) {
  if (level.GetTile(row, column) != nullptr) return;
  if (column < 0 || column >= level.WidthOfRow(row)) return;
  if (EmptyContains(list, row, column)) return;
  list.push_back({row, column, CalculatePosition(layoutInfo, offsets, row, column), nullptr});
}

void AddEmptyCellAndNeighbours(const Level& level, const ScreenLayoutInfo& layoutInfo, const BoardOffsets& offsets,
                               std::vector<LevelTileInfo>& list, int row, int column) {
  AddEmptyNeighbour(level, layoutInfo, offsets, list, row, column);
  for (const CellOffset& offset : NeighbourOffsets(row)) {
    AddEmptyNeighbour(level, layoutInfo, offsets, list, row + offset.dRow, column + offset.dColumn);
  }
}

}  // namespace

std::vector<LevelTileInfo>& LevelUtils::GetEmptyNeighbours(const Level& level, int row, int column,
                                                           const ScreenLayoutInfo& layoutInfo, const BoardView& view,
                                                           std::vector<LevelTileInfo>& neighbours) {
  return GetEmptyNeighbours(level, row, column, layoutInfo, view.Resolve(), neighbours);
}

std::vector<LevelTileInfo>& LevelUtils::GetEmptyNeighbours(const Level& level, int row, int column,
                                                           const ScreenLayoutInfo& layoutInfo,
                                                           const BoardOffsets& offsets,
                                                           std::vector<LevelTileInfo>& neighbours) {
  AddEmptyCellAndNeighbours(level, layoutInfo, offsets, neighbours, row, column);
  return neighbours;
}

std::vector<LevelTileInfo> LevelUtils::GetEmptyNeighbours(const Level& level, int row, int column,
                                                          const ScreenLayoutInfo& layoutInfo, const BoardView& view) {
  std::vector<LevelTileInfo> neighbours;
  AddEmptyCellAndNeighbours(level, layoutInfo, view.Resolve(), neighbours, row, column);
  return neighbours;
}

std::vector<LevelTileInfo> LevelUtils::GetEmptyNeighboursInRadius(const Level& level,
                                                                  const ScreenLayoutInfo& layoutInfo,
                                                                  const BoardView& view, int row, int column,
                                                                  int radius) {
  const BoardOffsets offsets = view.Resolve();
  std::vector<LevelTileInfo> list;
  AddEmptyCellAndNeighbours(level, layoutInfo, offsets, list, row, column);
  // Each step grows from every cell listed before it, in list order. A cell grown from in an earlier step adds
  // nothing new (its candidates were all appended then), so growing from the cells the previous step added gives
  // the same list in the same order. The centre itself was grown from by the first call.
  size_t frontier = 0;
  for (int pass = 2; pass <= radius; ++pass) {
    const size_t end = list.size();
    if (frontier == end) break;
    for (size_t i = frontier; i < end; ++i) {
      const int fromRow = list[i].Row;
      const int fromColumn = list[i].Column;
      AddEmptyCellAndNeighbours(level, layoutInfo, offsets, list, fromRow, fromColumn);
    }
    frontier = end;
  }
  return list;
}

}  // namespace Popvale

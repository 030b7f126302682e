/*
 * Splits one board row into bubbles and empty cells with world positions, using the board pointer,
 * layout and view stored by the constructor; the static helpers take everything as arguments and
 * need no instance.
 */
#include "board/level_utils.h"

namespace Popvale {

LevelUtils::LevelUtils(const Level& boardLevel, const ScreenLayoutInfo& boardLayout, BoardView boardView)
    : level(&boardLevel), layoutInfo(boardLayout), view(boardView) {}

LevelBlockInfo LevelUtils::GetRowInfo(int row) const {
  LevelBlockInfo info;
  const BoardOffsets offsets = view.Resolve();
  const int width = level->WidthOfRow(row);
  for (int column = 0; column < level->Columns; ++column) {
    if (Bubble* bubble = level->GetTile(row, column)) {
      info.bubbles.push_back({row, column, {0.0f, 0.0f}, bubble});
    } else if (column < width) {
      info.emptyTiles.push_back({row, column, CalculatePosition(layoutInfo, offsets, row, column), nullptr});
    }
  }
  return info;
}

Bubble* LevelUtils::GetBubble(const Level& level, int row, int column) { return level.GetTile(row, column); }

LevelTileInfo LevelUtils::GenerateLevelTileInfo(const ScreenLayoutInfo& layoutInfo, const BoardView& view, int row,
                                                int column) {
  return {row, column, CalculatePosition(layoutInfo, view.Resolve(), row, column), nullptr};
}

}  // namespace Popvale

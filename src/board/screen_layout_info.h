#pragma once
// The measured size of the board on screen, in world units. Tile sizes are those of one colour-bubble sprite;
// cells sit TileWidth x 0.87 apart across a row and rows TileHeight x 0.74 apart, so the totals use the same
// pitches.

#include "board/config/gameplay_constants.h"

namespace Popvale {

// Horizontal pitch of cells and vertical pitch of rows, as fractions of the tile size.
inline constexpr float kTileWidthPitch = GameplayConstants::TileWidthMultiplier;
inline constexpr float kTileHeightPitch = GameplayConstants::TileHeightMultiplier;

struct ScreenLayoutInfo {
  float TileWidth = 0.0f;
  float TileHeight = 0.0f;
  float TotalWidth = 0.0f;   // TileWidth x Columns x 0.87
  float TotalHeight = 0.0f;  // TileHeight x Rows x 0.74

  static ScreenLayoutInfo FromTiles(float tileWidth, float tileHeight, int rows, int columns) {
    ScreenLayoutInfo info;
    info.TileWidth = tileWidth;
    info.TileHeight = tileHeight;
    info.TotalWidth = tileWidth * float(columns) * kTileWidthPitch;
    info.TotalHeight = tileHeight * float(rows) * kTileHeightPitch;
    return info;
  }
};

}  // namespace Popvale

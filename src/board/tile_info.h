#pragma once
// Tile records: what a level definition says about one cell. Immutable once parsed; the board never writes back.
// Code that dispatches on the kind tests, in this order: colour, random, blocker, booster, collectable.

#include <memory>
#include <vector>

#include "board/bubble_types.h"
#include "platform/core/math.h"

namespace Popvale {

class Bubble;

struct TileInfo {
  virtual ~TileInfo() = default;
};

struct BubbleTileInfo final : TileInfo {
  BubbleTileInfo(ColorBubbleType type, Popvale::CoverType cover) : Type(type), CoverType(cover) {}
  ColorBubbleType Type;
  Popvale::CoverType CoverType;
};

struct RandomBubbleTileInfo final : TileInfo {
  RandomBubbleTileInfo(RandomBubbleType type, Popvale::CoverType cover) : Type(type), CoverType(cover) {}
  RandomBubbleType Type;
  Popvale::CoverType CoverType;
};

struct BlockerTileInfo final : TileInfo {
  explicit BlockerTileInfo(BlockerBubbleType type) : BubbleType(type) {}
  BlockerBubbleType BubbleType;
};

struct BoosterTileInfo final : TileInfo {
  explicit BoosterTileInfo(BoosterBubbleType type) : BubbleType(type) {}
  BoosterBubbleType BubbleType;
};

struct CollectableTileInfo final : TileInfo {
  explicit CollectableTileInfo(CollectableBubbleType type) : Type(type) {}
  CollectableBubbleType Type;
};

// Shared so level definitions copy cheaply; null is an empty cell.
using TileInfoPtr = std::shared_ptr<const TileInfo>;

// One row of a level definition: index = column.
struct LevelRow {
  std::vector<TileInfoPtr> Tiles;
};

// A cell of the live board with its world position (or (0, 0) where the producer says so) and its bubble.
struct LevelTileInfo {
  int32_t Row = 0;
  int32_t Column = 0;
  engine::Vec2 Position = {0.0f, 0.0f};
  Popvale::Bubble* Bubble = nullptr;
};

// One board row split into occupied and empty cells.
struct LevelBlockInfo {
  std::vector<LevelTileInfo> bubbles;
  std::vector<LevelTileInfo> emptyTiles;
};

}  // namespace Popvale

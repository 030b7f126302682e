// Writing a level definition back into the texts of a level text, for tools that produce levels.

#include <string>
#include <typeinfo>

#include "board/level_parser.h"
#include "platform/core/log.h"

namespace Popvale {

// A null tile is an empty cell and gives 0. Otherwise the class picks the range: colour Type 3
// under cover 1 gives 3 + 100 + 1 = 104, random Type 0 under cover 2 gives 0 + 200 + 61 = 261.
int32_t TileCode(const TileInfo* tile) {
  if (tile == nullptr) return 0;
  if (const auto* colour = dynamic_cast<const BubbleTileInfo*>(tile)) {
    return int32_t(colour->Type) + int32_t(colour->CoverType) * 100 + 1;
  }
  if (const auto* random = dynamic_cast<const RandomBubbleTileInfo*>(tile)) {
    return int32_t(random->Type) + int32_t(random->CoverType) * 100 + 61;
  }
  if (const auto* booster = dynamic_cast<const BoosterTileInfo*>(tile)) return int32_t(booster->BubbleType) + 20;
  if (const auto* collectable = dynamic_cast<const CollectableTileInfo*>(tile)) return int32_t(collectable->Type) + 30;
  if (const auto* blocker = dynamic_cast<const BlockerTileInfo*>(tile)) return int32_t(blocker->BubbleType) + 40;
  return -1;
}

namespace {

// A null goal fails both casts, so it ends like an unsupported class: one log line and an empty
// text, which a reader takes as absent.
std::string GoalText(const LevelGoal* goal) {
  if (const auto* leaves = dynamic_cast<const CollectLeavesGoal*>(goal)) return "0," + std::to_string(leaves->Amount);
  if (const auto* collectables = dynamic_cast<const CollectCollectablesGoal*>(goal)) {
    return "2," + std::to_string(int32_t(collectables->Type)) + "," + std::to_string(collectables->Amount);
  }
  engine::Log::Info("不支持当前收集目标！");
  return {};
}

}  // namespace

// Rebuilds the ext texts from the decoded lists, replacing what they held; only the background
// text survives when its source is empty.
void LevelJsonInfo::UpdateJsonExtObject(LevelJsonInfo& levelJsonInfo) {
  JsonExtObject& ext = levelJsonInfo.ExtObjectInfo;
  if (!levelJsonInfo.BackgroundSprite.empty()) ext.BackgroundSprite = levelJsonInfo.BackgroundSprite;

  std::string tiles;
  for (const LevelRow& row : levelJsonInfo.Tiles) {
    for (size_t c = 0; c < row.Tiles.size(); ++c) {
      const TileInfo* tile = row.Tiles[c].get();
      const int32_t code = TileCode(tile);
      if (code >= 0) {
        tiles += std::to_string(code);
      } else {
        // Null tiles got code 0 above, so the pointer can be dereferenced here. The separator
        // below is still written, which keeps later cells in their columns.
        engine::Log::Warning("泡泡信息创建失败:" + std::string(typeid(*tile).name()));
      }
      // Commas part cells and a semicolon ends a row: rows {1, 0} and {61} build "1,0;61;", and
      // the final semicolon is dropped after the loops.
      tiles += c + 1 < row.Tiles.size() ? "," : ";";
    }
  }
  // The check matters because pop_back on an empty string is undefined.
  if (!tiles.empty()) tiles.pop_back();
  ext.Tiles = tiles;

  std::string colours;
  for (const ColorBubbleType colour : levelJsonInfo.AvailableColors) {
    if (!colours.empty()) colours += ",";
    colours += ToString(colour);
  }
  ext.AvailableColors = colours;

  // A level has one goal; that is the one written.
  ext.Goals = levelJsonInfo.Goals.empty() ? std::string() : GoalText(levelJsonInfo.Goals.front().get());

  std::string candidates;
  for (const TileInfoPtr& entry : levelJsonInfo.CandidateList) {
    const TileInfo* tile = entry.get();
    if (tile == nullptr || dynamic_cast<const BubbleTileInfo*>(tile) != nullptr ||
        dynamic_cast<const RandomBubbleTileInfo*>(tile) != nullptr) {
      // Unlike the tile loop, this needs no check for -1: null, colour and random tiles all return
      // before TileCode reaches it.
      candidates += std::to_string(TileCode(tile));
    } else {
      engine::Log::Warning("不应该存在非颜色泡泡和候选随机泡泡！");
    }
    candidates += ",";
  }
  if (candidates.size() > 1) candidates.pop_back();
  ext.Candidate = candidates;
}

}  // namespace Popvale

/*
 * Turns a parsed level into a board of bubbles, with the factory making each one. The size is
 * checked first, then the factory prepares the level, the cells are filled row by row, and the
 * factory finishes over the filled board. Faults are collected as problem lines.
 */
#include "board/board_builder.h"

#include "board/bubble_factory.h"
#include "board/bubbles/bubble.h"
#include "board/level.h"
#include "board/level_info.h"
#include "board/level_parser.h"
#include "platform/scene/game_object.h"

namespace Popvale {

namespace {
std::string CellName(int row, int column) { return "row " + std::to_string(row) + " column " + std::to_string(column); }
}  // namespace

// The level stays null when the size or the colours are refused. A bad cell doesn't stop the
// build, so a non-null level can still come with problems.
BuiltBoard BuildBoard(BubbleFactory& factory, LevelInfo& levelInfo) {
  BuiltBoard built;
  if (levelInfo.Rows < 1 || levelInfo.Rows > kMaxLevelRows || levelInfo.Columns < kMinLevelColumns ||
      levelInfo.Columns > kMaxLevelColumns) {
    built.problems.push_back("the board size " + std::to_string(levelInfo.Rows) + " x " +
                             std::to_string(levelInfo.Columns) + " cannot be built");
    return built;
  }
  if (!factory.PreLevelInitialize(levelInfo)) {
    built.problems.push_back("the level's colours cannot be prepared");
    return built;
  }
  built.level = std::make_unique<Level>(levelInfo.Rows, levelInfo.Columns);
  Level& level = *built.level;
  for (int row = 0; row < level.Rows; ++row) {
    const int width = level.WidthOfRow(row);
    // With 5 rows but 4 in Tiles, row 4 gets null here and each of its columns is reported.
    const LevelRow* definition = row < int(levelInfo.Tiles.size()) ? &levelInfo.Tiles[size_t(row)] : nullptr;
    for (int column = 0; column < width; ++column) {
      const bool hasCode = definition && column < int(definition->Tiles.size());
      if (!hasCode) {
        built.problems.push_back(CellName(row, column) + " has no cell code");
        continue;
      }
      const TileInfoPtr& tile = definition->Tiles[size_t(column)];
      // A null tile is a cell that has a code but holds no bubble, so it is no problem.
      if (!tile) continue;
      engine::GameObject* object = factory.CreateBubble(tile);
      Bubble* bubble = object ? object->GetComponent<Bubble>() : nullptr;
      if (!bubble) {
        built.problems.push_back(CellName(row, column) + " got no bubble from the factory");
        continue;
      }
      // The bubble's own Row and Column must agree with its slot in level.Tiles.
      bubble->Row = row;
      bubble->Column = column;
      level.Tiles[size_t(row)][size_t(column)] = bubble;
    }
  }
  factory.PostLevelInitialize(level);
  // Checked last, once the factory has seen the whole board.
  if (factory.ShootingColorTypes.empty()) built.problems.push_back("the board holds no colour for the launcher");
  return built;
}

}  // namespace Popvale

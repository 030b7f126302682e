#pragma once
// Boards drawn as pictures for the grid tests. One string per row, one character per cell (spaces are ignored, so
// odd rows can be indented to show their half-tile shift):
//   '.' empty   R B G Y  red, blue, green, yellow colour bubbles   '#' a stone blocker
// Every bubble is a plain scene object with its component, its Row and Column set and a reference in Level::Tiles.

#include <string>
#include <utility>
#include <vector>

#include "board/bubbles/blocker_bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/level.h"
#include "board/tile_info.h"
#include "platform/engine/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale::testing {

using Cell = std::pair<int, int>;
using Cells = std::vector<Cell>;

inline Cells CellsOf(const std::vector<Bubble*>& bubbles) {
  Cells cells;
  for (const Bubble* bubble : bubbles) cells.emplace_back(bubble->Row, bubble->Column);
  return cells;
}

inline Cells CellsOf(const std::vector<LevelTileInfo>& tiles) {
  Cells cells;
  for (const LevelTileInfo& tile : tiles) cells.emplace_back(tile.Row, tile.Column);
  return cells;
}

class GridPicture {
 public:
  // A board of `rows` x `columns` filled from `picture` (which may cover only the top rows).
  GridPicture(int rows, int columns, const std::vector<std::string>& picture = {}) : level(rows, columns) {
    for (size_t row = 0; row < picture.size(); ++row) {
      int column = 0;
      for (char code : picture[row]) {
        if (code == ' ') continue;
        if (code != '.') Put(int(row), column, code);
        ++column;
      }
    }
  }

  // Writes a bubble of kind `code` straight into Tiles (any stored cell, the spare row included).
  Bubble* Put(int row, int column, char code) {
    engine::GameObject* object =
        engine.GetWorld().CreateObject("Bubble " + std::to_string(row) + "," + std::to_string(column));
    Bubble* bubble = nullptr;
    if (code == '#') {
      bubble = object->AddComponent<BlockerBubble>();
    } else {
      auto* colour = object->AddComponent<ColorBubble>();
      colour->Type = code == 'R'   ? ColorBubbleType::Red
                     : code == 'B' ? ColorBubbleType::Blue
                     : code == 'G' ? ColorBubbleType::Green
                                   : ColorBubbleType::Yellow;
      bubble = colour;
    }
    bubble->Row = row;
    bubble->Column = column;
    level.Tiles.at(size_t(row)).at(size_t(column)) = bubble;
    return bubble;
  }

  Bubble* At(int row, int column) const { return level.Tiles.at(size_t(row)).at(size_t(column)).Get(); }
  ColorBubble* ColourAt(int row, int column) const { return dynamic_cast<ColorBubble*>(At(row, column)); }

  // Destroys the bubble's object and runs a frame, so its reference reads empty from then on.
  void DestroyAndStep(int row, int column) {
    engine.GetWorld().Destroy(At(row, column)->GetGameObject());
    engine.Step();
  }

  engine::Engine engine;
  Level level;
};

}  // namespace Popvale::testing

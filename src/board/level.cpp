/*
 * Builds and extends the stored rows of the board and answers questions about them. Rows is the
 * playable height and can be smaller than Tiles.size(), so code here has to choose which of the
 * two it walks.
 */
#include "board/level.h"

#include <algorithm>

#include "board/bubbles/bubble.h"
#include "platform/core/log.h"

namespace Popvale {

namespace {

int32_t Clamped(const char* what, int value, int32_t maximum) {
  const int32_t clamped = std::clamp<int32_t>(value, 0, maximum);
  if (clamped != value) {
    engine::Log::Error("Level: " + std::to_string(value) + " " + what + " is outside 0.." + std::to_string(maximum) +
                       ", using " + std::to_string(clamped));
  }
  return clamped;
}

}  // namespace

Level::Level(int rows, int columns)
    : Rows(Clamped("rows", rows, kMaxRows)),
      Columns(Clamped("columns", columns, kMaxColumns)),
      evenWidth(Columns),
      oddWidth(std::max<int32_t>(Columns - 1, 0)) {
  // With 9 rows and 10 columns this stores rows of 10, 9, 10, ... cells and then the spare one, 10
  // rows in all, while Rows stays 9.
  Tiles.reserve(size_t(Rows) + 1);
  for (int32_t i = 0; i < Rows; ++i) Tiles.emplace_back(size_t(WidthOfRow(i)));
  Tiles.emplace_back(size_t(Columns));
}

bool Level::IsValidTile(int row, int column) const { return column >= 0 && column < WidthOfRow(row); }

void Level::AddBottomRow() {
  Tiles.emplace_back(size_t(Columns));
  // The first call on a 9-row board stores an 11th row and sets Rows to 11, so the former spare
  // row joins the board.
  Rows = int32_t(Tiles.size());
}

int Level::GetGround() const {
  // Leaves the spare row out, so a bubble placed there does not count.
  const int32_t lastRow = std::min<int32_t>(Rows, int32_t(Tiles.size())) - 1;
  for (int32_t row = lastRow; row >= 0; --row) {
    const auto& cells = Tiles[size_t(row)];
    if (std::any_of(cells.begin(), cells.end(), [](const engine::Ref<Bubble>& cell) { return cell.Alive(); })) {
      return row;
    }
  }
  return -1;
}

std::string Level::ToString() const {
  std::string text;
  for (const auto& cells : Tiles) {
    for (const auto& cell : cells) text += cell.Alive() ? 'X' : 'O';
    text += '\n';
  }
  return text;
}

}  // namespace Popvale

#pragma once
// Level texts for tests, written from rows of cell codes (see cell_codes.h) or drawn at random.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "support/cell_codes.h"

namespace Popvale::support {

// A level text from rows of cell codes (row i needs Columns codes when even, Columns - 1 when odd; missing codes
// are written as empty cells). `candidate` is the launcher's candidate list ("" for random colours). The stars
// come at 100, 200 and 300 points, and the one goal, 99 leaves, is more than any test board holds, so a level never
// ends by a win under a test.
inline std::string LevelText(int columns, const std::vector<std::vector<int>>& rows, int numBubbles,
                             const std::string& candidate = "") {
  std::ostringstream tiles;
  for (size_t row = 0; row < rows.size(); ++row) {
    if (row > 0) tiles << ';';
    const size_t width = size_t((row & 1) == 0 ? columns : columns - 1);
    for (size_t column = 0; column < width; ++column) {
      if (column > 0) tiles << ',';
      tiles << (column < rows[row].size() ? rows[row][column] : cells::kEmpty);
    }
  }
  std::ostringstream text;
  text << "{\"Number\": 1, \"Rows\": " << rows.size() << ", \"Columns\": " << columns
       << ", \"NumBubbles\": " << numBubbles
       << ", \"Star1Score\": 100, \"Star2Score\": 200, \"Star3Score\": 300, \"Diff\": 0, \"Y\": 0,"
       << " \"ExtObjectInfo\": {\"Tiles\": \"" << tiles.str() << "\", \"Goals\": \"0,99\"";
  if (!candidate.empty()) text << ", \"Candidate\": \"" << candidate << "\"";
  text << "}}";
  return text.str();
}

// A random board whose every bubble hangs from the top row: row 0 is full, and a lower cell is filled (with
// probability `density`) only when a cell above it is.
inline std::string RandomLevelText(uint64_t seed, int rows, int columns, const std::vector<int>& colours,
                                   int numBubbles, float density = 0.75f) {
  engine::Random rng(seed);
  std::vector<std::vector<int>> grid(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const int width = (row & 1) == 0 ? columns : columns - 1;
    grid[size_t(row)].assign(size_t(width), cells::kEmpty);
    for (int column = 0; column < width; ++column) {
      bool hangs = row == 0;
      if (row > 0) {
        const int left = (row & 1) == 0 ? column - 1 : column;
        const std::vector<int>& above = grid[size_t(row - 1)];
        for (int up : {left, left + 1}) {
          if (up >= 0 && up < int(above.size()) && above[size_t(up)] != cells::kEmpty) hangs = true;
        }
      }
      if (hangs && (row == 0 || rng.Value() < density)) {
        grid[size_t(row)][size_t(column)] = colours[size_t(rng.Range(0, int(colours.size())))];
      }
    }
  }
  return LevelText(columns, grid, numBubbles);
}

// Two full red rows over 10 columns, 10 shots and an all-red launcher: any red shot that lands joins them and
// matches.
inline std::string RedRowsLevel() {
  const int R = cells::kRed;
  return LevelText(10, {{R, R, R, R, R, R, R, R, R, R}, {R, R, R, R, R, R, R, R, R}}, 10, "8,8,8,8,8,8,8,8,8,8");
}

}  // namespace Popvale::support

#pragma once
// Lays a level definition's bubbles onto a new board through the factory, in the order the game screen uses:
// PreLevelInitialize, CreateBubble for every cell of the first Rows rows (row by row, left to right), then
// PostLevelInitialize. Each bubble gets its Row and Column; where it is drawn is the caller's business.

#include <memory>
#include <string>
#include <vector>

namespace Popvale {

class BubbleFactory;
class Level;
struct LevelInfo;

struct BuiltBoard {
  std::unique_ptr<Level> level;       // set whenever the definition had a usable size
  std::vector<std::string> problems;  // cells that got no bubble, no colour for the launcher, ...
  bool ok() const { return level && problems.empty(); }
};

BuiltBoard BuildBoard(BubbleFactory& factory, LevelInfo& levelInfo);

}  // namespace Popvale

#pragma once
// What the tests that play a level headless share: harness options for a shipped level or a level text, readers
// of the launcher and the board, and the board's bookkeeping check (every bubble object accounted for).

#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "board/bubbles/bubble.h"
#include "board/bubbles/falling.h"
#include "board/level.h"
#include "level/level_harness.h"
#include "level/level_scene.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"

namespace Popvale::support {

// Harness options for a shipped level or a level text, reading the repository's assets wherever the program runs.
inline LevelHarnessOptions ShippedLevel(int levelNumber, uint64_t seed) {
  LevelHarnessOptions options;
#ifdef POPVALE_TEST_ASSETS
  options.assetsRoot = POPVALE_TEST_ASSETS;
#endif
  options.scene.levelNumber = levelNumber;
  options.seed = seed;
  return options;
}
inline LevelHarnessOptions TextLevel(std::string text, uint64_t seed = 1) {
  LevelHarnessOptions options;
#ifdef POPVALE_TEST_ASSETS
  options.assetsRoot = POPVALE_TEST_ASSETS;
#endif
  options.scene.levelText = std::move(text);
  options.seed = seed;
  return options;
}

inline Bubble* BubbleOf(const engine::Ref<engine::GameObject>& object) {
  return object ? object->GetComponent<Bubble>() : nullptr;
}

// The bubble in the launcher's current slot (nothing when the slot is empty).
inline Bubble* CurrentBubble(LevelHarness& harness) { return BubbleOf(harness.Scene().playerBubbles->CurrentBubble); }

inline Level& Board(LevelHarness& harness) { return *harness.Scene().gameLogic->level(); }

inline int CountBoardBubbles(LevelHarness& harness) {
  const Level& level = Board(harness);
  int count = 0;
  for (int row = 0; row < level.Rows; ++row) {
    for (int column = 0; column < level.WidthOfRow(row); ++column) count += level.GetTile(row, column) ? 1 : 0;
  }
  return count;
}

// "" when every bubble object is accounted for, else the first problem: every occupied cell lies inside the grid
// and holds an active bubble whose Row and Column name that cell, no bubble sits in two cells, and every active
// bubble object is in a cell, in a launcher slot, falling, or on its way back to its pool.
inline std::string CheckBoardBookkeeping(LevelHarness& harness) {
  const Level& level = Board(harness);
  std::set<const Bubble*> inCells;
  for (size_t row = 0; row < level.Tiles.size(); ++row) {
    for (size_t column = 0; column < level.Tiles[row].size(); ++column) {
      const Bubble* bubble = level.Tiles[row][column].Get();
      if (!bubble) continue;
      std::ostringstream where;
      where << "cell (" << row << ", " << column << ")";
      if (int(row) >= level.Rows || int(column) >= level.WidthOfRow(int(row))) return where.str() + " is outside";
      if (!bubble->GetGameObject()->ActiveInHierarchy()) return where.str() + " holds an inactive bubble";
      if (bubble->Row != int(row) || bubble->Column != int(column)) {
        where << " holds a bubble that thinks it is at (" << bubble->Row << ", " << bubble->Column << ")";
        return where.str();
      }
      if (!inCells.insert(bubble).second) return where.str() + " holds a bubble already in another cell";
    }
  }
  const PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  std::set<const engine::GameObject*> slots;
  for (const auto* ref :
       {&launcher.primaryBubble, &launcher.secondaryBubble, &launcher.thirdBubble, &launcher.CurrentBubble}) {
    if (ref->Get()) slots.insert(ref->Get());
  }
  for (const Bubble* bubble : harness.GetEngine().GetWorld().FindObjectsOfType<Bubble>()) {
    if (inCells.count(bubble) || slots.count(bubble->GetGameObject()) || bubble->IsBeingDestroyed) continue;
    const Falling* falling = bubble->GetGameObject()->GetComponent<Falling>();
    if (falling && falling->falling) continue;
    std::ostringstream problem;
    problem << "an active bubble " << bubble->GetGameObject()->Name() << " (Row " << bubble->Row << ", Column "
            << bubble->Column << ") is in no cell, no slot, not falling and not being removed";
    return problem.str();
  }
  return "";
}

}  // namespace Popvale::support

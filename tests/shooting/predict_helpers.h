#pragma once
// What the prediction tests share: level texts from rows of cell codes, a played level with its launcher bubble,
// and a prediction run straight on the level's PredictFuture along an angle.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/board_templates.h"
#include "board/board_view.h"
#include "board/bubbles/bubble.h"
#include "board/level.h"
#include "level/game_screen.h"
#include "level/level_harness.h"
#include "level/level_scene.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/engine/engine.h"
#include "platform/prefs/prefs_store.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "rules/game_logic.h"
#include "shooting/aim_line.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "support/cell_codes.h"
#include "support/level_text.h"

namespace Popvale::predict_test {

using cells::kBlue;
using cells::kEmpty;
using cells::kGreen;
using cells::kRed;
using cells::kYellow;

// A level text with 30 shots (see support::LevelText).
inline std::string LevelText(int columns, const std::vector<std::vector<int>>& rows, const std::string& candidate) {
  return support::LevelText(columns, rows, 30, candidate);
}

// A board of `rows` x `columns` where each cell is filled with probability `density` (row 0 always full), in
// colours drawn from red, green, blue and yellow.
inline std::vector<std::vector<int>> RandomBoard(uint64_t seed, int rows, int columns, float density) {
  engine::Random rng(seed);
  const int colours[] = {kRed, kGreen, kBlue, kYellow};
  std::vector<std::vector<int>> grid(static_cast<size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const int width = (row & 1) == 0 ? columns : columns - 1;
    for (int column = 0; column < width; ++column) {
      const bool filled = row == 0 || rng.Range(0.0f, 1.0f) < density;
      grid[size_t(row)].push_back(filled ? colours[rng.Range(0, 4)] : kEmpty);
    }
  }
  return grid;
}

inline engine::Vec2 Direction(float degrees) {
  const float radians = degrees * engine::kDeg2Rad;
  return {std::cos(radians), std::sin(radians)};
}

// A level played from a level text, ready to aim (phase Aim_2, a bubble in the launcher).
struct PlayedLevel {
  static constexpr float kPreviewScroll = 1.5f;

  explicit PlayedLevel(const std::string& levelText, uint64_t seed = 1) {
    LevelHarnessOptions options;
    options.seed = seed;
    options.scene.levelText = levelText;
    harness = std::make_unique<LevelHarness>(options);
    started = harness->StartPlay();
  }

  LevelScene& Scene() { return harness->Scene(); }
  PredictFuture& Predict() { return *Scene().predictFuture; }
  Level& Board() { return *Scene().gameScreen->level; }
  Bubble* Current() {
    engine::GameObject* object = Scene().playerBubbles->CurrentBubble.Get();
    return object ? object->GetComponent<Bubble>() : nullptr;
  }
  engine::Vec2 Launcher() { return harness->LauncherPosition().XY(); }
  // Runs the prediction as the input step does for a move along `degrees`.
  void Aim(float degrees, bool isAimLineHidden = false) {
    Predict().PredictFutureMatches(Direction(degrees) * 4.0f, Launcher(), Current(), isAimLineHidden);
  }
  // What the input step does on a release: line, ghosts and markers go.
  void Release() {
    Predict().HideAimLine();
    Predict().hidePreviewBubble();
    Predict().clearMatchesBubbles();
  }
  Bubble* At(int row, int column) { return Board().GetTile(row, column); }
  // Lowers the board by `distance` as a scroll does: the stored scroll and every bubble move together. A fresh
  // board hangs its lowest row just above the middle of the screen, a path of about 6.0 from the launcher, where
  // the ghost gives way; lowered, straight shots show it.
  void ScrollDown(float distance) {
    engine::PrefsStore& prefs = harness->GetEngine().Prefs();
    prefs.SetFloat(kScrolledHeightKey, prefs.GetFloat(kScrolledHeightKey) - distance);
    for (auto& row : Board().Tiles) {
      for (auto& cell : row) {
        if (Bubble* bubble = cell.Get()) {
          bubble->GetTransform().SetPosition(bubble->GetTransform().Position() - engine::Vec3{0.0f, distance, 0.0f});
        }
      }
    }
  }

  std::unique_ptr<LevelHarness> harness;
  bool started = false;
};

// A launcher booster bubble of `type` at the launcher, outside the launcher's queue.
inline Bubble* MakeBooster(PlayedLevel& level, PurchasableBoosterBubbleType type) {
  engine::World& world = level.harness->GetEngine().GetWorld();
  engine::GameObject* object = world.Instantiate(*BuildPurchasableBoosterBubbleTemplate(world, type),
                                                 engine::Vec3{level.Launcher().x, level.Launcher().y, 0.0f});
  return object->GetComponent<Bubble>();
}

}  // namespace Popvale::predict_test

#pragma once
// What the rules tests share: a hand-made level played headless, bubbles put straight into cells (no flight),
// and small readers of the board and the counters.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/bubble_factory.h"
#include "board/bubbles/bubble.h"
#include "board/bubbles/color_bubble.h"
#include "board/level.h"
#include "game/game_loop_state.h"
#include "level/game_loop_manager.h"
#include "level/level_harness.h"
#include "level/level_scene.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"
#include "support/cell_codes.h"
#include "support/level_text.h"

namespace Popvale::rules_test {

inline constexpr int kB = cells::kBlue;
inline constexpr int kR = cells::kRed;
inline constexpr int kY = cells::kYellow;
inline constexpr int kG = cells::kGreen;
using cells::kSticky;

// Six columns. Reds at (1,1) and (2,1): a red shot at (2,2) makes a group of three. Yellow (3,0) and green (4,0)
// hang only from (2,1), so that group's destruction drops them. A lone red at (1,4): a red shot at (2,4) makes a
// group of two. Blue (1,0) hangs from the top and touches (2,1).
inline const std::vector<std::vector<int>> kMatchBoard = {
    {kB, kB, kB, kB, kB, kB},  //
    {kB, kR, 0, 0, kR},        //
    {0, kR, 0, 0, 0, 0},       //
    {kY, 0, 0, 0, 0},          //
    {kG, 0, 0, 0, 0, 0},       //
};

// The match board with a fish at (3,0) in place of the yellow: a red shot at (2,2) matches the reds and drops the
// fish.
inline constexpr int kFish = 30;
inline const std::vector<std::vector<int>> kFishBoard = {
    {kB, kB, kB, kB, kB, kB},  //
    {kB, kR, 0, 0, kR},        //
    {0, kR, 0, 0, 0, 0},       //
    {kFish, 0, 0, 0, 0},       //
    {kG, 0, 0, 0, 0, 0},       //
};

// A level text with its own goal, level number and shots.
inline std::string GoalLevel(const std::vector<std::vector<int>>& rows, const std::string& goal, int shots,
                             int number = 1, const std::string& candidate = "") {
  std::string text = support::LevelText(6, rows, shots, candidate);
  const auto replace = [&text](const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
  };
  replace("\"Goals\": \"0,99\"", "\"Goals\": \"" + goal + "\"");
  replace("\"Number\": 1,", "\"Number\": " + std::to_string(number) + ",");
  return text;
}

// As the match board, but sticky bubbles at (3,0) (holding green (4,0)) and (3,2) (alone, hanging from (2,2)).
inline const std::vector<std::vector<int>> kStickyBoard = {
    {kB, kB, kB, kB, kB, kB},     //
    {kB, kR, 0, 0, 0},            //
    {0, kR, 0, 0, 0, 0},          //
    {kSticky, 0, kSticky, 0, 0},  //
    {kG, 0, 0, 0, 0, 0},          //
};

class RulesTest : public ::testing::Test {
 protected:
  // candidate: the launcher's candidate list ("" for random colours).
  void Play(const std::vector<std::vector<int>>& rows, int columns = 6, const std::string& candidate = "") {
    LevelHarnessOptions options;
    options.scene.levelText = support::LevelText(columns, rows, 20, candidate);
    options.seed = 7;
    // One harness at a time: the managers are process-wide.
    harness_.reset();
    harness_ = std::make_unique<LevelHarness>(options);
    ASSERT_TRUE(harness_->Scene().ok()) << harness_->Scene().error;
    ASSERT_TRUE(harness_->StartPlay());
  }

  LevelHarness& Harness() { return *harness_; }
  GameLogic& Rules() { return *harness_->Scene().gameLogic; }
  Level& Board() { return *Rules().level(); }
  Bubble* At(int row, int column) { return Board().GetTile(row, column); }
  GameLoopState Phase() { return harness_->Scene().loop->CurrentState(); }
  int Exploded(ColorBubbleType type) { return Rules().GameState().ExplodedBubbles[size_t(type)]; }

  // A fresh colour bubble from the factory, waiting at the launcher.
  Bubble* NewBubble(ColorBubbleType type) {
    engine::GameObject* object = harness_->Scene().factory->CreateColorBubble(type);
    if (!object) return nullptr;
    object->GetTransform().SetPosition(harness_->LauncherPosition());
    return object->GetComponent<Bubble>();
  }
  // Hands a bubble over to the rules as a flight arriving at (row, column) would.
  Bubble* Land(ColorBubbleType type, int row, int column, Bubble* touched = nullptr) {
    Bubble* shot = NewBubble(type);
    if (shot) Rules().SetMatches(shot, row, column, touched);
    return shot;
  }
  // Writes a bubble straight into a cell (no landing rules).
  Bubble* Put(ColorBubbleType type, int row, int column) {
    Bubble* bubble = NewBubble(type);
    Board().Tiles[size_t(row)][size_t(column)] = bubble;
    bubble->Row = row;
    bubble->Column = column;
    return bubble;
  }
  void Step(int frames = 1) { harness_->StepFrames(frames); }
  long long Frame() { return harness_->Runner().FramesStepped(); }
  static bool Active(const Bubble* bubble) { return bubble->GetGameObject()->ActiveInHierarchy(); }

 private:
  std::unique_ptr<LevelHarness> harness_;
};

// Frames from a timer's start to the frame in which `seconds` have passed (timers first advance in the frame
// after they were made, one 1/60 s frame at a time).
inline int FramesFor(double seconds) {
  int frames = 0;
  while (double(frames) / 60.0 < seconds - 1e-6) ++frames;
  return frames;
}

}  // namespace Popvale::rules_test

// A restart at any moment of a turn: at every frame from the release of a shot (or a swap's tap) to the next aim,
// through the flight, the glide, the ring explosions, the drops, the refill, the swap, a booster and the
// end-of-level sequence. After every restart the level is whole again: a shot lands, every board bubble sits on
// its cell, every bubble object is accounted for, and the turn reaches the next aim.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "board/board_view.h"
#include "board/bubble_types.h"
#include "board/bubbles/bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/level.h"
#include "board/screen_layout_info.h"
#include "level/game_screen.h"
#include "level/level_harness.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"
#include "support/cell_codes.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

constexpr float kStraightUp = 90.0f;
// Generous bounds in frames (1/60 s): the launcher filling after a restart, a shot reaching its cell, a turn
// reaching the next aim (for a won level: the end-of-level sequence and the win popup).
constexpr int kFillFrames = 120;
constexpr int kLandFrames = 240;
constexpr int kTurnFrames = 900;

// A red row under the ceiling and a blue row hanging from it with a gap in the middle; red shots only. A shot
// straight up passes the gap and joins the red row: the row explodes ring by ring, the blue row drops, the leaves
// above the red row are collected, and the level is won with its shots left flying out.
std::string WinningLevel() {
  const int R = cells::kRed;
  const int B = cells::kBlue;
  const int E = cells::kEmpty;
  std::string text =
      support::LevelText(10, {{R, R, R, R, R, R, R, R, R, R}, {B, B, B, E, E, E, B, B, B}}, 4, "8,8,8,8,8,8,8,8");
  const std::string unreachable = "\"Goals\": \"0,99\"";
  text.replace(text.find(unreachable), unreachable.size(), "\"Goals\": \"0,3\"");
  return text;
}

LevelHarnessOptions ThreeSlotLauncher(int levelNumber) {
  LevelHarnessOptions options = support::ShippedLevel(levelNumber, 7);
  options.scene.superLauncher = true;
  return options;
}

// Settled with the launcher at rest (no swap, no refill), or the level over.
bool AtNextAim(LevelHarness& harness) {
  const PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  const bool launcherAtRest = !launcher.isSwappingBubbles && !launcher.isSpawningNextBubbles();
  return (harness.Settled() && launcherAtRest) || harness.LevelOver();
}

void ShootUp(LevelHarness& harness) { harness.Shoot(harness.AimPointAt(kStraightUp)); }

void TapSecondary(LevelHarness& harness) {
  const engine::GameObject* secondary = harness.Scene().playerBubbles->secondaryBubble.Get();
  if (!secondary) return;
  const engine::Vec3 at = secondary->GetTransform().Position();
  harness.Runner().TouchDownAtWorld(at);
  harness.StepFrames(1);
  harness.Runner().TouchUpAtWorld(at);
  harness.StepFrames(1);
}

// One kind of turn, played once the launcher is ready: `shotsBefore` shots straight up, each to the next aim,
// then the turn's own input. `happened` holds right after the input when the turn did what it is named for.
struct Turn {
  const char* name;
  std::function<LevelHarnessOptions()> level;
  int shotsBefore = 0;
  std::function<void(LevelHarness&)> input = ShootUp;
  std::function<bool(LevelHarness&)> happened = [](LevelHarness&) { return true; };
  // The turn wins the level.
  bool wins = false;
};

void PrintTo(const Turn& turn, std::ostream* out) { *out << turn.name; }

bool ShotWasABooster(LevelHarness& harness) {
  const Bubble* shot = harness.Scene().playerBubbles->LastShotBubble.Get();
  return shot && BubbleAs<PurchasableBoosterBubble>(shot) != nullptr;
}

void BoosterShot(LevelHarness& harness) {
  harness.Scene().gameScreen->ApplyBooster(PurchasableBoosterBubbleType::CircleBomb);
  ShootUp(harness);
}

bool Swapping(LevelHarness& harness) { return harness.Scene().playerBubbles->isSwappingBubbles; }

::testing::AssertionResult LauncherReady(LevelHarness& harness) {
  PlayerBubbles& launcher = *harness.Scene().playerBubbles;
  if (harness.StepUntil([&] { return bool(launcher.CurrentBubble); }, kFillFrames)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the launcher did not fill";
}

::testing::AssertionResult Restart(LevelHarness& harness) {
  if (!harness.Scene().gameLogic->RestartGame()) {
    return ::testing::AssertionFailure() << "the level was not built again: " << harness.Scene().gameScreen->loadError;
  }
  return LauncherReady(harness);
}

// "" when every board bubble but `except` sits on the centre of its cell (as the rules compute it).
std::string OffCell(LevelHarness& harness, const Bubble* except) {
  const Level& level = support::Board(harness);
  const GameLogic& rules = *harness.Scene().gameLogic;
  const BoardOffsets offsets = rules.View().Resolve();
  for (int row = 0; row < level.Rows; ++row) {
    for (int column = 0; column < level.WidthOfRow(row); ++column) {
      const Bubble* bubble = level.GetTile(row, column);
      if (!bubble || bubble == except) continue;
      const engine::Vec3 at = bubble->GetTransform().Position();
      const engine::Vec2 cell = CalculatePosition(rules.layoutInfo(), offsets, row, column);
      if ((engine::Vec2{at.x, at.y} - cell).Magnitude() > 1e-3f) {
        return "the bubble in cell (" + std::to_string(row) + ", " + std::to_string(column) + ") is off its centre";
      }
    }
  }
  return "";
}

// A shot straight up, followed until the rules have placed it, then on to the next aim.
::testing::AssertionResult ShotLands(LevelHarness& harness) {
  const Bubble* shot = support::CurrentBubble(harness);
  if (!shot) return ::testing::AssertionFailure() << "no bubble to shoot";
  ShootUp(harness);
  const GameLogic& rules = *harness.Scene().gameLogic;
  if (!harness.StepUntil([&] { return rules.lastShotBubble.Get() == shot; }, kLandFrames)) {
    return ::testing::AssertionFailure() << "the shot did not land";
  }
  for (const std::string& problem : {support::CheckBoardBookkeeping(harness), OffCell(harness, shot)}) {
    if (!problem.empty()) return ::testing::AssertionFailure() << "after the landing: " << problem;
  }
  if (!harness.StepUntil([&] { return AtNextAim(harness); }, kTurnFrames)) {
    return ::testing::AssertionFailure() << "the shot's turn never reached the next aim";
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult PlayUpTo(LevelHarness& harness, const Turn& turn) {
  for (int shot = 0; shot < turn.shotsBefore; ++shot) {
    if (auto landed = ShotLands(harness); !landed) return landed << " (shot " << shot + 1 << " before the turn)";
  }
  turn.input(harness);
  if (!turn.happened(harness)) return ::testing::AssertionFailure() << "the turn's input did not take";
  return ::testing::AssertionSuccess();
}

class RestartAnywhere : public ::testing::TestWithParam<Turn> {};

TEST_P(RestartAnywhere, EveryFrameOfTheTurnRestartsToALevelWhereAShotLands) {
  const Turn& turn = GetParam();
  LevelHarness harness(turn.level());
  ASSERT_TRUE(harness.StartPlay()) << harness.Scene().error;
  ASSERT_TRUE(PlayUpTo(harness, turn));
  int window = 0;
  while (window < kTurnFrames && !AtNextAim(harness)) {
    harness.StepFrames(1);
    ++window;
  }
  ASSERT_LT(window, kTurnFrames) << "the turn never reached the next aim";
  ASSERT_EQ(harness.LevelOver(), turn.wins);

  for (int frame = 0; frame <= window; ++frame) {
    SCOPED_TRACE("restarted " + std::to_string(frame) + " frames after the turn's input");
    ASSERT_TRUE(Restart(harness));
    ASSERT_TRUE(PlayUpTo(harness, turn));
    harness.StepFrames(frame);
    ASSERT_TRUE(Restart(harness));
    ASSERT_TRUE(ShotLands(harness));
  }
}

const Turn kTurns[] = {
    {.name = "FirstShotOfLevel1", .level = [] { return support::ShippedLevel(1, 7); }},
    {.name = "ThirdShotOfLevel3", .level = [] { return support::ShippedLevel(3, 7); }, .shotsBefore = 2},
    {.name = "MatchDropsWinAndEndSequence", .level = [] { return support::TextLevel(WinningLevel()); }, .wins = true},
    {.name = "CircleBomb",
     .level = [] { return support::ShippedLevel(3, 7); },
     .input = BoosterShot,
     .happened = ShotWasABooster},
    {.name = "Swap", .level = [] { return support::ShippedLevel(1, 7); }, .input = TapSecondary, .happened = Swapping},
    {.name = "ThreeSlotSwap",
     .level = [] { return ThreeSlotLauncher(1); },
     .input = TapSecondary,
     .happened = Swapping},
    {.name = "ThreeSlotRefill", .level = [] { return ThreeSlotLauncher(3); }, .shotsBefore = 1},
};

INSTANTIATE_TEST_SUITE_P(Turns, RestartAnywhere, ::testing::ValuesIn(kTurns),
                         [](const ::testing::TestParamInfo<Turn>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Popvale

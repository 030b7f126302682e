// A long seeded run of random aims across the ten shipped levels: after every shot the phase comes back to Aim_2
// within a frame budget, and every bubble object is where the bookkeeping says it is. Now and then the player
// swaps first, and every other attempt uses the three-bubble launcher. A level is played again from the start (a
// new harness) when it runs out of shots or its board is cleared.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "game/game_loop_state.h"
#include "level/game_loop_manager.h"
#include "platform/core/random.h"
#include "shooting/play_helpers.h"
#include "shooting/player_bubbles.h"
#include "shooting/predict_future.h"
#include "support/level_play.h"

namespace Popvale {
namespace {

constexpr int kShots = 500;
// 15 s of game time: a shot with a long flight, a big group, an island and a refill needs under 3 s.
constexpr int kFrameBudget = 900;

TEST(PlayMarathon, EveryShotOfALongRandomRunReturnsToAimWithEveryBubbleAccountedFor) {
  const auto wallStart = std::chrono::steady_clock::now();
  engine::Random rng(4242);
  std::unique_ptr<LevelHarness> harness;
  int levelNumber = 0;
  int attempts = 0;
  int unpredicted = 0;  // releases whose aim found no landing (the flight ends as a lost shot)
  int givenBack = 0;    // lost shots that landed nowhere and were given back to the launcher
  int slowest = 0;
  int swaps = 0;
  int aimReturns = 0;  // returns from Match_5 or Slide_6 to Aim_2
  double simulated = 0.0;

  for (int shot = 0; shot < kShots; ++shot) {
    if (!harness || harness->Scene().playerBubbles->NumBubblesLeft == 0 || support::CountBoardBubbles(*harness) == 0 ||
        harness->Scene().gameLogic->GameWon || harness->Scene().gameLogic->GameLost) {
      if (harness) simulated += harness->SimulatedSeconds();
      harness.reset();  // one level scene at a time: the shoot-permission holder belongs to the live one
      levelNumber = levelNumber % 10 + 1;
      LevelHarnessOptions options = support::ShippedLevel(levelNumber, uint64_t(1000 + attempts));
      options.scene.superLauncher = attempts % 2 == 1;  // every other attempt with the three-bubble launcher
      harness = std::make_unique<LevelHarness>(options);
      ++attempts;
      ASSERT_TRUE(harness->StartPlay()) << "level " << levelNumber << ": " << harness->Scene().error;
    }
    SCOPED_TRACE("shot " + std::to_string(shot) + " on level " + std::to_string(levelNumber));
    PlayerBubbles& launcher = *harness->Scene().playerBubbles;
    // Now and then the player swaps first, by tapping the secondary bubble.
    if (engine::GameObject* secondary = launcher.secondaryBubble.Get();
        secondary && secondary != launcher.CurrentBubble.Get() && rng.Range(0, 5) == 0) {
      // A swap is refused while the next bubble is still arriving: let the launcher finish first.
      ASSERT_TRUE(harness->StepUntil([&] { return play::Settled(*harness); }, 120));
      const bool swapAllowed = launcher.NumBubblesLeft > 1;
      ASSERT_TRUE(harness->Runner().ClickAtWorld(secondary->GetTransform().Position()));
      harness->StepFrames(2);
      // (StepUntilAim does not wait for a running swap, and a shot is refused during one.)
      ASSERT_TRUE(harness->StepUntil([&] { return !launcher.isSwappingBubbles && play::Settled(*harness); }, 120))
          << "the launcher did not settle after a swap";
      if (swapAllowed) {
        ASSERT_EQ(launcher.CurrentBubble.Get(), secondary) << "the tap did not swap";
      }
      ++swaps;
    }
    Bubble* current = support::CurrentBubble(*harness);
    ASSERT_NE(current, nullptr);
    const int shotsLeft = launcher.NumBubblesLeft;
    const long long startFrame = harness->Runner().FramesStepped();
    const int returnsBefore = harness->Scene().loop->AimReturns();

    harness->Shoot(harness->AimPointAt(rng.Range(31.0f, 149.0f)));
    ASSERT_EQ(launcher.LastShotBubble.Get(), current)
        << "a release inside the band did not shoot (shots left " << launcher.NumBubblesLeft << ", current "
        << (launcher.CurrentBubble ? launcher.CurrentBubble->Name() : "none") << ", swapping "
        << launcher.isSwappingBubbles << ", in flight " << launcher.IsShotInFlight() << ", phase "
        << GameLoopStateName(harness->Phase()) << ")";
    if (!harness->Scene().predictFuture->lastPredictionLanded) ++unpredicted;

    const bool settled = play::WaitForShotEnd(*harness, kFrameBudget);
    ASSERT_TRUE(settled) << "stuck in phase " << GameLoopStateName(harness->Phase());
    slowest = std::max(slowest, int(harness->Runner().FramesStepped() - startFrame));
    if (launcher.NumBubblesLeft == shotsLeft) {
      ++givenBack;
    } else {
      ASSERT_EQ(launcher.NumBubblesLeft, shotsLeft - 1);
    }
    const std::string problem = support::CheckBoardBookkeeping(*harness);
    ASSERT_EQ(problem, "");
    // Every return from a resolution to aiming came when the level's pending work was done.
    ASSERT_EQ(harness->Scene().loop->AimReturnsWithWorkPending(), 0);
    aimReturns += harness->Scene().loop->AimReturns() - returnsBefore;
  }
  simulated += harness->SimulatedSeconds();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  std::printf(
      "[ marathon ] %d shots, %d swaps, %d level attempts, %d without a predicted landing, %d given back, slowest "
      "shot %d frames, %d returns from a resolution, %.1f s simulated in %.2f s wall\n",
      kShots, swaps, attempts, unpredicted, givenBack, slowest, aimReturns, simulated, wall);
  // The run is long enough to have matched, and so resolved and returned, many times.
  EXPECT_GT(aimReturns, 50);
  RecordProperty("wall_seconds", std::to_string(wall));
  RecordProperty("slowest_shot_frames", slowest);
}

}  // namespace
}  // namespace Popvale

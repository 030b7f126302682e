// The launcher character in the level: idle from the start, a hop on a second consecutive combo that returns to
// idle, the droop on a loss, idle again on a continue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/game_loop_manager.h"
#include "level/game_screen.h"
#include "level/horse.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/transform.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"
#include "support/level_play.h"
#include "support/level_text.h"

namespace Popvale {
namespace {

TEST(HorseTest, IdlesHopsOnASecondComboDroopsOnALossAndIdlesOnAContinue) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  auto* horse = dynamic_cast<Horse*>(scene.horse);
  ASSERT_NE(horse, nullptr);
  auto* skeleton = horse->GetGameObject()->GetComponent<engine::SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  ASSERT_NE(skeleton->Skeleton(), nullptr);
  EXPECT_EQ(horse->CurrentAnimation(), "idle");
  std::vector<std::string> completed;
  skeleton->State().onComplete = [&completed](int, const std::string& name) {
    if (name != "idle") completed.push_back(name);
  };

  // The previous shot matched: this matching shot is the second consecutive combo.
  scene.gameLogic->numCombos = 1;
  harness.Shoot(harness.AimPointAt(90.0f));
  ASSERT_TRUE(harness.StepUntil([&] { return harness.Settled(); }, 2000));
  ASSERT_EQ(scene.gameLogic->numCombos, 2) << "the shot did not match";
  harness.StepFrames(90);
  EXPECT_EQ(completed, (std::vector<std::string>{"happly"}));
  EXPECT_EQ(horse->CurrentAnimation(), "idle");

  // Out of shots with the goal unmet: the rules lose the level and the screen plays the droop.
  scene.playerBubbles->NumBubblesLeft = 0;
  scene.playerBubbles->primaryBubble.Reset();
  scene.playerBubbles->CurrentBubble.Reset();
  scene.gameLogic->CheckGoals();
  ASSERT_TRUE(scene.gameLogic->GameLost);
  EXPECT_EQ(horse->CurrentAnimation(), "lose");
  scene.gameScreen->OnGameContinued();
  EXPECT_EQ(horse->CurrentAnimation(), "idle");
}

TEST(HorseTest, JumpsWhenTheEndOfLevelSequenceStartsAndIdlesOnceItIsOver) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  LevelScene& scene = harness.Scene();
  auto* horse = dynamic_cast<Horse*>(scene.horse);
  ASSERT_NE(horse, nullptr);
  ASSERT_GT(scene.playerBubbles->NumBubblesLeft, 1);
  scene.gameLogic->TestWin();
  harness.StepFrames(30);
  EXPECT_EQ(horse->CurrentAnimation(), "idle") << "the sequence waits a second before the jump";
  harness.StepFrames(40);
  EXPECT_EQ(horse->CurrentAnimation(), "win");
  ASSERT_TRUE(harness.StepUntil([&] { return scene.gameScreen->IsWinPopupOpen(); }, 3000));
  EXPECT_EQ(horse->CurrentAnimation(), "idle");
}

TEST(HorseTest, TheIdlePlaysOutAndRestsUntilInputOrALaterMoment) {
  LevelHarness harness(support::TextLevel(support::RedRowsLevel()));
  ASSERT_TRUE(harness.StartPlay());
  auto* horse = dynamic_cast<Horse*>(harness.Scene().horse);
  ASSERT_NE(horse, nullptr);
  const auto* skeleton = horse->GetGameObject()->GetComponent<engine::SkeletonAnimation>();
  ASSERT_NE(skeleton, nullptr);
  const auto pose = [&] {
    std::vector<engine::Vec3> places;
    for (int slot = 0; skeleton->SlotRenderer(slot); ++slot) {
      places.push_back(skeleton->SlotRenderer(slot)->GetTransform().Position());
    }
    return places;
  };

  // kIdlePlays passes of the 2.4 s idle, then its pose holds still.
  const double start = harness.SimulatedSeconds();
  ASSERT_TRUE(harness.StepUntil([&] { return horse->Resting(); }, 60 * 10));
  EXPECT_NEAR(harness.SimulatedSeconds() - start, Horse::kIdlePlays * 2.4, 0.5);
  const auto resting = pose();
  harness.StepFrames(60);
  EXPECT_EQ(pose(), resting);
  EXPECT_EQ(horse->CurrentAnimation(), "idle");

  // A random moment later it loops again by itself.
  const double restStart = harness.SimulatedSeconds();
  ASSERT_TRUE(harness.StepUntil([&] { return !horse->Resting(); }, 60 * int(Horse::kRestMaxSeconds + 1)));
  EXPECT_GE(harness.SimulatedSeconds() - restStart, Horse::kRestMinSeconds - 0.1);

  // Resting again, the pointer moving wakes it at once.
  ASSERT_TRUE(harness.StepUntil([&] { return horse->Resting(); }, 60 * 10));
  harness.Runner().TouchDownAtWorld({0, -3, 0});
  harness.StepFrames(1);
  EXPECT_FALSE(horse->Resting());
}

}  // namespace
}  // namespace Popvale

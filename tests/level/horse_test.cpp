// The launcher character in the level: idle from the start, a hop on a second consecutive combo that returns to
// idle, the droop on a loss, idle again on a continue.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/game_loop_manager.h"
#include "level/game_screen.h"
#include "level/horse.h"
#include "platform/anim/skeleton_animation.h"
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

}  // namespace
}  // namespace Popvale

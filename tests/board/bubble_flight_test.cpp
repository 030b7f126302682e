// The flight of a launched bubble: straight moves in the fixed step, mirroring at the side walls, the hand-over
// at its target and the end of a flight that cannot get there.

#include <gtest/gtest.h>

#include <vector>

#include "board/board_templates.h"
#include "board/bubbles/bubble.h"
#include "board/bubbles/game_rules.h"
#include "board/pools/bubble_pool.h"
#include "board/pools/object_pool.h"
#include "platform/engine/engine.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {
namespace {

// Records what the flight hands to the rules.
struct RecordingRules final : GameRules {
  struct Landing {
    Bubble* shot;
    int row;
    int column;
    Bubble* touched;
  };
  std::vector<Landing> landings;
  std::vector<Bubble*> lost;
  float topY = 1000.0f;

  void SetMatches(Bubble* shot, int row, int column, Bubble* touched) override {
    landings.push_back({shot, row, column, touched});
  }
  bool IsAboveBoard(engine::Vec2 point) const override { return point.y > topY; }
  void LandLostShot(Bubble* shot) override { lost.push_back(shot); }
};

class BubbleFlightTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::World& world = engine.GetWorld();
  engine::Camera* camera = MakeCamera();
  BoardPools pools = BuildBoardPools(world);
  RecordingRules rules;
  // Camera at the origin, orthographic size 5 on 1080 x 1920: the walls sit at x = +-2.8125, the wall lines of a
  // bubble of radius 0.5 at +-2.3125.
  const float wallLine = 5.0f * 1080.0f / 1920.0f - kBubbleRadius;
  // One fixed step at the default speed: 14 x 0.02.
  const float stepLength = Bubble::kDefaultSpeed * 0.02f;

  engine::Camera* MakeCamera() {
    engine::GameObject* object = world.CreateObject("Main Camera");
    object->SetTag(engine::kMainCameraTag);
    return object->AddComponent<engine::Camera>();
  }

  Bubble* Launch(engine::Vec3 from, engine::Vec2 dir) {
    engine::GameObject* object = pools.bubblePool->GetColorBubblePool(ColorBubbleType::Red)->GetObject();
    Bubble* bubble = object->GetComponent<Bubble>();
    bubble->GameLogic = &rules;
    object->GetTransform().SetPosition(from);
    bubble->Shoot(dir);
    return bubble;
  }

  // Runs exactly one fixed step.
  void FixedStep() { engine.Step(0.02); }
};

TEST_F(BubbleFlightTest, AWallCrossingIsMirroredBackInside) {
  // Crossing the left wall line by 0.1 ends the step 0.1 inside it, moving right.
  Bubble* crossing = Launch({-wallLine + stepLength - 0.1f, 0.0f, 0.0f}, {-1.0f, 0.0f});
  // Landing exactly on the right wall line only flips the direction.
  Bubble* touching = Launch({wallLine - stepLength, 3.0f, 0.0f}, {1.0f, 0.0f});
  FixedStep();
  EXPECT_NEAR(crossing->GetTransform().Position().x, -wallLine + 0.1f, 1e-4f);
  EXPECT_GT(crossing->shootDir.x, 0.0f);
  EXPECT_NEAR(touching->GetTransform().Position().x, wallLine, 1e-4f);
  EXPECT_LT(touching->shootDir.x, 0.0f);
  EXPECT_TRUE(rules.landings.empty());
}

TEST_F(BubbleFlightTest, FliesThroughEmptySpaceUntilWithinThreeRadiiOfItsTarget) {
  Bubble* bubble = Launch({0.0f, -4.0f, 0.0f}, {0.0f, 2.0f});
  Bubble* touched = Launch({5.0f, 5.0f, 0.0f}, {0.0f, 0.0f});
  touched->shooting = false;
  bubble->setTarget({.Row = 2, .Column = 3, .Position = {0.0f, 4.0f}}, touched);
  int steps = 0;
  while (rules.landings.empty() && steps < 200) {
    FixedStep();
    ++steps;
  }
  ASSERT_EQ(rules.landings.size(), 1u);
  EXPECT_EQ(rules.landings[0].shot, bubble);
  EXPECT_EQ(rules.landings[0].row, 2);
  EXPECT_EQ(rules.landings[0].column, 3);
  EXPECT_EQ(rules.landings[0].touched, touched);
  // Handed over at the first step within 1.5 of (0, 4), and never again.
  const float y = bubble->GetTransform().Position().y;
  EXPECT_LE(4.0f - y, 1.5f);
  EXPECT_GT(4.0f - (y - stepLength), 1.5f);
  EXPECT_FALSE(bubble->shooting);
  EXPECT_TRUE(bubble->CollidingWithAnotherBubble);
  FixedStep();
  EXPECT_EQ(rules.landings.size(), 1u);
}

TEST_F(BubbleFlightTest, AFlightThatCannotReachItsTargetEndsAsALostShot) {
  // Past the top of the board.
  rules.topY = 2.0f;
  Bubble* high = Launch({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f});
  high->setTarget({.Row = 0, .Column = 0, .Position = {2.0f, 50.0f}}, nullptr);
  // No target at all, flying sideways between the walls for good: ends on the time limit.
  Bubble* aimless = Launch({0.0f, -3.0f, 0.0f}, {1.0f, 0.0f});
  const int limitSteps = int(Bubble::kMaxFlightSeconds / 0.02f) + 2;
  for (int i = 0; i < limitSteps && rules.lost.size() < 2; ++i) FixedStep();
  ASSERT_EQ(rules.lost.size(), 2u);
  EXPECT_EQ(rules.lost[0], high);
  EXPECT_EQ(rules.lost[1], aimless);
  EXPECT_GT(high->GetTransform().Position().y, 2.0f);
  EXPECT_FALSE(high->shooting);
  EXPECT_FALSE(aimless->shooting);
  EXPECT_TRUE(rules.landings.empty());
}

TEST_F(BubbleFlightTest, APooledBubbleComesBackIdleAndWithoutItsOldTarget) {
  Bubble* bubble = Launch({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f});
  bubble->setTarget({.Row = 4, .Column = 1, .Position = {0.0f, 3.0f}}, bubble);
  ObjectPool* pool = pools.bubblePool->GetColorBubblePool(ColorBubbleType::Red);
  pool->ReturnObject(bubble->GetGameObject());
  engine::GameObject* again = nullptr;
  for (int i = 0; i < 3 && again != bubble->GetGameObject(); ++i) again = pool->GetObject();
  ASSERT_EQ(again, bubble->GetGameObject());
  EXPECT_FALSE(bubble->shooting);
  EXPECT_FALSE(bubble->hasTarget);
  EXPECT_EQ(bubble->touchedBubble, nullptr);
  const engine::Vec3 before = bubble->GetTransform().Position();
  FixedStep();
  EXPECT_EQ(bubble->GetTransform().Position(), before);
  EXPECT_TRUE(rules.landings.empty());
  EXPECT_TRUE(rules.lost.empty());
}

}  // namespace
}  // namespace Popvale

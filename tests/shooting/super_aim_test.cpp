// The super-aim booster: its 35 dots stacked under the launcher, and a new attempt that may use it again.

#include <algorithm>
#include <vector>

#include "level/game_screen.h"
#include "platform/render/sprite_renderer.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles_fixture.h"
#include "shooting/shooter.h"

namespace Popvale::launcher_test {
namespace {

TEST(SuperAim, MakesThirtyFiveFadingInDotsThatStayAtTheLauncherWhileAiming) {
  Launcher l(10);
  ASSERT_TRUE(l.Start());
  Shooter& shooter = *l.harness->Scene().shooter;
  EXPECT_FALSE(shooter.IsSuperAimEnabled());

  shooter.ApplySuperAim();
  EXPECT_TRUE(shooter.IsSuperAimEnabled());
  // Aiming (with a bounce) moves none of them.
  l.harness->Aim(l.harness->AimPointAt(40.0f));
  l.harness->StepFrames(2);
  ASSERT_EQ(shooter.Dots().size(), size_t(Shooter::SuperAimMaxDots));
  for (size_t i = 0; i < shooter.Dots().size(); ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* dot = shooter.Dots()[i].Get();
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->GetTransform().Parent(), &shooter.GetTransform());
    const engine::Vec3 local = dot->GetTransform().LocalPosition();
    EXPECT_EQ(local.x, 0.0f);
    EXPECT_EQ(local.y, 0.0f);
    EXPECT_TRUE(dot->ActiveSelf());
    const auto* renderer = dot->GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FLOAT_EQ(renderer->GetColor().a, std::clamp(0.2f * float(i), 0.0f, 1.0f));
  }
}

TEST(SuperAim, ASecondSuperAimReplacesTheDots) {
  Launcher l(10);
  ASSERT_TRUE(l.Start());
  Shooter& shooter = *l.harness->Scene().shooter;
  const int before = shooter.GetTransform().ChildCount();
  shooter.ApplySuperAim();
  shooter.ApplySuperAim();
  EXPECT_EQ(shooter.Dots().size(), size_t(Shooter::SuperAimMaxDots));
  l.harness->StepFrames(1);  // destruction is deferred to the end of the frame
  EXPECT_EQ(shooter.GetTransform().ChildCount(), before + Shooter::SuperAimMaxDots);
}

// A restart and a new layout of the level are new attempts: super aim is off again and its dots are gone.
TEST(SuperAim, IsClearedByARestartAndByANewLayout) {
  Launcher l(10);
  ASSERT_TRUE(l.Start());
  Shooter& shooter = *l.harness->Scene().shooter;
  const int children = shooter.GetTransform().ChildCount();
  const struct {
    const char* name;
    bool (*newAttempt)(LevelHarness&);
  } cases[] = {
      {"restart", [](LevelHarness& h) { return h.Scene().gameLogic->RestartGame(); }},
      {"layout", [](LevelHarness& h) { return h.Scene().gameScreen->InitializeLevel(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    l.harness->Scene().gameScreen->ApplyBooster(PurchasableBoosterBubbleType::SuperAim);
    ASSERT_TRUE(shooter.IsSuperAimEnabled());
    ASSERT_TRUE(c.newAttempt(*l.harness));
    EXPECT_FALSE(shooter.IsSuperAimEnabled());
    EXPECT_TRUE(shooter.Dots().empty());
    l.harness->StepFrames(1);
    EXPECT_EQ(shooter.GetTransform().ChildCount(), children);
  }
}

}  // namespace
}  // namespace Popvale::launcher_test

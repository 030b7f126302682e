// The super-aim booster: its 35 dots under the launcher, laid along the predicted path while aiming, hidden
// otherwise.

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/sprite_renderer.h"
#include "shooting/aim_line.h"
#include "shooting/player_bubbles_fixture.h"
#include "shooting/predict_future.h"
#include "shooting/shooter.h"

namespace Popvale::launcher_test {
namespace {

// The path length at which `point` lies on `path`, or -1 when it lies on none of its segments.
float ArcLengthOn(const std::vector<engine::Vec3>& path, engine::Vec3 point) {
  float walked = 0.0f;
  // Starts at the second waypoint, so a path of fewer than two points has no segments and gives
  // -1.
  for (size_t i = 1; i < path.size(); ++i) {
    const engine::Vec3 from = path[i - 1];
    const engine::Vec3 along = path[i] - from;
    const float length = along.Magnitude();
    if (length > 0.0f) {
      // Projects the point onto the segment as a fraction t of its length. With from at (0, 0),
      // along (0, 4) and the point at (0, 1), t is 4 / 16 = 0.25, which adds 1 to the length
      // walked so far. A zero-length segment is skipped because it would divide by zero.
      const float t = engine::Dot(point - from, along) / (length * length);
      // The slack on t accepts a dot that rounding puts just past a waypoint; the distance test
      // rejects points beside the segment. The first match wins, so where a path crosses itself
      // the shorter length is returned.
      if (t >= -1e-4f && t <= 1.0f + 1e-4f && (point - (from + along * t)).Magnitude() < 1e-3f) {
        return walked + t * length;
      }
    }
    walked += length;
  }
  return -1.0f;
}

int ShownDots(const Shooter& shooter) {
  return int(std::count_if(shooter.dots.begin(), shooter.dots.end(),
                           [](const engine::Ref<engine::GameObject>& dot) { return dot && dot->ActiveSelf(); }));
}

TEST(SuperAim, DotsFollowThePredictedPathWhileAimingAndHideWhenTheAimEnds) {
  Launcher l(10);
  ASSERT_TRUE(l.Start());
  Shooter& shooter = *l.harness->Scene().shooter;
  const PredictFuture& predict = *l.harness->Scene().predictFuture;

  shooter.ApplySuperAim();
  EXPECT_TRUE(shooter.isSuperAimEnabled);
  // Stops the test on a mismatch, since later loops index the dots up to this count.
  ASSERT_EQ(shooter.dots.size(), size_t(Shooter::SuperAimMaxDots));
  for (size_t i = 0; i < shooter.dots.size(); ++i) {
    SCOPED_TRACE(i);
    engine::GameObject* dot = shooter.dots[i].Get();
    ASSERT_NE(dot, nullptr);
    EXPECT_TRUE(dot->GetTransform().IsChildOf(shooter.GetTransform()));
    const auto* renderer = dot->GetComponentInChildren<engine::SpriteRenderer>(true);
    ASSERT_NE(renderer, nullptr);
    // Alpha climbs 0, 0.2, 0.4 and so on, reaching 1 at dot 5. Dot 0 is fully transparent yet
    // still counts as shown below.
    EXPECT_FLOAT_EQ(renderer->GetColor().a, std::clamp(0.2f * float(i), 0.0f, 1.0f));
  }
  l.harness->StepFrames(1);
  EXPECT_TRUE(shooter.dotsHidden);
  EXPECT_EQ(ShownDots(shooter), 0) << "not aiming";

  // Steeply to the right: the path bounces off the right wall before it lands.
  l.harness->Aim(l.harness->AimPointAt(40.0f));
  const std::vector<engine::Vec3>& path = predict._waypoint;
  ASSERT_GE(path.size(), 3u) << "the aim bounces";
  ASSERT_TRUE(l.harness->Scene().aimLine->shown);
  float pathLength = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) pathLength += (path[i] - path[i - 1]).Magnitude();
  // One dot per whole gap, so a path shorter than a gap shows none. The small addend keeps a
  // quotient such as 2.99995 from being cut to 2.
  const int expected = std::min(Shooter::SuperAimMaxDots, int(pathLength / Shooter::DotGap + 1e-4f));
  EXPECT_FALSE(shooter.dotsHidden);
  ASSERT_EQ(ShownDots(shooter), expected);
  float previous = 0.0f;
  for (int i = 0; i < expected; ++i) {
    SCOPED_TRACE(i);
    const float arc = ArcLengthOn(path, shooter.dots[size_t(i)]->GetTransform().Position());
    ASSERT_GE(arc, 0.0f) << "the dot lies on the predicted path";
    // Starting from 0 puts the first dot one full gap from the launch point. Gaps are measured
    // along the path, so one that spans the bounce counts both sides.
    EXPECT_NEAR(arc - previous, Shooter::DotGap, 1e-3f);
    previous = arc;
  }
  EXPECT_GT(previous, (path[1] - path[0]).Magnitude()) << "the dots follow the bounce";
  // The last dot can stop almost a gap short of the path's end, so only a path this long must have
  // one beyond the limit.
  if (pathLength > PredictFuture::AimLenthLimit + Shooter::DotGap) {
    EXPECT_GT(previous, PredictFuture::AimLenthLimit) << "they reach past the capped aim line";
  }

  // The release ends the aim.
  l.harness->Runner().TouchUpAtWorld(l.harness->AimPointAt(40.0f));
  l.harness->StepFrames(1);
  EXPECT_TRUE(shooter.dotsHidden);
  EXPECT_EQ(ShownDots(shooter), 0);
}

TEST(SuperAim, ASecondSuperAimReplacesTheDots) {
  Launcher l(10);
  ASSERT_TRUE(l.Start());
  Shooter& shooter = *l.harness->Scene().shooter;
  const int before = shooter.GetTransform().ChildCount();
  shooter.ApplySuperAim();
  shooter.ApplySuperAim();
  EXPECT_EQ(shooter.dots.size(), size_t(Shooter::SuperAimMaxDots));
  l.harness->StepFrames(1);  // destruction is deferred to the end of the frame
  // Comparing with the earlier count ignores the shooter's other children; leftover dots from the
  // first call would raise the total.
  EXPECT_EQ(shooter.GetTransform().ChildCount(), before + Shooter::SuperAimMaxDots);
}

}  // namespace
}  // namespace Popvale::launcher_test

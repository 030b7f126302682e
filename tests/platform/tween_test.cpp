// Tweens and sequences: eases, paths, loops, sequences and their callbacks, additive moves, control by id and
// target, the frame timing rules, stale handles and tweens whose object is destroyed.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/world.h"
#include "platform/tween/catmull_rom_path.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_manager.h"

namespace engine {
namespace {

// Runs a function in Update, to make tweens at frame step 4 as game code does.
class UpdateHook : public ComponentOf<UpdateHook> {
 public:
  std::function<void()> onUpdate;
  void Update() override {
    // Calling an empty std::function would throw, and the component has no function between
    // AddComponent and the assignment in the test.
    if (onUpdate) onUpdate();
  }
};

class TweenTest : public ::testing::Test {
 protected:
  Engine engine;
  World& world = engine.GetWorld();
  TweenManager& tweens = engine.Tweens();

  // The object has no parent, so its world position and its local position are the same.
  GameObject* Make(Vec3 position = {}) {
    GameObject* object = world.CreateObject("Tweened");
    object->GetTransform().SetPosition(position);
    return object;
  }
  // The frame counts in the tests take the default frame as 1/60 s: Steps(9) is 0.15 s, and
  // Steps(40) is enough for a tween of 0.5 s.
  void Steps(int frames, double seconds = kHeadlessFrameSeconds) {
    for (int i = 0; i < frames; ++i) engine.Step(seconds);
  }
  // The number of the frame now running or just run, counting from 1.
  long long Frame() const { return engine.GetTime().frameCount + (engine.InFrame() ? 1 : 0); }
};

// The tolerance applies to each axis by itself, not to the distance between the two points.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what = "") {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// ---------------------------------------------------------------------------------------------
// Eases

TEST(EaseTest, EveryCurveStartsAndEndsExactly) {
  // Goes through the curves by number, from 0 up to InOutBounce. A curve declared after that one
  // would not be reached.
  for (int i = 0; i <= int(Ease::InOutBounce); ++i) {
    const Ease ease = Ease(i);
    // Exact comparison on purpose: tweens are expected to end on their target to the last bit,
    // which a curve ending at 0.9999999 would spoil.
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << i;
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << i;
    // Times outside 0 to 1 are held at the ends.
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << i;
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << i;
    // Close to the ends the curves are continuous (no formula jumps at the clamped ends).
    EXPECT_NEAR(EaseValue(ease, 1e-6f), 0.0f, 0.01f) << i;
    EXPECT_NEAR(EaseValue(ease, 1.0f - 1e-6f), 1.0f, 0.01f) << i;
  }
}

TEST(EaseTest, KnownValues) {
  struct Case {
    Ease ease;
    float at;
    float expected;
  };
  // Worked by hand: OutQuad at 0.5 is 1 - 0.5 x 0.5 = 0.75, InOutQuad at 0.25 is 2 x 0.0625 =
  // 0.125, and OutQuart at 0.5 is 1 - 0.0625 = 0.9375. An In curve mirrors its Out curve, so
  // InBounce at 0.5 is 1 - 0.765625 = 0.234375.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.5f, 0.5f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(kPi / 4)},
      {Ease::OutSine, 0.5f, std::sin(kPi / 4)},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.at), c.expected, 1e-5f) << int(c.ease) << " at " << c.at;
}

TEST(EaseTest, BackAndElasticOvershoot) {
  float outBackMax = 0.0f;
  float inBackMin = 0.0f;
  float outElasticMax = 0.0f;
  // Samples the inside of the range alone, as the ends are exactly 0 and 1 and cannot overshoot.
  for (int i = 1; i < 100; ++i) {
    const float t = float(i) / 100.0f;
    outBackMax = std::max(outBackMax, EaseValue(Ease::OutBack, t));
    inBackMin = std::min(inBackMin, EaseValue(Ease::InBack, t));
    outElasticMax = std::max(outElasticMax, EaseValue(Ease::OutElastic, t));
  }
  EXPECT_GT(outBackMax, 1.05f);
  EXPECT_LT(inBackMin, -0.05f);
  EXPECT_GT(outElasticMax, 1.1f);
}

// ---------------------------------------------------------------------------------------------
// Paths

TEST(CatmullRomPathTest, PassesThroughEveryPointAtEvenSpeed) {
  // The gaps between the points differ on purpose. With equal gaps, a path that gave the same
  // share to each segment would also pass the speed check.
  const std::vector<Vec3> points = {{0, 0, 0}, {2, 3, 1}, {5, 3, -2}, {6, -1, 0}, {6.5f, -1.2f, 4}};
  CatmullRomPath path;
  path.Build(points);
  EXPECT_EQ(path.At(0.0f), points.front());
  EXPECT_EQ(path.At(1.0f), points.back());
  // ShareAtPoint turns the index of a point into the share of the whole length at which the path
  // reaches it; At takes it back to a position.
  for (size_t i = 0; i < points.size(); ++i) {
    ExpectNear(path.At(path.ShareAtPoint(i)), points[i], 1e-4f, "point " + std::to_string(i));
  }
  // Equal steps of share are (nearly) equal steps of distance, although the segments differ a lot in length.
  const int steps = 400;
  float shortest = 1e9f;
  float longest = 0.0f;
  for (int i = 0; i < steps; ++i) {
    // The straight distance between neighbouring samples, which for 400 samples is close to the
    // distance along the curve.
    const float step = Distance(path.At(float(i) / steps), path.At(float(i + 1) / steps));
    shortest = std::min(shortest, step);
    longest = std::max(longest, step);
  }
  // At an even speed each step is a 400th of the length, so 400 times the longest one should come
  // near the length; a tenth either way is allowed.
  EXPECT_NEAR(longest * steps, path.Length(), path.Length() * 0.1f);
  EXPECT_LT(longest / shortest, 1.25f);
}

TEST(CatmullRomPathTest, DegeneratePaths) {
  CatmullRomPath path;
  // A path without points has no position to give and answers with the zero vector.
  path.Build(std::vector<Vec3>{});
  EXPECT_EQ(path.At(0.5f), Vec3{});
  // Two equal points make a path of length 0. At must then give the point itself, although there
  // is no length to take a share of.
  const std::vector<Vec3> same = {{1, 2, 3}, {1, 2, 3}};
  path.Build(same);
  EXPECT_EQ(path.Length(), 0.0f);
  EXPECT_EQ(path.At(0.5f), (Vec3{1, 2, 3}));
  const std::vector<Vec3> line = {{0, 0, 0}, {4, 0, 0}};
  path.Build(line);
  EXPECT_NEAR(path.Length(), 4.0f, 1e-5f);
  // Two points give a straight line, so a quarter of the length of 4 is x = 1.
  ExpectNear(path.At(0.25f), {1, 0, 0}, 1e-3f);
}

TEST_F(TweenTest, PathTweenVisitsItsPointsAndEndsOnTheLast) {
  const Vec3 start{1, 1, 0};
  GameObject* object = Make(start);
  // The place where the object stands is not in the list: the tween puts it in front as the start
  // of the path.
  const std::vector<Vec3> points = {{3, 4, 1}, {6, 2, -1}, {8, 5, 2}};
  const float duration = 1.0f;
  bool completed = false;
  tweens.Path(object, points, duration).SetEase(Ease::Linear).OnComplete([&] {
    completed = true;
    // The last position is already in place when the callback runs, so code in OnComplete can rely
    // on it.
    EXPECT_EQ(object->GetTransform().Position(), points.back());
  });
  std::vector<Vec3> trajectory = {start};
  // A second at 240 frames takes about 240 rounds; the limit of 500 ends the loop if the tween
  // never completes.
  while (!completed && trajectory.size() < 500) {
    engine.Step(1.0 / 240.0);
    trajectory.push_back(object->GetTransform().Position());
  }
  ASSERT_TRUE(completed);
  EXPECT_EQ(trajectory.back(), points.back());
  // Every point is passed within half a frame's travel.
  float longestStep = 0.0f;
  for (size_t i = 1; i < trajectory.size(); ++i) {
    longestStep = std::max(longestStep, Distance(trajectory[i - 1], trajectory[i]));
  }
  for (const Vec3& point : points) {
    float nearest = 1e9f;
    for (const Vec3& at : trajectory) nearest = std::min(nearest, Distance(at, point));
    // The object goes past a point between two samples, so the nearer sample is at most half a
    // step away. The small addend allows for rounding.
    EXPECT_LT(nearest, longestStep * 0.5f + 1e-4f) << point.x << "," << point.y << "," << point.z;
  }
}

TEST_F(TweenTest, PathReachesEachPointAtItsShareOfTheLength) {
  const Vec3 start{0, 0, 0};
  GameObject* object = Make(start);
  const std::vector<Vec3> points = {{2, 0, 0}, {2, 5, 0}, {0, 5, 3}};
  // The last Goto below lands on the end. Without this the tween could be removed on completing.
  Tween tween = tweens.Path(object, points, 2.0f).SetEase(Ease::Linear).SetAutoKill(false);
  CatmullRomPath expected;
  // Point 0 of this path is the start, so points[i] is its point i + 1. That is why the loop asks
  // for the share at i + 1.
  expected.Build(std::vector<Vec3>{start, points[0], points[1], points[2]});
  for (size_t i = 0; i < points.size(); ++i) {
    // With a linear ease the share of the time equals the share of the length, so the share times
    // the 2 s duration is the moment the point is reached.
    tween.Goto(expected.ShareAtPoint(i + 1) * 2.0f);
    ExpectNear(object->GetTransform().Position(), points[i], 1e-4f, "point " + std::to_string(i));
  }
}

TEST_F(TweenTest, RelativePathIsOffsetFromTheStart) {
  GameObject* object = Make({10, 10, 0});
  // Both offsets count from the start, not from the point before: the path ends at (10, 10) + (1,
  // 1) = (11, 11), where adding them up would give (12, 11).
  tweens.Path(object, {{1, 0, 0}, {1, 1, 0}}, 0.5f).SetRelative();
  Steps(40);
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{11, 11, 0}));
}

// ---------------------------------------------------------------------------------------------
// Values, eases and kinds

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  GameObject* object = Make();
  tweens.Move(object, {8, 0, 0}, 1.0f);
  engine.Step(0.25);
  engine.Step(0.25);
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 6.0f);  // 0.75 of the way at half time
}

TEST_F(TweenTest, EveryKindReachesItsEndExactly) {
  GameObject* object = Make({1, 2, 3});
  auto* renderer = object->AddComponent<SpriteRenderer>();
  renderer->SetColor({1, 1, 1, 1});
  // Some kinds write the same property, such as the two forms of Scale, so they are spread over
  // two objects to keep them from overwriting each other.
  GameObject* other = Make();
  auto* otherRenderer = other->AddComponent<SpriteRenderer>();
  otherRenderer->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
  float floatValue = 0.0f;
  Vec3 vecValue;
  Color colorValue;
  float property = 5.0f;

  tweens.LocalMove(object, {4, 5, 6}, 0.5f).SetEase(Ease::Linear);
  tweens.Scale(object, Vec3{2, 3, 4}, 0.5f).SetEase(Ease::Linear);
  tweens.Rotate(object, {10, 20, 90}, 0.5f).SetEase(Ease::Linear);
  tweens.ColorTo(renderer, {0.5f, 0.25f, 0, 0.5f}, 0.5f).SetEase(Ease::Linear);
  tweens.Scale(other, 0.5f, 0.5f).SetEase(Ease::Linear);
  tweens.RotateZ(other, -45.0f, 0.5f).SetEase(Ease::Linear);
  tweens.Fade(otherRenderer, 0.0f, 0.5f).SetEase(Ease::Linear);
  tweens.Value(1.0f, 3.0f, 0.5f, [&](float v) { floatValue = v; }).SetEase(Ease::Linear);
  tweens.Value(Vec3{0, 0, 0}, Vec3{2, 4, 8}, 0.5f, [&](Vec3 v) { vecValue = v; }).SetEase(Ease::Linear);
  tweens.Value(Color{0, 0, 0, 0}, Color{1, 0.5f, 0.25f, 1}, 0.5f, [&](Color c) { colorValue = c; })
      .SetEase(Ease::Linear);
  // The start value is not passed but read through the getter: from 5 to 9 the half-way value is
  // 7.
  tweens
      .To(
          other, [&] { return property; }, [&](float v) { property = v; }, 9.0f, 0.5f)
      .SetEase(Ease::Linear);

  // Quarters are exact in binary, so the two steps add up to exactly 0.5 and the tweens end in the
  // second one, with no time left over.
  engine.Step(0.25);
  const Transform& t = object->GetTransform();
  ExpectNear(t.LocalPosition(), {2.5f, 3.5f, 4.5f}, 1e-5f, "half-way local move");
  ExpectNear(t.LocalScale(), {1.5f, 2, 2.5f}, 1e-5f, "half-way scale");
  ExpectNear(t.LocalEulerAngles(), {5, 10, 45}, 1e-4f, "half-way rotation");
  EXPECT_NEAR(floatValue, 2.0f, 1e-5f);
  EXPECT_NEAR(property, 7.0f, 1e-5f);
  EXPECT_NEAR(otherRenderer->GetColor().a, 0.5f, 1e-5f);
  // The fade leaves the colour channels alone.
  EXPECT_EQ(otherRenderer->GetColor().WithAlpha(1), (Color{0.2f, 0.4f, 0.6f, 1.0f}));

  // From here values are compared exactly: the end has to be the value given, not one worked out
  // from the start plus a share of the change.
  engine.Step(0.25);
  EXPECT_EQ(t.LocalPosition(), (Vec3{4, 5, 6}));
  EXPECT_EQ(t.LocalScale(), (Vec3{2, 3, 4}));
  EXPECT_EQ(t.LocalEulerAngles(), (Vec3{10, 20, 90}));
  EXPECT_EQ(renderer->GetColor(), (Color{0.5f, 0.25f, 0, 0.5f}));
  EXPECT_EQ(other->GetTransform().LocalScale(), (Vec3{0.5f, 0.5f, 0.5f}));
  EXPECT_EQ(other->GetTransform().LocalEulerAngles(), (Vec3{0, 0, -45}));
  EXPECT_EQ(otherRenderer->GetColor(), (Color{0.2f, 0.4f, 0.6f, 0.0f}));
  EXPECT_EQ(floatValue, 3.0f);
  EXPECT_EQ(vecValue, (Vec3{2, 4, 8}));
  EXPECT_EQ(colorValue, (Color{1, 0.5f, 0.25f, 1}));
  EXPECT_EQ(property, 9.0f);
  // Tweens that have completed are removed by themselves unless SetAutoKill(false) is set.
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, MoveInWorldSpaceUnderAParent) {
  GameObject* parent = Make({10, 0, 0});
  parent->GetTransform().SetLocalScale({2, 2, 1});
  GameObject* child = world.CreateObject("Child", &parent->GetTransform());
  tweens.Move(child, {14, 6, 0}, 0.5f);
  Steps(40);
  ExpectNear(child->GetTransform().Position(), {14, 6, 0}, 1e-5f);
  // The target is in world space, while the parent stands at x = 10 with a scale of 2: (14 - 10) /
  // 2 = 2 and 6 / 2 = 3.
  ExpectNear(child->GetTransform().LocalPosition(), {2, 3, 0}, 1e-5f);
}

TEST_F(TweenTest, DelayReadsStartValuesWhenItEnds) {
  GameObject* object = Make();
  tweens.Move(object, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  engine.Step(0.25);
  EXPECT_EQ(object->GetTransform().Position().x, 0.0f);
  object->GetTransform().SetPosition({6, 0, 0});  // moved by the game during the delay
  engine.Step(0.25);
  EXPECT_EQ(object->GetTransform().Position().x, 6.0f);  // delay just ended: start value read, no time left
  // A quarter of the way from 6 to 10 is 7. Had the start been read when the tween was made, the
  // object would be at 2.5.
  engine.Step(0.25);
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 7.0f);
}

TEST_F(TweenTest, IgnoringTimeScaleUsesUnscaledTime) {
  GameObject* scaled = Make();
  GameObject* unscaled = Make();
  tweens.Move(scaled, {1, 0, 0}, 0.5f);
  // This argument moves the tween to unscaled time. With the time scale at 0 the other tween gets
  // no time at all, and this one still finishes.
  tweens.Move(unscaled, {1, 0, 0}, 0.5f).SetUpdate(true);
  engine.SetTimeScale(0.0f);
  Steps(40);
  EXPECT_EQ(scaled->GetTransform().Position().x, 0.0f);
  EXPECT_EQ(unscaled->GetTransform().Position().x, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Additive moves

TEST_F(TweenTest, OverlappingRelativeMovesAndTheirReversesReturnExactlyToTheStart) {
  // Values for which adding and then subtracting the changes in float does not return to the start.
  const Vec3 start{1.37f, -2.91f, 0.3f};
  GameObject* object = Make(start);
  const Vec3 d1{0.113f, 0.271f, 0.0f};
  const Vec3 d2{-0.333f, 0.051f, 0.017f};
  // The four moves overlap: the first runs from 0 to 0.15 s, the second from 0 to 0.2 s, the third
  // from 0.15 to 0.35 s and the fourth from 0.1 to 0.27 s. They end in a different order from the
  // one they were made in.
  tweens.MoveBy(object, d1, 0.15f).SetEase(Ease::Linear);
  tweens.MoveBy(object, d2, 0.2f).SetEase(Ease::OutBack);
  tweens.MoveBy(object, -d1, 0.2f).SetEase(Ease::Linear).SetDelay(0.15f);
  tweens.MoveBy(object, -d2, 0.17f).SetEase(Ease::InOutSine).SetDelay(0.1f);
  // At 0.15 s: d1 is done, d2 three quarters along its curve, -d2 0.05 s into its own and -d1 just starting.
  Steps(9);
  ExpectNear(object->GetTransform().Position(),
             start + d1 + d2 * EaseValue(Ease::OutBack, 0.75f) - d2 * EaseValue(Ease::InOutSine, 0.05f / 0.17f), 1e-3f);
  // Brings the total to 39 frames, 0.65 s, well past the last end at 0.35 s.
  Steps(30);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // Exact equality is the point of this test. Adding each move's change to the position frame by
  // frame would leave a rounding error, so the moves have to cancel out as a whole.
  EXPECT_EQ(object->GetTransform().Position(), start);
}

TEST_F(TweenTest, MoveByThenMoveBackFromItsCompletionReturnsExactly) {
  // Values for which (start + d) - d is not start in float.
  const Vec3 start{-3.3f, 7.77f, 0};
  GameObject* object = Make(start);
  const Vec3 d{-0.37f, 0.271f, 0};
  tweens.MoveBy(object, d, 0.15f).SetEase(Ease::Linear).OnComplete([&] {
    ExpectNear(object->GetTransform().Position(), start + d, 1e-6f);
    // Made inside the callback, when the first move is already complete. The exact return must
    // hold even though the two moves never run side by side.
    tweens.MoveBy(object, -d, 0.2f).SetEase(Ease::Linear);
  });
  Steps(30);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  EXPECT_EQ(object->GetTransform().Position(), start);
}

TEST_F(TweenTest, RelativeMovesRideOnAnAbsoluteMove) {
  GameObject* object = Make({0, 0, 0});
  const Vec3 target{3.1f, 1.7f, 0};
  const Vec3 bump{0.2f, 0.3f, 0};
  tweens.Move(object, target, 0.5f).SetEase(Ease::Linear);
  tweens.MoveBy(object, bump, 0.125f).SetEase(Ease::Linear);
  tweens.MoveBy(object, -bump, 0.125f).SetEase(Ease::Linear).SetDelay(0.125f);
  // Frames of 1/64 s are exact in binary, so the ends at 0.125 s and 0.25 s fall exactly on a
  // frame.
  Steps(8, 1.0 / 64.0);  // 0.125 s: a quarter of the way, plus the whole bump
  ExpectNear(object->GetTransform().Position(), target * 0.25f + bump, 1e-5f);
  Steps(8, 1.0 / 64.0);  // 0.25 s: half way, the bump undone
  ExpectNear(object->GetTransform().Position(), target * 0.5f, 1e-5f);
  Steps(20, 1.0 / 64.0);
  // The two bumps cancel out, and the absolute move still ends exactly on its own target.
  EXPECT_EQ(object->GetTransform().Position(), target);
}

TEST_F(TweenTest, AbsoluteMoveAfterAFinishedRelativeMoveEndsOnItsTarget) {
  GameObject* object = Make({1, 1, 0});
  tweens.MoveBy(object, {0.5f, 0, 0}, 0.1f);
  Steps(10);
  tweens.Move(object, {4, 4, 0}, 0.1f);
  Steps(10);
  // What the finished relative move added must not be counted on top of the new target, which
  // would put the object at x = 4.5.
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{4, 4, 0}));
}

TEST_F(TweenTest, GameCodeMovingTheObjectDuringARelativeMoveIsKept) {
  GameObject* object = Make({0, 0, 0});
  tweens.MoveBy(object, {1, 0, 0}, 0.5f).SetEase(Ease::Linear);
  engine.Step(0.25);
  // The move stands at (0.5, 0, 0) when the game shifts the object by 5 in y. The tween adds its
  // remaining half to the place it finds, and does not write back a position of its own.
  object->GetTransform().Translate({0, 5, 0});
  engine.Step(0.25);
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{1, 5, 0}));
}

TEST_F(TweenTest, RelativeMoveOfAChildFollowsItsParent) {
  GameObject* parent = Make({0, 0, 0});
  GameObject* child = world.CreateObject("Child", &parent->GetTransform());
  child->GetTransform().SetLocalPosition({1, 0, 0});
  tweens.Move(parent, {0, 10, 0}, 0.5f).SetEase(Ease::Linear);
  tweens.MoveBy(child, {0, 1, 0}, 0.5f).SetEase(Ease::Linear);
  engine.Step(0.25);
  // The parent is half way, at y = 5, and the child has added half of its own 1, giving 5.5.
  ExpectNear(child->GetTransform().Position(), {1, 5.5f, 0}, 1e-5f);
  engine.Step(0.25);
  ExpectNear(child->GetTransform().Position(), {1, 11, 0}, 1e-5f);
  // The relative move works on the local position, which is why the parent's 10 does not appear
  // here.
  EXPECT_EQ(child->GetTransform().LocalPosition(), (Vec3{1, 1, 0}));
}

// ---------------------------------------------------------------------------------------------
// Loops

TEST_F(TweenTest, YoyoLoopsGoBackAndForth) {
  GameObject* object = Make();
  int steps = 0;
  bool completed = false;
  tweens.Move(object, {4, 0, 0}, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(4, LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { completed = true; });
  // A loop takes 0.5 s, so there are two steps to a loop. The fourth loop runs backwards, and the
  // tween therefore completes at 0, not at its target.
  const float expected[] = {2, 4, 2, 0, 2, 4, 2, 0};  // every 0.25 s
  for (int i = 0; i < 8; ++i) {
    engine.Step(0.25);
    EXPECT_EQ(object->GetTransform().Position().x, expected[i]) << "at " << (i + 1) * 0.25 << " s";
    // The number of whole loops finished: 0 after the first step, 1 after the second and 4 after
    // the eighth. The last loop counts as well.
    EXPECT_EQ(steps, (i + 1) / 2) << "at " << (i + 1) * 0.25 << " s";
  }
  EXPECT_TRUE(completed);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, RestartLoopsStartOverAndEndOnTheTarget) {
  GameObject* object = Make();
  int steps = 0;
  int completions = 0;
  Tween tween = tweens.Move(object, {4, 0, 0}, 0.5f)
                    .SetEase(Ease::Linear)
                    .SetLoops(2, LoopType::Restart)
                    .OnStepComplete([&] { ++steps; })
                    .OnComplete([&] { ++completions; });
  // At 0.5 s one loop ends and the next begins, and the object shows the start of the next, 0.
  // Just the end of the last loop leaves it on the target.
  const float expected[] = {2, 0, 2, 4};
  for (int i = 0; i < 4; ++i) {
    engine.Step(0.25);
    EXPECT_EQ(object->GetTransform().Position().x, expected[i]) << "at " << (i + 1) * 0.25 << " s";
  }
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, EndlessYoyoKeepsGoingAndCompletesAtTheEndOfItsLoop) {
  GameObject* object = Make();
  Tween tween = tweens.Move(object, {1, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  // 25 steps of 0.125 s make 3.125 s, which is 12.5 loops of 0.25 s. Counting from 0, loop 12 is
  // even and so runs forwards.
  Steps(25, 0.125);  // 3.125 s: loop 12 (forward), half way
  EXPECT_TRUE(tween.IsPlaying());
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 0.5f);
  EXPECT_EQ(tween.Duration(), std::numeric_limits<float>::infinity());
  // An endless tween has no end to jump to, so it goes to the end of the loop it is in. This loop
  // runs forwards and ends at 1.
  tween.Complete();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(object->GetTransform().Position().x, 1.0f);
}

TEST_F(TweenTest, YoyoSequenceReturnsThroughItsItems) {
  GameObject* object = Make();
  std::vector<long long> callbackFrames;
  Sequence sequence = tweens.NewSequence();
  sequence.Append(tweens.Move(object, {2, 0, 0}, 0.25f).SetEase(Ease::Linear))
      .Append(tweens.Move(object, {2, 2, 0}, 0.25f).SetEase(Ease::Linear))
      .InsertCallback(0.125f, [&] { callbackFrames.push_back(Frame()); })
      .SetLoops(2, LoopType::Yoyo);
  // The sequence is 0.5 s long and is read every 0.25 s: the end of the first move, the end of the
  // second, then the same way back. Going back, each move has to return the object to the start it
  // had captured.
  const Vec3 expected[] = {{2, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 0, 0}};
  for (const Vec3& at : expected) {
    engine.Step(0.25);
    EXPECT_EQ(object->GetTransform().Position(), at);
  }
  EXPECT_FALSE(sequence.IsActive());
  // Passed on the way there (frame 1) and again on the way back (frame 4).
  EXPECT_EQ(callbackFrames, (std::vector<long long>{1, 4}));
}

// ---------------------------------------------------------------------------------------------
// Sequences

TEST_F(TweenTest, SequenceItemsAndCallbacksHappenOnTime) {
  GameObject* a = Make();
  GameObject* b = Make();
  GameObject* c = Make();
  struct Fired {
    std::string what;
    long long frame;
    float elapsed;
  };
  std::vector<Fired> fired;
  Sequence sequence = tweens.NewSequence();
  // The text is copied into the callback, which runs long after this call. The list and the
  // sequence are captured by reference, so the callback sees the elapsed time at the moment it
  // fires.
  const auto note = [&](std::string what) {
    return [&, what] { fired.push_back({what, Frame(), sequence.Elapsed()}); };
  };
  // The layout: a runs from 0 to 0.25 s, and b is joined to it at 0 and ends at 0.1 s. The
  // interval moves the end to 0.3 s, where the appended callback goes. The inserted move of c runs
  // from 0.5 to 0.6 s and sets the duration. At 60 frames a second 0.25 s is frame 15, 0.3 s is
  // frame 18 and 0.6 s is frame 36.
  sequence.Append(tweens.Move(a, {1, 0, 0}, 0.25f).OnComplete(note("a done")))
      .Join(tweens.Move(b, {1, 0, 0}, 0.1f).OnStart(note("b start")))
      .AppendInterval(0.05f)
      .AppendCallback(note("after interval"))
      .Insert(0.5f, tweens.Move(c, {1, 0, 0}, 0.1f).OnStart(note("c start")).OnComplete(note("c done")))
      .InsertCallback(0.1f, note("at 0.1"))
      .InsertCallback(0.0f, note("at 0"))
      .OnComplete(note("sequence done"));
  EXPECT_FLOAT_EQ(sequence.Duration(), 0.6f);
  Steps(60);
  // Frames of 1/60 s: each event fires in the first frame whose elapsed time reaches it.
  const std::vector<std::pair<std::string, long long>> expected = {
      // Items reach a callback's time before it fires, so b (starting at 0) starts before the callback at 0.
      {"b start", 1},         {"at 0", 1},     {"at 0.1", 6},  {"a done", 15},
      {"after interval", 18}, {"c start", 30}, {"c done", 36}, {"sequence done", 36}};
  // Stops the test here if events are missing, because the loop and the lines after it index into
  // the list.
  ASSERT_EQ(fired.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(fired[i].what, expected[i].first);
    EXPECT_EQ(fired[i].frame, expected[i].second) << fired[i].what;
  }
  // The inserted callback saw the sequence at (just past) its time.
  EXPECT_GE(fired[2].elapsed, 0.1f - 1e-6f);
  EXPECT_LT(fired[2].elapsed, 0.1f + 1.0f / 60.0f);
  EXPECT_EQ(c->GetTransform().Position(), (Vec3{1, 0, 0}));
}

TEST_F(TweenTest, AppendedMoveStartsWhereThePreviousEnded) {
  GameObject* object = Make({0, 0, 0});
  Sequence sequence = tweens.NewSequence();
  // PrependInterval is called last and still goes to the front, pushing both moves back by 0.25 s.
  // They then run from 0.25 to 0.5 s and from 0.5 to 0.75 s.
  sequence.Append(tweens.Move(object, {1, 0, 0}, 0.25f).SetEase(Ease::Linear))
      .Append(tweens.Move(object, {1, 1, 0}, 0.25f).SetEase(Ease::Linear))
      .PrependInterval(0.25f);
  engine.Step(0.25);
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{0, 0, 0}));
  engine.Step(0.25);
  engine.Step(0.125);
  // At 0.625 s the second move is half way. Its x is already 1 because it read its start when its
  // turn came; read when it was made, x would be 0.5.
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{1, 0.5f, 0}));
}

TEST_F(TweenTest, CompletingASequenceFiresTheSkippedCallbacksInOrder) {
  GameObject* object = Make();
  std::vector<std::string> fired;
  Sequence sequence = tweens.NewSequence();
  sequence.AppendCallback([&] { fired.push_back("first"); })
      .Append(tweens.Move(object, {5, 0, 0}, 1.0f).OnComplete([&] { fired.push_back("move done"); }))
      .AppendCallback([&] { fired.push_back("last"); })
      .InsertCallback(0.5f, [&] { fired.push_back("middle"); })
      .OnComplete([&] { fired.push_back("complete"); })
      .OnKill([&] { fired.push_back("kill"); });
  engine.Step(0.25);
  // The first callback fired in the frame before and must not fire again. The jump passes 0.5 s
  // and then the end at 1 s, so the rest comes in order of time, with the sequence's own complete
  // and kill last.
  sequence.Complete();
  EXPECT_EQ(fired, (std::vector<std::string>{"first", "middle", "move done", "last", "complete", "kill"}));
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{5, 0, 0}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, RestartLoopedSequenceReplaysItsItemsAndCallbacks) {
  GameObject* object = Make();
  int callbacks = 0;
  Sequence sequence = tweens.NewSequence();
  // Each of the three loops is 0.5 s long, with the callback in its middle, so it is due at 0.25,
  // 0.75 and 1.25 s.
  sequence.Append(tweens.Move(object, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.25f, [&] { ++callbacks; })
      .SetLoops(3);
  engine.Step(0.25);
  EXPECT_EQ(object->GetTransform().Position().x, 0.5f);
  engine.Step(0.25);
  engine.Step(0.25);  // into the second loop, half way
  EXPECT_EQ(object->GetTransform().Position().x, 0.5f);
  EXPECT_EQ(callbacks, 2);
  // Brings the total to 1.75 s, past the end at 1.5 s. The third callback comes on the way and
  // none after it.
  Steps(4, 0.25);
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(object->GetTransform().Position().x, 1.0f);
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, NestedSequencePlaysInsideItsParent) {
  GameObject* object = Make();
  std::vector<std::string> fired;
  Sequence inner = tweens.NewSequence();
  inner.Append(tweens.Move(object, {1, 1, 0}, 0.25f).SetEase(Ease::Linear)).AppendCallback([&] {
    fired.push_back("inner end");
  });
  Sequence outer = tweens.NewSequence();
  outer.Append(tweens.Move(object, {1, 0, 0}, 0.25f).SetEase(Ease::Linear)).Append(inner).AppendCallback([&] {
    fired.push_back("outer end");
  });
  EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);
  engine.Step(0.25);
  engine.Step(0.125);
  // At 0.375 s the outer sequence is half way through the inner one, whose move starts from where
  // the outer's first move ended.
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{1, 0.5f, 0}));
  engine.Step(0.125);
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{1, 1, 0}));
  // Both callbacks are due at 0.5 s. The inner sequence finishes its own items before the outer
  // goes on to the next one.
  EXPECT_EQ(fired, (std::vector<std::string>{"inner end", "outer end"}));
}

TEST_F(TweenTest, ItemsOfASequenceAreControlledOnlyByIt) {
  GameObject* object = Make();
  Tween item = tweens.Move(object, {1, 0, 0}, 0.5f).SetId(3);
  Sequence sequence = tweens.NewSequence();
  sequence.Append(item);
  LogCapture log;
  // Once appended, the item is run by its sequence. Kill and Pause on its own handle are refused
  // with a log line, and it stays active.
  item.Kill();
  item.Pause();
  EXPECT_TRUE(item.IsActive());
  EXPECT_TRUE(log.Contains("inside a sequence"));
  EXPECT_EQ(tweens.Kill(3), 0);  // ids of nested items are not searched
  // Refused: adding to a sequence that has started, or nesting an item twice.
  engine.Step();
  sequence.Append(tweens.Value(0.0f, 1.0f, 0.5f, [](float) {}));
  Sequence other = tweens.NewSequence();
  other.Append(item);
  // One line at least for each of the four refusals: Kill, Pause, the late Append and the second
  // nesting of the item.
  EXPECT_GE(log.LineCount(), 4);
  // The refused calls must have left the item unharmed, so it still reaches its target when the
  // sequence runs on.
  Steps(40);
  EXPECT_EQ(object->GetTransform().Position(), (Vec3{1, 0, 0}));
}

// ---------------------------------------------------------------------------------------------
// Control

TEST_F(TweenTest, KillByIdWithAndWithoutCompleting) {
  GameObject* a = Make();
  GameObject* b = Make();
  GameObject* c = Make();
  std::vector<std::string> fired;
  tweens.Move(a, {1, 0, 0}, 1.0f).SetId(7).OnComplete([&] { fired.push_back("a complete"); }).OnKill([&] {
    fired.push_back("a kill");
  });
  tweens.Move(b, {1, 0, 0}, 1.0f).SetId(7);
  tweens.Move(c, {1, 0, 0}, 1.0f).SetId(8).OnComplete([&] { fired.push_back("c complete"); }).OnKill([&] {
    fired.push_back("c kill");
  });
  engine.Step(0.25);
  // Serves for b as well, since both moves have the same start, target, duration and ease.
  const float stoppedAt = a->GetTransform().Position().x;
  EXPECT_TRUE(tweens.IsTweening(7));
  // Returns how many tweens were killed. Without the second argument they stop where they are and
  // their OnComplete does not run.
  EXPECT_EQ(tweens.Kill(7), 2);
  EXPECT_FALSE(tweens.IsTweening(7));
  // With true the tween is first completed, which puts it on its target, and then killed: "c
  // complete" is noted before "c kill".
  EXPECT_EQ(tweens.Kill(8, true), 1);
  EXPECT_EQ(c->GetTransform().Position().x, 1.0f);
  Steps(10);
  EXPECT_EQ(a->GetTransform().Position().x, stoppedAt);
  EXPECT_EQ(b->GetTransform().Position().x, stoppedAt);
  EXPECT_EQ(fired, (std::vector<std::string>{"a kill", "c complete", "c kill"}));
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
  GameObject* a = Make();
  GameObject* b = Make();
  auto* renderer = b->AddComponent<SpriteRenderer>();
  tweens.Move(a, {1, 0, 0}, 1.0f);
  tweens.Scale(a, 2.0f, 1.0f);
  tweens.Fade(renderer, 0.0f, 1.0f);
  Sequence owned = tweens.NewSequence().SetTarget(a);
  EXPECT_TRUE(tweens.IsTweening(a));
  // The three are the move, the scale and the empty sequence, which belongs to a through SetTarget
  // alone. The objects end on their targets because completing is asked for.
  EXPECT_EQ(tweens.Kill(a, true), 3);
  EXPECT_EQ(a->GetTransform().LocalScale(), (Vec3{2, 2, 2}));
  EXPECT_FALSE(owned.IsActive());
  EXPECT_FALSE(tweens.IsTweening(a));
  EXPECT_TRUE(tweens.IsTweening(renderer));  // a sprite renderer's tween is its own
  // An id that no tween carries is no error; nothing is completed.
  EXPECT_EQ(tweens.Complete(123), 0);
}

TEST_F(TweenTest, PauseGotoRestartAndKeepingAfterCompletion) {
  GameObject* object = Make();
  int completions = 0;
  // Kept after completion, so that the handle can still be asked and restarted further down.
  Tween tween =
      tweens.Move(object, {4, 0, 0}, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnComplete([&] { ++completions; });
  engine.Step(0.25);
  tween.Pause();
  Steps(5, 0.25);
  EXPECT_EQ(object->GetTransform().Position().x, 1.0f);
  EXPECT_FALSE(tween.IsPlaying());
  EXPECT_EQ(tween.Elapsed(), 0.25f);
  // Goto moves the tween without starting it: it is still paused afterwards. With true as the
  // second argument, as below, it also plays on.
  tween.Goto(0.75f);
  EXPECT_EQ(object->GetTransform().Position().x, 3.0f);
  EXPECT_FALSE(tween.IsPlaying());
  tween.Goto(0.5f, true);
  EXPECT_EQ(object->GetTransform().Position().x, 2.0f);
  // From 0.5 s two quarters reach the end at 1 s, which is the first completion; the earlier jumps
  // caused none.
  Steps(2, 0.25);
  EXPECT_EQ(object->GetTransform().Position().x, 4.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_TRUE(tween.IsComplete());
  // Restart goes back to the captured start (not to where the object is) and plays again.
  tween.Restart();
  EXPECT_EQ(object->GetTransform().Position().x, 0.0f);
  Steps(4, 0.25);
  EXPECT_EQ(object->GetTransform().Position().x, 4.0f);
  EXPECT_EQ(completions, 2);
  tween.Kill();
  EXPECT_FALSE(tween.IsActive());
}

// ---------------------------------------------------------------------------------------------
// Frame timing

TEST_F(TweenTest, ATweenDoesNotMoveInTheFrameItWasMade) {
  GameObject* object = Make();
  GameObject* fromCallback = Make();
  auto* hook = object->AddComponent<UpdateHook>();
  std::vector<float> xs;
  hook->onUpdate = [&] {
    // The hook runs in each frame, and the condition makes the tween just once.
    if (Frame() == 2) {
      tweens.Move(object, {1, 0, 0}, 2.0f / 60.0f).SetEase(Ease::Linear).OnComplete([&] {
        // Made inside Advance (frame 4): first moves in frame 5.
        tweens.Move(fromCallback, {1, 0, 0}, 1.0f / 60.0f).SetEase(Ease::Linear);
      });
    }
  };
  for (int frame = 1; frame <= 5; ++frame) {
    engine.Step();
    xs.push_back(object->GetTransform().Position().x);
    // Checked inside the loop, since by the time it ends the callback's tween has already moved in
    // frame 5.
    if (frame == 4) {
      EXPECT_EQ(fromCallback->GetTransform().Position().x, 0.0f);
    }
  }
  // Made in frame 2's Update: still in frame 2, half way in frame 3, there in frame 4.
  EXPECT_EQ(xs, (std::vector<float>{0, 0, 0.5f, 1, 1}));
  EXPECT_EQ(fromCallback->GetTransform().Position().x, 1.0f);
}

TEST_F(TweenTest, ATweenMadeBetweenFramesMovesInTheNextFrame) {
  GameObject* object = Make();
  tweens.Move(object, {1, 0, 0}, 2.0f / 60.0f).SetEase(Ease::Linear);
  engine.Step();
  // No frame was running when the tween was made, so there is none to sit out: the first step
  // already covers half of its two frames.
  EXPECT_FLOAT_EQ(object->GetTransform().Position().x, 0.5f);
}

TEST_F(TweenTest, CallbacksMayKillCompleteAndMakeTweens) {
  GameObject* a = Make();
  GameObject* b = Make();
  GameObject* c = Make();
  // Declared ahead of the callbacks, which capture them by reference and use them after they have
  // been assigned.
  Tween later;
  Tween self;
  int updates = 0;
  int bCompletions = 0;
  self = tweens.Move(a, {1, 0, 0}, 1.0f).OnUpdate([&] {
    ++updates;
    self.Kill();
    // The second call goes through a handle whose tween has just been killed, inside that tween's
    // own callback, and must do nothing.
    self.Kill();
    later.Complete();  // completes although its turn has not come yet this frame
  });
  later = tweens.Move(c, {1, 0, 0}, 1.0f);
  // Three frames long. It completes in the third and is restarted there, so after five frames it
  // is under way again with one completion counted.
  Tween bTween = tweens.Move(b, {1, 0, 0}, 0.05f);
  bTween.OnComplete([&] {
    ++bCompletions;
    bTween.Restart();  // back to the start from inside its own completion
  });
  Steps(5);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(self.IsActive());
  EXPECT_EQ(c->GetTransform().Position().x, 1.0f);
  EXPECT_FALSE(later.IsActive());
  EXPECT_EQ(bCompletions, 1);
  EXPECT_TRUE(bTween.IsPlaying());
  EXPECT_LT(b->GetTransform().Position().x, 1.0f);
}

TEST_F(TweenTest, AdvanceFromACallbackIsRefused) {
  LogCapture log;
  // The setter is called from within Advance, so this would start a second pass inside the first.
  // The call is refused with a log line.
  tweens.Value(0.0f, 1.0f, 1.0f, [&](float) { tweens.Advance(1.0f, 1.0f); });
  engine.Step();
  EXPECT_TRUE(log.Contains("Advance refused"));
}

// ---------------------------------------------------------------------------------------------
// Handles and lifetimes

TEST_F(TweenTest, StaleHandlesDoNothing) {
  GameObject* object = Make();
  Tween finished = tweens.Move(object, {1, 0, 0}, 0.05f);
  // Five frames are 0.083 s, enough for the 0.05 s tween to complete and for its handle to go
  // stale.
  Steps(5);
  ASSERT_FALSE(finished.IsActive());
  // A new tween most likely takes the freed slot; the stale handle must not reach it.
  int completions = 0;
  Tween fresh = tweens.Move(object, {2, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  finished.Kill();
  finished.Complete();
  finished.Pause();
  finished.Goto(0.2f);
  finished.Restart();
  // If one of these calls reached the new tween, its ease, delay or loops would alter the position
  // checked below, or FAIL would run on completion.
  finished.SetEase(Ease::InBack).SetDelay(5).SetLoops(3).SetId(1).OnComplete([] { FAIL(); });
  finished.SetRelative();
  // A handle that never had a tween has to behave like a stale one: calls do nothing and queries
  // give false or 0.
  Tween none;
  none.Kill(true);
  none.SetLoops(2).OnComplete([] {});
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.Elapsed(), 0.0f);
  Sequence noSequence;
  // Appending a live tween to an empty sequence handle must not take it over: fresh still runs by
  // itself below.
  noSequence.Append(fresh).AppendCallback([] {});
  EXPECT_FALSE(finished.IsPlaying());
  EXPECT_EQ(finished.Duration(), 0.0f);
  EXPECT_FALSE(finished == fresh);
  // Half of the 0.5 s duration takes the object from 1, where the first tween left it, to 1.5.
  engine.Step(0.25);
  EXPECT_EQ(object->GetTransform().Position().x, 1.5f);  // linear, no delay: the stale calls changed nothing
  Steps(2, 0.25);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, TweenOnADestroyedObjectEndsQuietly) {
  GameObject* object = Make();
  auto* renderer = object->AddComponent<SpriteRenderer>();
  GameObject* survivor = Make();
  int callbacks = 0;
  const auto count = [&] { ++callbacks; };
  Tween move = tweens.Move(object, {1, 0, 0}, 1.0f).OnComplete(count).OnKill(count);
  Tween fade = tweens.Fade(renderer, 0.0f, 1.0f).OnKill(count);
  // A value tween has no object of its own. SetTarget ties it to the renderer, so that it ends
  // together with it.
  Tween value = tweens.Value(0.0f, 1.0f, 1.0f, [&](float) { ++callbacks; }).SetTarget(renderer);
  Tween property = tweens
                       .To(
                           renderer, [&] { return 0.0f; }, [&](float) { ++callbacks; }, 1.0f, 1.0f)
                       .SetDelay(0.5f);
  // A sequence mixing the doomed object with a survivor ends as a whole: its callbacks may refer to either.
  Sequence sequence = tweens.NewSequence();
  sequence.Append(tweens.Move(survivor, {1, 0, 0}, 0.1f))
      .Append(tweens.Move(object, {0, 1, 0}, 0.1f))
      .InsertCallback(0.5f, count)
      .OnKill(count);
  engine.Step();
  const int before = callbacks;
  world.Destroy(object);
  engine.Step();  // still there during this frame; freed at its end
  EXPECT_TRUE(move.IsActive());
  // The count is taken after the last frame in which the object still exists, so calls made during
  // that frame are allowed.
  const int duringLastFrame = callbacks;
  engine.Step();
  Steps(60);
  // Not even the OnKill callbacks run, since what they refer to may be gone with the object.
  EXPECT_EQ(callbacks, duringLastFrame);
  EXPECT_GE(duringLastFrame, before);
  for (const TweenHandle* handle :
       std::initializer_list<const TweenHandle*>{&move, &fade, &value, &property, &sequence}) {
    EXPECT_FALSE(handle->IsActive());
  }
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // The survivor's own move needs six frames and got two before the sequence was dropped, so it
  // must have stopped short.
  EXPECT_LT(survivor->GetTransform().Position().x, 1.0f);
}

TEST_F(TweenTest, CapacityOnlyReserves) {
  // Both numbers are exceeded below, with 1600 moves and 600 sequences, to show that they are no
  // limit.
  tweens.SetCapacity(1000, 500);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 1600; ++i) objects.push_back(Make());
  for (int i = 0; i < 1600; ++i) tweens.Move(objects[size_t(i)], {1, 0, 0}, 0.1f);
  for (int i = 0; i < 600; ++i) tweens.NewSequence().AppendInterval(0.1f);
  // 1600 moves and 600 sequences. The interval inside a sequence does not count as a tween of its
  // own.
  EXPECT_EQ(tweens.ActiveCount(), 2200);
  Steps(10);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  for (GameObject* object : objects) ASSERT_EQ(object->GetTransform().Position(), (Vec3{1, 0, 0}));
}

TEST(TweenManagerTest, WorksWithoutAnEngineAndWithoutTargets) {
  TweenManager tweens;
  std::vector<float> values;
  tweens.Value(0.0f, 1.0f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  // With no engine to do it, the test advances the manager by hand. Two calls of 0.25 s give 0.5
  // and 1; the third finds the tween finished, so its setter is not called again.
  tweens.Advance(0.25f, 0.25f);
  tweens.Advance(0.25f, 0.25f);
  tweens.Advance(0.25f, 0.25f);
  EXPECT_EQ(values, (std::vector<float>{0.5f, 1.0f}));
  LogCapture log;
  // A null object is refused: the handle that comes back is inactive, and a log line names the
  // call.
  EXPECT_FALSE(tweens.Move(nullptr, {}, 1.0f).IsActive());
  EXPECT_FALSE(tweens.Path(nullptr, {{1, 0, 0}}, 1.0f).IsActive());
  EXPECT_TRUE(log.Contains("Move refused"));
}

}  // namespace
}  // namespace engine

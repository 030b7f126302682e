/*
 * Checks the skeletal animation code from file text to sprites, and the simpler trigger-driven
 * animator. A small XML skeleton is parsed into shared data, which a pose samples at a given time
 * and an animation state advances and applies to a pose; the component tests run the same data
 * through an engine object with one child per slot. Local bone values are ready right after
 * applying an animation, while world placements are read after a separate world update. Bones and
 * slots are addressed by their order in the text, so index 1 is the arm in both lists. Reordering
 * the test skeleton would silently change what many checks look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/animation_state.h"
#include "platform/anim/animator.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_pose.h"
#include "platform/anim/skeleton_reader.h"
#include "platform/engine/engine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

using engine::anim::AnimationState;
using engine::anim::ReadSkeleton;
using engine::anim::SkeletonPose;

// Two bones (the arm hangs off the body, turned 90 degrees), one slot each, and animations whose values are easy
// to predict: "swing" keys the arm's rotation linearly, "step" stepped, "ease" on a Bezier curve.
constexpr const char* kSkeleton = R"(<skeleton name="test" size="200,200">
  <bone name="body" pos="10,20"/>
  <bone name="arm" parent="body" pos="30,0" rotation="90" scale="2,2"/>
  <slot name="body" bone="body" attachment="torso"/>
  <slot name="arm" bone="arm" attachment="hand"/>
  <attachment name="torso" slot="body" sprite="Torso" size="40,40"/>
  <attachment name="hand" slot="arm" sprite="Hand" pos="5,0" size="10,10"/>
  <attachment name="fist" slot="arm" sprite="Fist" size="10,10"/>
  <animation name="swing" duration="1">
    <rotate bone="arm"><key time="0" value="0"/><key time="1" value="40"/></rotate>
    <translate bone="body"><key time="0" value="0,0"/><key time="1" value="10,-10"/></translate>
  </animation>
  <animation name="step" duration="1">
    <rotate bone="arm"><key time="0" value="0" curve="stepped"/><key time="0.5" value="40"/></rotate>
    <attachment slot="arm"><key time="0.25" value="fist"/></attachment>
  </animation>
  <animation name="ease" duration="1">
    <rotate bone="arm"><key time="0" value="0" curve="0.42,0,0.58,1"/><key time="1" value="100"/></rotate>
  </animation>
</skeleton>)";

// Parses the text afresh on each call, so no test shares data with another. A problem fails the
// test without stopping it, and front() is evaluated only in that failing case, when the list has
// an entry.
std::shared_ptr<const engine::anim::SkeletonData> TestSkeleton() {
  const engine::anim::SkeletonReadResult read = ReadSkeleton(kSkeleton, "test.xml");
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  return read.data;
}

// Samples one animation on a fresh pose, so nothing carries over between calls. The result is the
// arm's own rotation relative to the body, with the keyed value added to the setup 90: "swing" at
// 0.25 gives 90 + 10 = 100.
float ArmRotationAt(const char* animation, float time) {
  const auto data = TestSkeleton();
  SkeletonPose pose(data);
  pose.Apply(*data->FindAnimation(animation), time);
  return pose.Local(1).rotation;
}

TEST(SkeletonPoseTest, ABoneTurnsAsItsCurveSays) {
  // Linear: a quarter of the way, a quarter of the change (on top of the setup rotation of 90).
  EXPECT_NEAR(ArmRotationAt("swing", 0.25f), 100.0f, 1e-4f);
  // Stepped: the first value holds until the next key, then the next value.
  EXPECT_NEAR(ArmRotationAt("step", 0.49f), 90.0f, 1e-4f);
  // The key's own time already belongs to the new value: 90 + 40 = 130.
  EXPECT_NEAR(ArmRotationAt("step", 0.5f), 130.0f, 1e-4f);
  // Bezier ease-in-out: slow at first (below linear), symmetric about the middle, fast in between.
  EXPECT_LT(ArmRotationAt("ease", 0.2f), 90.0f + 20.0f - 5.0f);
  // The curve's control points mirror each other, so half the time gives half the change: 90 + 50
  // = 140.
  EXPECT_NEAR(ArmRotationAt("ease", 0.5f), 140.0f, 0.05f);
  // The same symmetry away from the middle: what is gained by 0.2 equals what is still to come at
  // 0.8. The wider tolerance leaves room for an approximated curve.
  EXPECT_NEAR(ArmRotationAt("ease", 0.8f) - 90.0f, 100.0f - (ArmRotationAt("ease", 0.2f) - 90.0f), 0.05f);
  // Before the first key the first value, after the last key the last.
  EXPECT_NEAR(ArmRotationAt("swing", 5.0f), 130.0f, 1e-4f);
}

TEST(SkeletonPoseTest, WorldPlacementComposesDownTheHierarchy) {
  const auto data = TestSkeleton();
  SkeletonPose pose(data);
  pose.Apply(*data->FindAnimation("swing"), 1.0f);  // body moved by (10, -10); arm turned to 130 degrees
  // World placements are computed here from the local ones, so this has to come after Apply and
  // before World is read.
  pose.UpdateWorld();
  const engine::anim::WorldTransform& arm = pose.World(1);
  // The arm's origin: body (20, 10) plus its offset (30, 0) in the body's space.
  EXPECT_NEAR(arm.x, 50.0f, 1e-4f);
  // The body's height is 20 - 10 = 10, and the arm's offset adds nothing to it because the body is
  // not turned.
  EXPECT_NEAR(arm.y, 10.0f, 1e-4f);
  // The body has no rotation, so the arm's world angle equals its local one, 90 + 40.
  EXPECT_NEAR(arm.RotationDegrees(), 130.0f, 1e-3f);
  EXPECT_NEAR(arm.Scale().x, 2.0f, 1e-4f);
  // The hand, 5 along the arm's x axis, scaled by 2, turned 130 degrees.
  const engine::Vec2 hand = arm.Apply({5.0f, 0.0f});
  // The attachment offset of 5 becomes a length of 10 under the arm's scale of 2, so the expected
  // point lies 10 from the arm's origin at 130 degrees.
  const float radians = 130.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(hand.x, 50.0f + 10.0f * std::cos(radians), 1e-3f);
  EXPECT_NEAR(hand.y, 10.0f + 10.0f * std::sin(radians), 1e-3f);
}

// Covers both ways to hear of a completion: the handler shared by the whole state and the callback
// handed over with a single animation.
TEST(AnimationStateTest, LoopsCompleteOncePerLoopAndOneShotsOnce) {
  const auto data = TestSkeleton();
  AnimationState state(data);
  std::vector<std::string> completed;
  state.onComplete = [&completed](int, const std::string& name) { completed.push_back(name); };
  int ownCalls = 0;
  ASSERT_TRUE(state.SetAnimation(0, "swing", true, [&ownCalls] { ++ownCalls; }));
  // Stopping half way through the third loop keeps the count clear of rounding: the ends at 1 s
  // and 2 s are well behind, and the one at 3 s is far off.
  for (int frame = 0; frame < 150; ++frame) state.Update(1.0f / 60.0f);  // 2.5 loops
  EXPECT_EQ(completed, (std::vector<std::string>{"swing", "swing"}));
  EXPECT_EQ(ownCalls, 2);

  completed.clear();
  ASSERT_TRUE(state.SetAnimation(0, "step", false));
  // Three seconds for a one-second animation, so a one-shot that wrongly repeated would be
  // reported more than once.
  for (int frame = 0; frame < 180; ++frame) state.Update(1.0f / 60.0f);
  EXPECT_EQ(completed, (std::vector<std::string>{"step"}));
  // The finished one-shot holds its end.
  SkeletonPose pose(data);
  // The pose is new, so the 130 degrees and the fist can come only from the state still applying
  // the finished animation.
  state.Apply(pose);
  EXPECT_NEAR(pose.Local(1).rotation, 130.0f, 1e-4f);
  EXPECT_EQ(pose.SlotAttachment(1), data->FindAttachment("fist"));

  // Replaced before its end: no completion.
  completed.clear();
  // Neither animation reaches its end: "swing" gets 0.5 s of its 1 s, then "ease" gets 0.2 s.
  state.SetAnimation(0, "swing", false);
  state.Update(0.5f);
  state.SetAnimation(0, "ease", true);
  state.Update(0.2f);
  EXPECT_TRUE(completed.empty());
  EXPECT_FALSE(state.SetAnimation(0, "missing", true));
  // Track numbers start at 0, so kMaxTracks itself is already out of range and is refused.
  EXPECT_FALSE(state.SetAnimation(AnimationState::kMaxTracks, "swing", true));
}

TEST(AnimationStateTest, AQueuedAnimationFollowsAndACallbackMayReplaceIt) {
  const auto data = TestSkeleton();
  AnimationState state(data);
  state.SetAnimation(0, "step", false);
  state.AddAnimation(0, "swing", true, 0.0f);  // after "step" has played once
  state.Update(0.9f);
  EXPECT_EQ(state.Current(0)->name, "step");
  // The total is now 1.1 s: "step" ends at 1.0 and the remaining 0.1 s goes to "swing".
  state.Update(0.2f);
  EXPECT_EQ(state.Current(0)->name, "swing");
  EXPECT_NEAR(state.TrackTime(0), 0.1f, 1e-5f);  // the time past the end carries over

  // A completion callback that sets the next animation (as "happly" returns to "idle").
  state.SetAnimation(0, "step", false, [&state] { state.SetAnimation(0, "ease", true); });
  // Lands exactly on the duration, which counts as completed. The callback replaces the current
  // animation while Update is still running, so Update must not put the finished one back
  // afterwards.
  state.Update(1.0f);
  EXPECT_EQ(state.Current(0)->name, "ease");
  EXPECT_TRUE(state.IsLooping(0));
}

// Broken files: each gives one clear line naming the file and its line, and what survives is drawable.
TEST(SkeletonReaderTest, BrokenFilesAreReportedAndNeverCrash) {
  // One broken text and its expected outcome; drawable says whether the reader still returns data
  // besides its problems.
  struct Case {
    const char* what;
    std::string text;
    const char* expected;  // a piece of the first problem line
    bool drawable;
  };
  // 300 bones, 44 more than the limit of 256.
  const std::string manyBones = [] {
    std::string text = "<skeleton name='x'>";
    for (int i = 0; i < 300; ++i) text += "<bone name='b" + std::to_string(i) + "'/>";
    return text + "</skeleton>";
  }();
  // 2000 keys in one timeline, 976 over the limit. They share one time, so equal key times are
  // exercised as well.
  const std::string manyKeys = [] {
    std::string text = "<skeleton name='x'><bone name='a'/><animation name='n' duration='1'><rotate bone='a'>";
    for (int i = 0; i < 2000; ++i) text += "<key time='0.5' value='1'/>";
    return text + "</rotate></animation></skeleton>";
  }();
  // A file is drawable as long as one usable bone remains. In the cycle neither bone has a parent
  // declared before it, so nothing is left, while the self-parent case keeps 'r'. The extra bone
  // 'k' in some cases gives the file a bone with no bad value.
  const std::vector<Case> cases = {
      {"empty", "", "not readable XML", false},
      {"malformed", "<skeleton><bone name='a'>", "test.xml:1: not readable XML", false},
      {"wrong root", "<package/>", "has no <skeleton> root", false},
      {"no bones", "<skeleton name='x'/>", "no usable bone", false},
      {"bone cycle", "<skeleton><bone name='a' parent='b'/>\n<bone name='b' parent='a'/></skeleton>",
       "test.xml:1: bone 'a': parent 'b' is not a bone declared before it", false},
      {"self parent", "<skeleton><bone name='r'/><bone name='a' parent='a'/></skeleton>",
       "bone 'a': parent 'a' is not a bone declared before it", true},
      {"slot on missing bone", "<skeleton><bone name='r'/><slot name='s' bone='nope'/></skeleton>",
       "slot 's': bone 'nope' does not exist", true},
      {"attachment on missing slot",
       "<skeleton><bone name='r'/><attachment name='a' slot='nope' sprite='X'/></skeleton>",
       "attachment 'a': slot 'nope' does not exist", true},
      {"timeline on missing bone",
       "<skeleton><bone name='r'/><animation name='n' duration='1'><rotate bone='nope'><key time='0' "
       "value='1'/></rotate></animation></skeleton>",
       "<rotate> of bone 'nope': the bone does not exist", true},
      {"absurd size", "<skeleton><bone name='r' pos='1e30,0'/><bone name='k'/></skeleton>",
       "pos=\"1e30,0\" is not two numbers", true},
      {"absurd duration", "<skeleton><bone name='r'/><animation name='n' duration='1e9'/></skeleton>",
       "duration=\"1e9\" is not a number", true},
      {"not a number", "<skeleton><bone name='r' rotation='nan'/><bone name='k'/></skeleton>",
       "rotation=\"nan\" is not a number", true},
      {"too many bones", manyBones, "more than 256 bones", true},
      {"too many keys", manyKeys, "more than 1024 keys", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const engine::anim::SkeletonReadResult read = ReadSkeleton(c.text, "test.xml");
    // Must stop this test on failure, because the next checks call front(), which is undefined on
    // an empty list.
    ASSERT_FALSE(read.problems.empty());
    EXPECT_NE(read.problems.front().find(c.expected), std::string::npos) << read.problems.front();
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with check.
    EXPECT_EQ(read.problems.front().rfind("test.xml", 0), 0u) << read.problems.front();
    EXPECT_EQ(read.data != nullptr, c.drawable);
    // The report stays short however much is wrong, even with hundreds of surplus keys.
    EXPECT_LE(read.problems.size(), 41u);
    // Oversized files still give data, so what was kept has to respect the limits too.
    if (read.data) {
      EXPECT_LE(read.data->bones.size(), size_t(engine::anim::kMaxBones));
      for (const auto& animation : read.data->animations) {
        for (const auto& timeline : animation.timelines) {
          EXPECT_LE(timeline.keys.size(), size_t(engine::anim::kMaxKeysPerTimeline));
        }
      }
    }
  }
}

TEST(SkeletonAnimationTest, SlotChildrenFollowThePoseAndAMissingFileShowsNothing) {
  engine::Engine engine;
  engine::GameObject* object = engine.GetWorld().CreateObject("Character");
  auto* character = object->AddComponent<engine::SkeletonAnimation>();
  // Creates one child object per slot, two here, each with its own sprite renderer.
  character->SetSkeleton(TestSkeleton());
  ASSERT_EQ(object->GetTransform().ChildCount(), 2);
  engine::SpriteRenderer* arm = character->SlotRenderer(1);
  ASSERT_NE(arm, nullptr);
  EXPECT_EQ(arm->GetSprite()->name, "Hand");
  EXPECT_EQ(arm->SortingOrder(), 1);
  ASSERT_TRUE(character->PlayOnce("step"));
  // 0.3 s is past the attachment key at 0.25 but before the rotation key at 0.5, so the sprite has
  // changed while the arm still has its setup angle.
  character->Advance(0.3f);
  EXPECT_EQ(arm->GetSprite()->name, "Fist");
  // Setup pose of the arm: body (10, 20) + (30, 0) = (40, 20) design px, at 100 px per unit.
  EXPECT_NEAR(arm->GetTransform().LocalPosition().x, 0.4f, 1e-4f);
  EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);

  engine::GameObject* broken = engine.GetWorld().CreateObject("Broken");
  auto* none = broken->AddComponent<engine::SkeletonAnimation>();
  // A failed load leaves the component in place without a skeleton: playing is refused, no slot
  // children appear, and the engine can still step with it in the world.
  EXPECT_FALSE(none->Initialize("UI/Nowhere/missing_SkeletonData"));
  EXPECT_FALSE(none->PlayLoop("idle"));
  EXPECT_EQ(broken->GetTransform().ChildCount(), 0);
  engine.Step();
}

// Completion callbacks must arrive whether or not frames are drawn, since other code may wait on
// them; only the work on the slots is skipped.
TEST(SkeletonAnimationTest, AnEngineThatNeverDrawsKeepsTheTimeButSkipsThePosing) {
  for (const bool draws : {true, false}) {
    SCOPED_TRACE(draws ? "drawn" : "never drawn");
    engine::EngineOptions options;
    options.drawsFrames = draws;
    engine::Engine engine(options);
    auto* character = engine.GetWorld().CreateObject("Character")->AddComponent<engine::SkeletonAnimation>();
    character->SetSkeleton(TestSkeleton());
    int completions = 0;
    ASSERT_TRUE(character->PlayOnce("step", [&completions] { ++completions; }));
    for (int frame = 0; frame < 120; ++frame) engine.Step();
    EXPECT_EQ(completions, 1);
    // The fist is keyed at 0.25, so a drawn character ends with it, while one never drawn still
    // shows the sprite from its setup pose.
    EXPECT_EQ(character->SlotRenderer(1)->GetSprite()->name, draws ? "Fist" : "Hand");
  }
}

TEST(AnimatorTest, ATriggerPlaysItsClipAndActivationRestoresTheRestPose) {
  engine::Engine engine;
  engine::GameObject* object = engine.GetWorld().CreateObject("Bubble");
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  auto* animator = object->AddComponent<engine::Animator>();
  engine::AnimatorClip pop;
  pop.duration = 0.1f;
  pop.scale = 2.0f;
  pop.alpha = 0.0f;
  animator->SetClip("Explode", pop);
  animator->SetTrigger("Explode");
  animator->SetTrigger("Unknown");  // no clip: counted, nothing plays
  // Enough frames to run past the 0.1 s clip; its state and end values then stay until something
  // resets them.
  for (int frame = 0; frame < 12; ++frame) engine.Step();
  EXPECT_EQ(animator->CurrentState(), "Explode");
  EXPECT_EQ(animator->TriggerCount("Unknown"), 1);
  EXPECT_NEAR(object->GetTransform().LocalScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(renderer->GetColor().a, 0.0f, 1e-4f);
  // Switching the object off and on undoes the clip's scale and alpha and clears the trigger
  // counts, so a reused object starts fresh.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_NEAR(object->GetTransform().LocalScale().x, 1.0f, 1e-6f);
  EXPECT_NEAR(renderer->GetColor().a, 1.0f, 1e-6f);
  EXPECT_EQ(animator->TriggerCount("Explode"), 0);
  animator->SetBool("Aim", true);
  EXPECT_TRUE(animator->GetBool("Aim"));
}

}  // namespace

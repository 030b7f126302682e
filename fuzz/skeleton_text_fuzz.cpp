// Feeds arbitrary bytes to the skeleton reader as a skeleton file, then poses and plays every animation it
// read. Any crash, sanitizer report, runaway or broken invariant is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_checks.h"
#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton_pose.h"
#include "platform/anim/skeleton_reader.h"
#include "platform/core/log.h"

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetQuiet(true);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::anim::SkeletonReadResult read = engine::anim::ReadSkeleton(text, "fuzz.xml");
  if (!read.data) {
    // A refusal has to give at least one reason.
    Check(!read.problems.empty());
    return 0;
  }
  const engine::anim::SkeletonData& skeleton = *read.data;
  Check(!skeleton.bones.empty() && int(skeleton.bones.size()) <= engine::anim::kMaxBones);
  // A parent must come before its child, which rules out cycles and lets one forward walk meet
  // parents first. Bone 0 therefore needs a negative parent, meaning none.
  for (size_t i = 0; i < skeleton.bones.size(); ++i) Check(skeleton.bones[i].parent < int(i));
  for (const auto& slot : skeleton.slots) Check(slot.bone >= 0 && size_t(slot.bone) < skeleton.bones.size());
  engine::anim::SkeletonPose pose(read.data);
  // One state serves all animations, so each is set on tracks that still carry what the previous
  // one left there.
  engine::anim::AnimationState state(read.data);
  for (const auto& animation : skeleton.animations) {
    Check(animation.duration >= engine::anim::kMinDuration && animation.duration <= engine::anim::kMaxDuration);
    state.SetAnimation(0, animation.name, true);
    state.AddAnimation(1, animation.name, false, 0.0f);
    // For a duration of 1 these are 0, 0.37, 1 and 2.5: the start, a fixed small value, the exact
    // length and well past it.
    for (float time : {0.0f, 0.37f, animation.duration, animation.duration * 2.5f}) {
      state.Update(time);
      // Resetting first keeps the last pose from leaking into this one; world transforms come last
      // because they depend on what Apply wrote.
      pose.SetToSetupPose();
      state.Apply(pose);
      pose.UpdateWorld();
    }
  }
  return 0;
}

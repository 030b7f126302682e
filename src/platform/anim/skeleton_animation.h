#pragma once
// A character on screen: a skeleton, its animation state and one child object per slot, each with a
// SpriteRenderer. Every Update advances the state by the frame's time, poses the skeleton and writes each slot's
// attachment (sprite), placement and colour into its child (the posing is skipped by an engine whose frames are
// never drawn, EngineOptions::drawsFrames), so the scene renderer (and a UI graph hosting the
// object) draws the character like any other sprites, back to front in slot order.
//
// Units: skeleton design pixels / pixelsPerUnit are the object's local units; the slot children sit at z 0 of the
// object. Sorting: slot i draws with sortingOrder + i on sortingLayer. A slot without an attachment has its
// renderer disabled. Colour: the slot's colour times `color`.
//
// Without a skeleton (a missing or broken file) the component shows nothing and every Play call is refused
// quietly (the file's problem was logged when it was read).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_state.h"
#include "platform/anim/skeleton_pose.h"
#include "platform/core/color.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace engine {

class SpriteRenderer;

class SkeletonAnimation final : public ComponentOf<SkeletonAnimation> {
 public:
  float pixelsPerUnit = 100.0f;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Color color = Color::White();

  // Shows the skeleton of a resource through the engine's skeleton library; false when it cannot be drawn.
  bool Initialize(std::string_view skeletonResource);
  // Shows this skeleton (nullptr: nothing): the slot children are made afresh, the tracks cleared, the setup
  // pose shown.
  void SetSkeleton(std::shared_ptr<const anim::SkeletonData> data);
  const std::shared_ptr<const anim::SkeletonData>& Skeleton() const { return pose_.Data(); }

  anim::AnimationState& State() { return state_; }
  const anim::SkeletonPose& Pose() const { return pose_; }

  // Track 0 shortcuts: loop an animation, or play it once and then call onComplete.
  bool PlayLoop(std::string_view animation);
  bool PlayOnce(std::string_view animation, std::function<void()> onComplete = {});
  bool Play(int track, std::string_view animation, bool loop, std::function<void()> onComplete = {});
  // The name of track 0's animation, "" when none.
  std::string CurrentAnimation() const;

  // Advances the state and redraws the slots (Update does this with the frame's time; tools call it directly).
  void Advance(float deltaSeconds);
  // Poses the slots from the state as it is, without advancing time.
  void Refresh();

  // The renderer of slot `slot`, or nullptr.
  SpriteRenderer* SlotRenderer(int slot) const;

  void Update() override;
  void RemapReferences(const CloneMap& map) override;

 private:
  anim::SkeletonPose pose_;
  anim::AnimationState state_;
  std::vector<SpritePtr> sprites_;              // by attachment
  std::vector<SpriteRenderer*> slotRenderers_;  // by slot
};

}  // namespace engine

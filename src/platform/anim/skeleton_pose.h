#pragma once
// One character's pose: every bone's local placement (setup pose plus what the animations key), every slot's
// attachment and colour, and the bones' world placements in skeleton space composed down the hierarchy.
//
// Posing a frame: SetToSetupPose, apply the animations (AnimationState::Apply), UpdateWorld. Timeline values are
// relative to the setup pose: rotate and translate add to it, scale multiplies it; colour and attachment keys
// set the slot. Before a timeline's first key it holds that key's value, after its last key the last value.

#include <memory>
#include <vector>

#include "platform/anim/skeleton_data.h"

namespace engine::anim {

struct LocalPose {
  Vec2 position = {0.0f, 0.0f};
  float rotation = 0.0f;
  Vec2 scale = {1.0f, 1.0f};
};

// Bone space to skeleton space: p' = (a x + c y + x0, b x + d y + y0).
struct WorldTransform {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  float x = 0.0f, y = 0.0f;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + x, b * p.x + d * p.y + y}; }
  // The angle of the bone's x axis, degrees counter-clockwise.
  float RotationDegrees() const;
  // The lengths of the bone's axes; y is negative when the bone is mirrored.
  Vec2 Scale() const;
};

class SkeletonPose {
 public:
  SkeletonPose() = default;
  explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

  const std::shared_ptr<const SkeletonData>& Data() const { return data_; }

  void SetToSetupPose();
  // Applies every timeline of `animation` at `time` seconds (0..duration).
  void Apply(const AnimationData& animation, float time);
  void UpdateWorld();

  LocalPose& Local(int bone) { return locals_[size_t(bone)]; }
  const WorldTransform& World(int bone) const { return worlds_[size_t(bone)]; }
  int SlotAttachment(int slot) const { return attachments_[size_t(slot)]; }
  Color SlotColor(int slot) const { return colors_[size_t(slot)]; }

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<LocalPose> locals_;
  std::vector<WorldTransform> worlds_;
  std::vector<int> attachments_;
  std::vector<Color> colors_;
};

}  // namespace engine::anim

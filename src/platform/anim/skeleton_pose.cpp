/*
 * Turns keyed timelines into bone placements in two stages: Apply writes local poses, attachments
 * and colours, then UpdateWorld composes the locals into world transforms. World values stay as
 * they were until UpdateWorld runs, so it has to come after the last change to a local pose. A
 * pose without data skips each of these steps, and its arrays stay empty.
 */
#include "platform/anim/skeleton_pose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::anim {

namespace {

constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// The key span holding `time`: the index of the last key at or before it, and the share of the span to the next
// key played (0 before the first key and from the last key on).
struct Span {
  size_t key = 0;
  float share = 0.0f;
  bool between = false;
};

// The keys must not be empty and must ascend in time. The two early returns keep upper_bound away
// from both ends, so key + 1 exists whenever between is true. With keys at 0, 1 and 3, time 2
// finds the key at 3, giving index 1 and a share of (2 - 1) / 2 = 0.5 before the curve.
Span FindSpan(const std::vector<Key>& keys, float time) {
  if (time <= keys.front().time) return {};
  if (time >= keys.back().time) return {keys.size() - 1, 0.0f, false};
  const auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  const size_t index = size_t(next - keys.begin()) - 1;
  const float length = next->time - keys[index].time;
  const float share = length > 0.0f ? (time - keys[index].time) / length : 1.0f;
  return {index, keys[index].curve.Apply(share), true};
}

// The share can leave 0..1 when a Bezier curve overshoots, so the result may lie outside the two
// key values.
float ValueAt(const std::vector<Key>& keys, const Span& span, int channel) {
  const float from = keys[span.key].value[channel];
  if (!span.between) return from;
  return from + (keys[span.key + 1].value[channel] - from) * span.share;
}

}  // namespace

float WorldTransform::RotationDegrees() const { return std::atan2(b, a) * kDegrees; }

// The determinant carries the mirroring that a length cannot show: unrotated axes scaled by 2 and
// -3 give -6 / 2 = -3.
Vec2 WorldTransform::Scale() const {
  const float sx = std::sqrt(a * a + b * b);
  const float determinant = a * d - b * c;
  return {sx, sx > 0.0f ? determinant / sx : 0.0f};
}

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  if (!data_) return;
  locals_.resize(data_->bones.size());
  worlds_.resize(data_->bones.size());
  attachments_.resize(data_->slots.size());
  colors_.resize(data_->slots.size());
  SetToSetupPose();
  UpdateWorld();
}

void SkeletonPose::SetToSetupPose() {
  if (!data_) return;
  for (size_t i = 0; i < locals_.size(); ++i) {
    const BoneData& bone = data_->bones[i];
    locals_[i] = {bone.position, bone.rotation, bone.scale};
  }
  for (size_t i = 0; i < attachments_.size(); ++i) {
    attachments_[i] = data_->slots[i].attachment;
    colors_[i] = data_->slots[i].color;
  }
}

// Each value is built from the setup pose, not the current local, so a later timeline on the same
// target replaces an earlier one instead of adding to it. Targets index the arrays unchecked, so
// the animation must belong to this pose's skeleton.
void SkeletonPose::Apply(const AnimationData& animation, float time) {
  if (!data_) return;
  for (const Timeline& timeline : animation.timelines) {
    const size_t target = size_t(timeline.target);
    const Span span = FindSpan(timeline.keys, time);
    switch (timeline.kind) {
      case TimelineKind::Rotate:
        locals_[target].rotation = data_->bones[target].rotation + ValueAt(timeline.keys, span, 0);
        break;
      case TimelineKind::Translate:
        locals_[target].position = data_->bones[target].position +
                                   Vec2{ValueAt(timeline.keys, span, 0), ValueAt(timeline.keys, span, 1)};
        break;
      case TimelineKind::Scale: {
        const Vec2 setup = data_->bones[target].scale;
        locals_[target].scale = {setup.x * ValueAt(timeline.keys, span, 0), setup.y * ValueAt(timeline.keys, span, 1)};
        break;
      }
      case TimelineKind::Color:
        colors_[target] = {ValueAt(timeline.keys, span, 0), ValueAt(timeline.keys, span, 1),
                           ValueAt(timeline.keys, span, 2), ValueAt(timeline.keys, span, 3)};
        break;
      case TimelineKind::Attachment:
        // Before the first key the slot keeps what it has; from a key on, that key's attachment.
        if (time >= timeline.keys.front().time) attachments_[target] = timeline.keys[span.key].attachment;
        break;
    }
  }
}

void SkeletonPose::UpdateWorld() {
  if (!data_) return;
  for (size_t i = 0; i < locals_.size(); ++i) {
    const LocalPose& local = locals_[i];
    const float radians = local.rotation / kDegrees;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const WorldTransform own{cosine * local.scale.x, sine * local.scale.x, -sine * local.scale.y,
                             cosine * local.scale.y, local.position.x, local.position.y};
    const int parent = data_->bones[i].parent;
    if (parent < 0) {
      worlds_[i] = own;
      continue;
    }
    // Parents come first, so the parent's world placement is already this frame's.
    const WorldTransform& p = worlds_[size_t(parent)];
    // This is parent times own. A parent turned 90 degrees at (10, 0) puts a child with local
    // position (5, 0) at (10, 5).
    worlds_[i] = {p.a * own.a + p.c * own.b, p.b * own.a + p.d * own.b, p.a * own.c + p.c * own.d,
                  p.b * own.c + p.d * own.d, p.a * own.x + p.c * own.y + p.x, p.b * own.x + p.d * own.y + p.y};
  }
}

}  // namespace engine::anim

#include "platform/anim/skeleton_data.h"

#include <algorithm>
#include <cmath>

namespace engine::anim {

namespace {

float CubicAt(float p1, float p2, float t) {
  const float u = 1.0f - t;
  return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

template <class T>
int IndexOf(const std::vector<T>& items, std::string_view name) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].name == name) return int(i);
  }
  return -1;
}

}  // namespace

float Curve::Apply(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (kind) {
    case CurveKind::Linear:
      return t;
    case CurveKind::Stepped:
      return t >= 1.0f ? 1.0f : 0.0f;
    case CurveKind::Bezier:
      break;
  }
  // x(s) is monotonic for control x inside 0..1: a fixed number of bisection steps finds s with x(s) = t to
  // about 1e-6, so no key can make this loop long.
  float low = 0.0f;
  float high = 1.0f;
  for (int step = 0; step < 20; ++step) {
    const float mid = 0.5f * (low + high);
    if (CubicAt(x1, x2, mid) < t) {
      low = mid;
    } else {
      high = mid;
    }
  }
  return CubicAt(y1, y2, 0.5f * (low + high));
}

int SkeletonData::FindBone(std::string_view boneName) const { return IndexOf(bones, boneName); }
int SkeletonData::FindSlot(std::string_view slotName) const { return IndexOf(slots, slotName); }
int SkeletonData::FindAttachment(std::string_view attachmentName) const { return IndexOf(attachments, attachmentName); }

const AnimationData* SkeletonData::FindAnimation(std::string_view animationName) const {
  const int index = IndexOf(animations, animationName);
  return index < 0 ? nullptr : &animations[size_t(index)];
}

}  // namespace engine::anim

#pragma once
// A smooth curve through a list of points (uniform Catmull-Rom, full 3D), walked at an even speed.
//
// The curve passes exactly through every point and ends exactly on the last. Beyond the two ends the curve
// continues as if a mirrored point sat there, so the first and last segments bend no more than they must.
// Each segment is sampled kSamplesPerSegment times to measure its length; At() maps a share of the whole length
// to a place on the curve through those samples, so equal steps in share are (close to) equal steps in distance.

#include <cstddef>
#include <span>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class CatmullRomPath {
 public:
  static constexpr int kSamplesPerSegment = 10;

  // Makes room for a path of this many points, so that Build allocates nothing.
  void Reserve(size_t pointCount);
  // Replaces the path with one through `points`; an empty list gives an empty path at the origin.
  void Build(std::span<const Vec3> points);

  size_t PointCount() const { return points_.size(); }
  float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  // The place at `share` of the length (clamped to [0, 1]): the first point at 0 and exactly the last at 1.
  Vec3 At(float share) const;
  // The share of the length at which the curve passes point `index`.
  float ShareAtPoint(size_t index) const;

 private:
  // The curve in segment `segment` (from points_[segment] to points_[segment + 1]) at t in [0, 1].
  Vec3 OnSegment(size_t segment, float t) const;

  std::vector<Vec3> points_;
  std::vector<float> lengths_;  // length from the start to each sample; kSamplesPerSegment per segment, plus 1
};

}  // namespace engine

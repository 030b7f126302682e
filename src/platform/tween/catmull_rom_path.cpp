/*
 * Turns a list of points into a table of running lengths and answers place queries from it. Build
 * walks the segments in short straight steps; At searches the table for a length and converts the
 * hit back into a segment and a t, which OnSegment evaluates. Entry s * kSamplesPerSegment belongs
 * to point s, and both lookups rely on that.
 */
#include "platform/tween/catmull_rom_path.h"

#include <algorithm>

namespace engine {

void CatmullRomPath::Reserve(size_t pointCount) {
  points_.reserve(pointCount);
  // Four points need 3 * 10 + 1 = 31 entries.
  lengths_.reserve(pointCount > 1 ? (pointCount - 1) * kSamplesPerSegment + 1 : 1);
}

void CatmullRomPath::Build(std::span<const Vec3> points) {
  points_.assign(points.begin(), points.end());
  lengths_.clear();
  if (points_.empty()) return;
  lengths_.push_back(0.0f);
  // Lengths add up in double so a long path does not drift from its last sample.
  double total = 0.0;
  for (size_t segment = 0; segment + 1 < points_.size(); ++segment) {
    Vec3 previous = points_[segment];
    for (int sample = 1; sample <= kSamplesPerSegment; ++sample) {
      // The segment's end is taken from the point itself, free of the formula's rounding.
      const Vec3 next = sample == kSamplesPerSegment ? points_[segment + 1]
                                                     : OnSegment(segment, float(sample) / float(kSamplesPerSegment));
      total += Distance(previous, next);
      lengths_.push_back(float(total));
      previous = next;
    }
  }
}

// Needs segment + 1 to be a valid index. With just two points both neighbours are mirrored and the
// cubic reduces to a straight line at even speed.
Vec3 CatmullRomPath::OnSegment(size_t segment, float t) const {
  const size_t last = points_.size() - 1;
  const Vec3 p1 = points_[segment];
  const Vec3 p2 = points_[segment + 1];
  // Mirrored points past the ends.
  const Vec3 p0 = segment > 0 ? points_[segment - 1] : p1 * 2.0f - p2;
  const Vec3 p3 = segment + 2 <= last ? points_[segment + 2] : p2 * 2.0f - p1;
  const float t2 = t * t;
  const float t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

Vec3 CatmullRomPath::At(float share) const {
  if (points_.empty()) return {};
  // The negated test also sends NaN to the first point.
  if (points_.size() == 1 || !(share > 0.0f)) return points_.front();
  if (share >= 1.0f) return points_.back();
  const float total = lengths_.back();
  if (total <= 0.0f) return points_.front();
  const float wanted = share * total;
  // The sample span [lengths_[k], lengths_[k + 1]] holding the wanted length.
  const auto above = std::upper_bound(lengths_.begin(), lengths_.end(), wanted);
  // The upper limit keeps k + 1 inside the table when rounding lifts the wanted length to the
  // total. With k = 13 and within = 0.5, the place is segment 1 at t = 0.35.
  const size_t k = std::min(size_t(std::max<std::ptrdiff_t>(above - lengths_.begin() - 1, 0)), lengths_.size() - 2);
  const float span = lengths_[k + 1] - lengths_[k];
  const float within = span > 0.0f ? std::clamp((wanted - lengths_[k]) / span, 0.0f, 1.0f) : 0.0f;
  const size_t segment = k / kSamplesPerSegment;
  const float sample = float(k % kSamplesPerSegment) + within;
  if (sample == 0.0f) return points_[segment];
  if (sample >= float(kSamplesPerSegment)) return points_[segment + 1];
  return OnSegment(segment, sample / float(kSamplesPerSegment));
}

float CatmullRomPath::ShareAtPoint(size_t index) const {
  // An index past the end counts as the end, 1, while index 0 gives 0 even on an empty path.
  if (points_.size() < 2 || index >= points_.size()) return index == 0 ? 0.0f : 1.0f;
  const float total = lengths_.back();
  if (index + 1 == points_.size() || total <= 0.0f) return index == 0 ? 0.0f : 1.0f;
  return lengths_[index * kSamplesPerSegment] / total;
}

}  // namespace engine

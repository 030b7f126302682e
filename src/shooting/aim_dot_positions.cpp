/*
 * Walks the path segment by segment with one running distance, so the spacing carries on across
 * corners instead of starting afresh at each.
 */
#include "shooting/aim_dot_positions.h"

#include <cmath>

namespace Popvale {

std::vector<engine::Vec3> AimDotPositions(const std::vector<engine::Vec3>& path, float spacing, float limit,
                                          int maxDots) {
  std::vector<engine::Vec3> dots;
  if (path.size() < 2 || spacing <= 0.0f || maxDots <= 0) return dots;
  // No limit becomes infinity, so the later comparisons need no special case.
  const float stopAt = limit > 0.0f ? limit : INFINITY;
  float walked = 0.0f;      // path length up to the start of the current segment
  float nextDot = spacing;  // path length of the next dot
  for (size_t i = 1; i < path.size() && int(dots.size()) < maxDots; ++i) {
    const engine::Vec3 from = path[i - 1];
    const engine::Vec3 to = path[i];
    const float length = (to - from).Magnitude();
    while (nextDot <= walked + length && nextDot <= stopAt && int(dots.size()) < maxDots) {
      // On two unit segments with spacing 0.75, the second dot is due at 1.5, so t is 0.5 on the
      // second segment.
      const float t = length > 0.0f ? (nextDot - walked) / length : 0.0f;
      dots.push_back(from + (to - from) * t);
      nextDot += spacing;
    }
    walked += length;
    if (nextDot > stopAt) break;
  }
  return dots;
}

}  // namespace Popvale

#pragma once
// Points spaced evenly along an aim path: where the aim's dots go.

#include <vector>

#include "platform/core/math.h"

namespace Popvale {

// Points every `spacing` along the path (the first one `spacing` from its start), following its corners (wall
// bounces), stopping at `limit` along it (limit <= 0: the whole path) and after maxDots points.
std::vector<engine::Vec3> AimDotPositions(const std::vector<engine::Vec3>& path, float spacing, float limit,
                                          int maxDots);

}  // namespace Popvale

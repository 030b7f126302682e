// The reach grid never says "none within reach" where a point is within reach, and does say it away from every
// point, however the points are spread.

#include "shooting/reach_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/random.h"

namespace Popvale {
namespace {

bool WithinReach(const std::vector<engine::Vec2>& points, engine::Vec2 query, float reach) {
  for (const engine::Vec2& point : points) {
    const double dx = double(query.x) - double(point.x);
    const double dy = double(query.y) - double(point.y);
    if (dx * dx + dy * dy <= double(reach) * double(reach)) return true;
  }
  return false;
}

struct Spread {
  const char* name;
  float centre;  // points and queries lie around (centre, centre)
  float extent;  // ... within +-extent
  int points;
  bool sparse;  // most queries out of reach lie away from every marked cell
};

// Queries at random and on the very edge of each point's reach (the rounding cases): every query within reach is
// answered "may reach", and most queries out of reach are answered "none".
TEST(ReachGrid, NeverMissesAPointWithinReach) {
  const Spread spreads[] = {
      {"a board", 0.0f, 4.0f, 80, true},
      // Enough points for some reach edge to fall close to a cell edge.
      {"a crowd", 0.0f, 20.0f, 3000, false},
      {"far from the origin", 1000.0f, 4.0f, 80, true},
      {"wider than the cell cap", 0.0f, 5000.0f, 200, false},
      {"one point", -3.0f, 0.0f, 1, false},
  };
  const float reach = 0.5f * 1.25f * 1.01f;
  engine::Random random(7);
  for (const Spread& spread : spreads) {
    std::vector<engine::Vec2> points;
    for (int i = 0; i < spread.points; ++i) {
      points.push_back({spread.centre + random.Range(-spread.extent, spread.extent),
                        spread.centre + random.Range(-spread.extent, spread.extent)});
    }
    ReachGrid grid;
    grid.Build(points, reach);
    std::vector<engine::Vec2> queries;
    for (size_t at = 0; at < points.size() && at < 300; ++at) {
      const engine::Vec2 point = points[at];
      for (int turn = 0; turn < 64; ++turn) {
        const float angle = float(turn) * engine::kPi / 32.0f + 0.01f;
        const engine::Vec2 edge = {point.x + reach * std::cos(angle), point.y + reach * std::sin(angle)};
        queries.push_back(edge);
        queries.push_back({std::nextafter(edge.x, point.x), std::nextafter(edge.y, point.y)});
      }
      queries.push_back({point.x + reach, point.y});
      queries.push_back({point.x, point.y - reach});
      queries.push_back(point);
    }
    const size_t randomFrom = queries.size();
    for (int i = 0; i < 4000; ++i) {
      const float margin = spread.extent + 3.0f * reach;
      queries.push_back({spread.centre + random.Range(-margin, margin), spread.centre + random.Range(-margin, margin)});
    }
    int outOfReach = 0;
    int saidNone = 0;
    for (size_t at = 0; at < queries.size(); ++at) {
      const engine::Vec2 query = queries[at];
      const bool within = WithinReach(points, query, reach);
      if (within) {
        ASSERT_TRUE(grid.MayReach(query)) << spread.name << " at " << query.x << ", " << query.y;
      } else if (at >= randomFrom) {
        ++outOfReach;
        if (!grid.MayReach(query)) ++saidNone;
      }
      if (query.y < grid.ClearBelow()) {
        ASSERT_FALSE(within) << spread.name;
      }
    }
    if (spread.sparse) {
      EXPECT_GT(saidNone, outOfReach * 3 / 4) << spread.name << ": the grid should rule out most far queries";
    }
  }
}

TEST(ReachGrid, PointsThatAreNotFiniteLeaveEveryQueryOpen) {
  ReachGrid grid;
  grid.Build({{0.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 1.0f}}, 0.5f);
  EXPECT_TRUE(grid.MayReach({100.0f, 100.0f}));
  EXPECT_FALSE(grid.ClearBelow() > -1e30f);

  ReachGrid empty;
  empty.Build({}, 0.5f);
  EXPECT_FALSE(empty.MayReach({0.0f, 0.0f}));
}

}  // namespace
}  // namespace Popvale

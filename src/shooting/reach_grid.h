#pragma once
// A grid over a set of points (the board's bubbles) that says where a query point surely has none of them within a
// reach: a cell is marked when the disc of that radius around some point overlaps it. A query in an unmarked cell,
// or outside the grid, has no point within the reach; a query in a marked cell may have one.
//
// The answer is conservative under float rounding: the discs are widened by a small slack, and the cell of a query
// and the cells a point marks are found by the same monotonic computation, so a query within the reach of a point
// always lands in a marked cell. A caller that tests distances in float passes a reach a little wider than its own
// (see PredictFuture::BuildReach).
//
// MayReach computes a query's cell as Build computes the marked bounds: (v - origin) x (1 / cell size).
//
// Points that are not finite leave the grid unable to answer: every query then may reach.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace Popvale {

class ReachGrid {
 public:
  // At most this many cells: a wider spread of points takes larger cells.
  static constexpr int64_t kMaxCells = 1 << 16;
  // Cells are a quarter of the reach wide: finer cells hug the discs closer but cost more to mark.
  static constexpr float kCellsPerReach = 4.0f;
  // The discs' widening, as a share of the reach.
  static constexpr float kSlack = 1e-3f;

  // Marks the cells within `reach` of each point.
  void Build(const std::vector<engine::Vec2>& points, float reach);
  // Whether some point may lie within the reach of `query`.
  bool MayReach(engine::Vec2 query) const {
    if (!usable_) return true;
    const float column = (query.x - originX_) * inverseCell_;
    const float row = (query.y - originY_) * inverseCell_;
    // Outside the grid (or not a number): no point lies within the reach.
    if (!(column >= 0.0f && column < float(columns_) && row >= 0.0f && row < float(rows_))) return false;
    return marked_[size_t(int32_t(row)) * size_t(columns_) + size_t(int32_t(column))] != 0;
  }
  // Every query below this height has no point within the reach (+inf with no point, -inf when unable to answer).
  float ClearBelow() const { return clearBelow_; }

 private:
  bool usable_ = false;  // false: every query may reach
  float originX_ = 0.0f;
  float originY_ = 0.0f;
  float inverseCell_ = 0.0f;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  float clearBelow_ = 0.0f;
  std::vector<uint8_t> marked_;  // row after row, columns_ per row
};

}  // namespace Popvale

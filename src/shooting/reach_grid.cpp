#include "shooting/reach_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Popvale {

namespace {

// The cell coordinate of v along one axis, before flooring, as MayReach computes it: monotonic in v, so a query
// between two marked bounds falls between their cells.
float Scaled(float v, float origin, float inverseCell) { return (v - origin) * inverseCell; }

// The first and last cells of [0, count) that a range of scaled coordinates covers (last < first when none).
void CellRange(float low, float high, int32_t count, int32_t& first, int32_t& last) {
  first = low >= 0.0f ? (low < float(count) ? int32_t(low) : count) : 0;
  last = high >= 0.0f ? (high < float(count) ? int32_t(high) : count - 1) : -1;
}

}  // namespace

void ReachGrid::Build(const std::vector<engine::Vec2>& points, float reach) {
  usable_ = false;
  columns_ = 0;
  rows_ = 0;
  clearBelow_ = -std::numeric_limits<float>::infinity();
  marked_.clear();
  if (!(reach > 0.0f) || !std::isfinite(reach)) return;
  if (points.empty()) {
    usable_ = true;
    clearBelow_ = std::numeric_limits<float>::infinity();
    return;
  }
  float minX = points.front().x;
  float maxX = minX;
  float minY = points.front().y;
  float maxY = minY;
  for (const engine::Vec2& point : points) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    minX = std::min(minX, point.x);
    maxX = std::max(maxX, point.x);
    minY = std::min(minY, point.y);
    maxY = std::max(maxY, point.y);
  }
  // The grid spans the points' box widened by the reach and a little: every cell a point marks lies inside.
  const float border = reach * (1.0f + 2.0f * kSlack);
  originX_ = minX - border;
  originY_ = minY - border;
  if (!std::isfinite(originX_) || !std::isfinite(originY_) || !std::isfinite(maxX + border) ||
      !std::isfinite(maxY + border)) {
    return;
  }
  inverseCell_ = kCellsPerReach / reach;
  for (;;) {
    const double columns = std::floor(double(Scaled(maxX + border, originX_, inverseCell_))) + 1.0;
    const double rows = std::floor(double(Scaled(maxY + border, originY_, inverseCell_))) + 1.0;
    if (!std::isfinite(columns) || !std::isfinite(rows) || !(inverseCell_ > 0.0f)) return;
    if (columns * rows <= double(kMaxCells)) {
      columns_ = int32_t(columns);
      rows_ = int32_t(rows);
      break;
    }
    inverseCell_ *= float(std::sqrt(double(kMaxCells) / (columns * rows)) * 0.9);
  }
  marked_.assign(size_t(columns_) * size_t(rows_), 0);
  // A little more than the reach, so the rounding of cell coordinates never leaves out a cell within it.
  const float slackReach = reach * (1.0f + kSlack);
  const double cell = 1.0 / double(inverseCell_);
  for (const engine::Vec2& point : points) {
    int32_t firstRow = 0;
    int32_t lastRow = 0;
    CellRange(Scaled(point.y - slackReach, originY_, inverseCell_),
              Scaled(point.y + slackReach, originY_, inverseCell_), rows_, firstRow, lastRow);
    for (int32_t row = firstRow; row <= lastRow; ++row) {
      // The disc's half width over this row of cells: at the row's edge nearest the point.
      const double low = double(originY_) + double(row) * cell;
      const double rise = std::max({0.0, low - double(point.y), double(point.y) - (low + cell)});
      const double halfWidth = std::sqrt(std::max(0.0, double(slackReach) * double(slackReach) - rise * rise));
      int32_t firstColumn = 0;
      int32_t lastColumn = 0;
      CellRange(Scaled(float(double(point.x) - halfWidth), originX_, inverseCell_),
                Scaled(float(double(point.x) + halfWidth), originX_, inverseCell_), columns_, firstColumn, lastColumn);
      if (firstColumn > lastColumn) continue;
      uint8_t* cells = marked_.data() + size_t(row) * size_t(columns_);
      std::fill(cells + firstColumn, cells + lastColumn + 1, uint8_t(1));
    }
  }
  clearBelow_ = minY - border;
  usable_ = true;
}

}  // namespace Popvale

// The board snapshot of one prediction, the contact search and the top-row landing.
//
// The search visits rows bottom to top and, in a row, bubbles left to right; a row is left at its first bubble
// lying more than 2r above or below the point, so a row whose first bubble is out of the band is not searched at
// all. The snapshot keeps each row's band; when the bands never rise as the row index grows (a still board), the
// rows in reach of a height form one run of indices found by two binary searches, and only those are visited,
// in the same bottom-to-top order, so the winner and its ties are those of the full scan.

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/board_view.h"
#include "board/bubbles/bubble.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "shooting/predict_future.h"

namespace Popvale {

void PredictFuture::TakeSnapshot() {
  rows_.clear();
  entries_.clear();
  topEmptyCells_.clear();
  const float band = kRowBandRate * bubbleRadius;

  const auto& rows = *levelBubbles;
  for (size_t index = 0; index < rows.size(); ++index) {
    SnapshotRow row;
    row.row = int32_t(index);
    row.begin = int32_t(entries_.size());
    for (const engine::Ref<Bubble>& cell : rows[index]) {
      Bubble* bubble = cell.Get();
      if (!bubble) continue;
      const engine::Vec3 position = bubble->GetTransform().Position();
      entries_.push_back({{position.x, position.y}, bubble});
    }
    row.end = int32_t(entries_.size());
    if (row.begin == row.end) continue;
    const float firstY = entries_[size_t(row.begin)].position.y;
    row.bandLow = firstY - band;
    row.bandHigh = firstY + band;
    row.minY = firstY;
    row.maxY = firstY;
    for (int32_t i = row.begin; i < row.end; ++i) {
      row.minY = std::min(row.minY, entries_[size_t(i)].position.y);
      row.maxY = std::max(row.maxY, entries_[size_t(i)].position.y);
    }
    rows_.push_back(row);
  }

  rowsOrdered_ = true;
  for (size_t i = 1; i < rows_.size(); ++i) {
    if (rows_[i].bandLow > rows_[i - 1].bandLow || rows_[i].bandHigh > rows_[i - 1].bandHigh) rowsOrdered_ = false;
  }

  // The simulation stops once the point is more than 2r above any bubble of row 0.
  topStopY_ = std::numeric_limits<float>::infinity();
  if (!rows.empty()) {
    for (const engine::Ref<Bubble>& cell : rows[0]) {
      if (Bubble* bubble = cell.Get()) topStopY_ = std::min(topStopY_, bubble->GetTransform().Position().y + band);
    }
  }

  // Only empty cells of row 0 can take a top landing. Their records are those of GameLogic.GetEmptyTile, with
  // the board's screen offsets read once for all of them (cell positions agree bit for bit, see board_view.h).
  const BoardOffsets offsets = Context().gameLogic->View().Resolve();
  const ScreenLayoutInfo& layout = Context().gameLogic->layoutInfo();
  topCellY_ = CalculatePosition(layout, offsets, 0, 0).y;
  if (!rows.empty()) {
    for (size_t column = 0; column < rows[0].size(); ++column) {
      if (rows[0][column].Get()) continue;
      topEmptyCells_.push_back({0, int32_t(column), CalculatePosition(layout, offsets, 0, int(column)), nullptr});
    }
  }

  wallLeft_ = LeftEdgeX() + bubbleRadius;
  wallRight_ = RightEdgeX() - bubbleRadius;
  missileListed_.assign(entries_.size(), 0);
}

void PredictFuture::BandRows(float y, int32_t& first, int32_t& last) const {
  if (!rowsOrdered_) {
    first = 0;
    last = int32_t(rows_.size()) - 1;
    return;
  }
  const auto begin = rows_.begin();
  const auto low = std::partition_point(begin, rows_.end(), [y](const SnapshotRow& row) { return row.bandLow > y; });
  const auto high = std::partition_point(begin, rows_.end(), [y](const SnapshotRow& row) { return row.bandHigh >= y; });
  first = int32_t(low - begin);
  last = int32_t(high - begin) - 1;
}

bool PredictFuture::checkTrigger(engine::Vec2 point, Flight& flight) const {
  const float band = kRowBandRate * bubbleRadius;
  const float contact = kContactDistanceRate * bubbleRadius;
  const float contactSqr = contact * contact;
  const float y = point.y;

  float best = std::numeric_limits<float>::max();
  Bubble* bestBubble = nullptr;
  LevelTileInfo bestCell;
  int32_t first = 0;
  int32_t last = -1;
  BandRows(y, first, last);
  for (int32_t k = last; k >= first; --k) {
    const SnapshotRow& row = rows_[size_t(k)];
    for (int32_t i = row.begin; i < row.end; ++i) {
      const SnapshotEntry& entry = entries_[size_t(i)];
      if (y < entry.position.y - band || y > entry.position.y + band) break;
      const float distanceSqr = (point - entry.position).SqrMagnitude();
      if (!(distanceSqr <= contactSqr && distanceSqr < best)) continue;
      const std::optional<LevelTileInfo> cell =
          Context().gameLogic->MatchEmptyTile(point, entry.bubble->Row, entry.bubble->Column);
      if (!cell) continue;
      best = distanceSqr;
      bestBubble = entry.bubble;
      bestCell = *cell;
    }
  }
  if (!bestBubble) return false;
  flight.touched = bestBubble;
  flight.cell = bestCell;
  flight.topBound = false;
  return true;
}

bool PredictFuture::checkTopBound(engine::Vec2 point, Flight& flight) const {
  if (point.y < topCellY_) return false;
  float best = std::numeric_limits<float>::max();
  const LevelTileInfo* nearest = nullptr;
  for (const LevelTileInfo& cell : topEmptyCells_) {
    const float distance = std::fabs(point.x - cell.Position.x);
    if (distance < best) {
      best = distance;
      nearest = &cell;
    }
  }
  if (!nearest) return false;
  flight.cell = *nearest;
  flight.touched = nullptr;
  flight.topBound = true;
  return true;
}

}  // namespace Popvale

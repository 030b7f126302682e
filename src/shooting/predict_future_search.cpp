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
#include "platform/scene/transform.h"
#include "rules/game_logic.h"
#include "shooting/predict_future.h"

namespace Popvale {

namespace {

bool SameOffsets(const BoardOffsets& a, const BoardOffsets& b) { return a.midY == b.midY && a.scroll == b.scroll; }

bool SameLayout(const ScreenLayoutInfo& a, const ScreenLayoutInfo& b) {
  return a.TileWidth == b.TileWidth && a.TileHeight == b.TileHeight && a.TotalWidth == b.TotalWidth &&
         a.TotalHeight == b.TotalHeight;
}

}  // namespace

void PredictFuture::TakeSnapshot() {
  // The read before this one, kept to compare.
  const bool hadRead = snapshotTaken_;
  const void* previousBoard = snapshotBoard_;
  const float previousRadius = snapshotRadius_;
  const BoardOffsets previousOffsets = snapshotOffsets_;
  const ScreenLayoutInfo previousLayout = snapshotLayout_;
  const float previousLeft = wallLeft_;
  const float previousRight = wallRight_;
  std::swap(entries_, previousEntries_);
  std::swap(snapshotCells_, previousCells_);
  std::swap(snapshotWidths_, previousWidths_);

  rows_.clear();
  entries_.clear();
  topEmptyCells_.clear();
  snapshotCells_.clear();
  snapshotWidths_.clear();
  const float band = kRowBandRate * bubbleRadius;

  const auto& rows = *levelBubbles;
  for (size_t index = 0; index < rows.size(); ++index) {
    SnapshotRow row;
    row.row = int32_t(index);
    row.begin = int32_t(entries_.size());
    snapshotWidths_.push_back(rows[index].size());
    for (const engine::Ref<Bubble>& cell : rows[index]) {
      Bubble* bubble = cell.Get();
      snapshotCells_.push_back(bubble);
      if (!bubble) continue;
      const engine::Vec3 position = bubble->GetTransform().Position();
      entries_.push_back({{position.x, position.y}, bubble, bubble->Row, bubble->Column});
    }
    row.end = int32_t(entries_.size());
    if (row.begin == row.end) continue;
    const float firstY = entries_[size_t(row.begin)].position.y;
    row.bandLow = firstY - band;
    row.bandHigh = firstY + band;
    row.minY = firstY;
    row.maxY = firstY;
    row.sortedX = true;
    for (int32_t i = row.begin; i < row.end; ++i) {
      row.minY = std::min(row.minY, entries_[size_t(i)].position.y);
      row.maxY = std::max(row.maxY, entries_[size_t(i)].position.y);
      if (i > row.begin && !(entries_[size_t(i - 1)].position.x <= entries_[size_t(i)].position.x)) row.sortedX = false;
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

  snapshotTaken_ = true;
  snapshotTransforms_ = engine::Transform::Generation();
  snapshotBoard_ = levelBubbles;
  snapshotRadius_ = bubbleRadius;
  snapshotOffsets_ = offsets;
  snapshotLayout_ = layout;
  if (!SameAsPreviousRead(hadRead, previousBoard, previousRadius, previousOffsets, previousLayout, previousLeft,
                          previousRight)) {
    ++boardVersion_;
    // The reach grid follows the bubbles' positions and the radius: a board read as before keeps it.
    reachBuilt_ = false;
  }
}

bool PredictFuture::SameAsPreviousRead(bool hadRead, const void* board, float radius, const BoardOffsets& offsets,
                                       const ScreenLayoutInfo& layout, float wallLeft, float wallRight) const {
  // Everything else the search reads (the rows' bands, the top row's cells and stop height) follows from these.
  return hadRead && board == snapshotBoard_ && radius == snapshotRadius_ && SameOffsets(offsets, snapshotOffsets_) &&
         SameLayout(layout, snapshotLayout_) && wallLeft == wallLeft_ && wallRight == wallRight_ &&
         previousWidths_ == snapshotWidths_ && previousCells_ == snapshotCells_ && previousEntries_ == entries_;
}

void PredictFuture::BuildReach() {
  // The contact search's window: wider than the contact distance by more than any rounding of its distances.
  reachPoints_.clear();
  for (const SnapshotEntry& entry : entries_) reachPoints_.push_back(entry.position);
  reach_.Build(reachPoints_, kContactDistanceRate * bubbleRadius * 1.01f);
  reachBuilt_ = true;
}

bool PredictFuture::SnapshotHolds() const {
  // Positions are world positions: any moved transform (a bubble, its parent, the camera) may have moved them.
  if (!snapshotTaken_ || snapshotBoard_ != levelBubbles || snapshotRadius_ != bubbleRadius ||
      snapshotTransforms_ != engine::Transform::Generation()) {
    return false;
  }
  if (wallLeft_ != LeftEdgeX() + bubbleRadius || wallRight_ != RightEdgeX() - bubbleRadius) return false;
  if (!SameOffsets(Context().gameLogic->View().Resolve(), snapshotOffsets_) ||
      !SameLayout(Context().gameLogic->layoutInfo(), snapshotLayout_)) {
    return false;
  }
  const auto& rows = *levelBubbles;
  if (rows.size() != snapshotWidths_.size()) return false;
  size_t at = 0;
  for (size_t index = 0; index < rows.size(); ++index) {
    if (rows[index].size() != snapshotWidths_[index]) return false;
    for (const engine::Ref<Bubble>& cell : rows[index]) {
      if (cell.Get() != snapshotCells_[at++]) return false;
    }
  }
  return true;
}

void PredictFuture::BandRows(float y, BandCursor& cursor, int32_t& first, int32_t& last) const {
  const int32_t count = int32_t(rows_.size());
  if (!rowsOrdered_) {
    first = 0;
    last = count - 1;
    return;
  }
  // bandLow and bandHigh never rise with the index: rows above the point form a prefix of rows_, and so do rows
  // reaching above it.
  const auto isAbove = [this, y](int32_t k) { return rows_[size_t(k)].bandLow > y; };
  const auto isReaching = [this, y](int32_t k) { return rows_[size_t(k)].bandHigh >= y; };
  if (!cursor.started) {
    const auto begin = rows_.begin();
    cursor.above = int32_t(
        std::partition_point(begin, rows_.end(), [y](const SnapshotRow& row) { return row.bandLow > y; }) - begin);
    cursor.reaching = int32_t(
        std::partition_point(begin, rows_.end(), [y](const SnapshotRow& row) { return row.bandHigh >= y; }) - begin);
    cursor.started = true;
  } else {
    while (cursor.above > 0 && !isAbove(cursor.above - 1)) --cursor.above;
    while (cursor.above < count && isAbove(cursor.above)) ++cursor.above;
    while (cursor.reaching > 0 && !isReaching(cursor.reaching - 1)) --cursor.reaching;
    while (cursor.reaching < count && isReaching(cursor.reaching)) ++cursor.reaching;
  }
  first = cursor.above;
  last = cursor.reaching - 1;
}

bool PredictFuture::checkTrigger(engine::Vec2 point, Flight& flight) const {
  const float band = kRowBandRate * bubbleRadius;
  const float contact = kContactDistanceRate * bubbleRadius;
  const float contactSqr = contact * contact;
  // Wider than the contact distance: a bubble further than this in x alone is surely out of contact, whatever
  // the rounding of its squared distance.
  const float window = contact * 1.01f;
  const float y = point.y;

  float best = std::numeric_limits<float>::max();
  Bubble* bestBubble = nullptr;
  LevelTileInfo bestCell;
  int32_t first = 0;
  int32_t last = -1;
  BandRows(y, flight.band, first, last);
  const auto consider = [&](const SnapshotEntry& entry) {
    const float distanceSqr = (point - entry.position).SqrMagnitude();
    if (!(distanceSqr <= contactSqr && distanceSqr < best)) return;
    const std::optional<LevelTileInfo> cell =
        Context().gameLogic->MatchEmptyTile(point, entry.bubble->Row, entry.bubble->Column, snapshotOffsets_);
    if (!cell) return;
    best = distanceSqr;
    bestBubble = entry.bubble;
    bestCell = *cell;
  };
  for (int32_t k = last; k >= first; --k) {
    const SnapshotRow& row = rows_[size_t(k)];
    // No bubble of the row ends the scan early (the test of the scan below, at its highest and lowest bubble).
    const bool wholeRowInBand = !(y < row.maxY - band) && !(y > row.minY + band);
    if (wholeRowInBand && row.sortedX) {
      const auto begin = entries_.begin() + row.begin;
      const auto end = entries_.begin() + row.end;
      const float low = point.x - window;
      const float high = point.x + window;
      for (auto at = std::partition_point(begin, end, [low](const SnapshotEntry& e) { return e.position.x < low; });
           at != end && at->position.x <= high; ++at) {
        consider(*at);
      }
      continue;
    }
    for (int32_t i = row.begin; i < row.end; ++i) {
      const SnapshotEntry& entry = entries_[size_t(i)];
      if (y < entry.position.y - band || y > entry.position.y + band) break;
      consider(entry);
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

#pragma once
// Simulates the launcher bubble's flight along an aim to find where it will land, and shows the result: the
// landing cell and touched bubble go into the launcher bubble as its flight target, the path goes to the aim
// line, a ghost marks the landing cell(s) and markers sit on the bubbles the shot would remove.
//
// The simulated bubble advances a fixed step per iteration -- Speed x (1/60 s) x 0.5, the length a 60 frames per
// second frame gives -- whatever the real frame time, at most PreviewAllBubbles (1000) fruitless steps. Each step:
// move; stop when more than 2r above a bubble of row 0 (ghosts and markers go, the line stays); bounce off the
// side walls (L = left edge + r, R = right edge - r), adding a wall point; then look for a contact: the nearest
// board bubble within 1.25 r (rows scanned bottom to top, columns left to right, the rest of a row skipped at its
// first bubble outside +-2r of the point; ties keep the earlier bubble) that has an empty neighbour cell
// (GameLogic.MatchEmptyTile), else a top landing once the point reaches row 0's height: the EMPTY row-0 cell
// nearest in x (none when row 0 is full).
//
// The ghosts and markers are redrawn when the landing cell (or the aimed bubble) changes, and also whenever they
// were hidden since they were last drawn (by a release, an aim outside the band, a path bouncing twice, too long
// or ending on the top, or a new shot); while they are on screen for the same cell they are left alone.
//
// Missile booster bubbles take the straight-line variant (500 steps, every bubble within 2r of the path).
//
// Speed: at the start of every recomputed prediction the board is read once into a snapshot (each row's bubbles
// with their world positions, the top row's empty cells, the screen walls); the steps then search only the rows
// whose first bubble lies within +-2r of the point, found by binary search when the rows' heights are ordered
// (as they always are on a still board), and in a row wholly inside the band only the bubbles within the contact
// distance in x. The result is the same cell and bubble the full row scan gives. A fresh query reads the board
// again only when something it read has changed (see QueryLanding). The pure landing query also marks, once per
// board, a reach grid of the cells within the contact distance of some bubble (reach_grid.h): steps below all of
// it, or in an unmarked cell, skip the contact search, which would find nothing there.
//
// The body is split by concern:
//   predict_future.cpp             entry, aim line hand-off, hiding, set-up
//   predict_future_simulation.cpp  the step, the wall bounce and the normal prediction loop
//   predict_future_search.cpp      the board snapshot, its reach grid, the contact search and the top landing
//   predict_future_preview.cpp     ghosts and markers by bubble kind
//   predict_future_missile.cpp     the missile variant
//
// Main thread only; prediction runs inside the launcher's input step while the phase is Aim_2.

#include <cstdint>
#include <memory>
#include <vector>

#include "board/board_view.h"
#include "board/screen_layout_info.h"
#include "board/tile_info.h"
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/tween/tween_handle.h"
#include "rules/rules_ports.h"
#include "shooting/reach_grid.h"
#include "shooting/shooting_context.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace Popvale {

class AimLine;
class Bubble;
class GameLogic;
class ObjectPool;

// Where a shot would land, as the pure landing query gives it.
struct LandingResult {
  bool landed = false;
  LevelTileInfo cell;                   // the landing cell (when landed)
  Bubble* touched = nullptr;            // the bubble touched; nullptr for a top landing
  bool topBound = false;                // a landing in an empty row-0 cell with no contact
  std::vector<engine::Vec3> waypoints;  // start, one point per wall bounce, and the landing point when landed
};

class PredictFuture : public engine::SceneComponentOf<PredictFuture>, public LandingPreview {
 public:
  static constexpr const char* kComponentName = "PredictFuture";
  static constexpr float kTimeRate = 0.5f;
  static constexpr float kStepSeconds = 1.0f / 60.0f;
  static constexpr int PreviewAllBubbles = 1000;
  static constexpr float kContactDistanceRate = 1.25f;
  static constexpr float kRowBandRate = 2.0f;
  static constexpr int kMissileSteps = 500;
  static constexpr float kMissileCatchRate = 2.0f;
  static constexpr float AimLenthLimit = 5.0f;
  static constexpr float kPreviewPathLengthLimit = 6.0f;
  static constexpr int kGhostBlinkTweenId = 100;
  static constexpr float kGhostBlinkLowAlpha = 0.2f;
  static constexpr float kGhostBlinkHalfSeconds = 0.5f;
  // hidePreviewBubble parks startPoint here so the next prediction always recomputes.
  static constexpr float kFarAway = -3.4028235e38f;

  // The level's parts (the rules' board queries, the ghost and marker pools, the camera, the aim line), set by the
  // level scene.
  std::shared_ptr<const ShootingContext> context;
  // The board's own rows (Level::Tiles), row 0 at the top.
  const std::vector<std::vector<engine::Ref<Bubble>>>* levelBubbles = nullptr;
  float bubbleRadius = 0.0f;
  LevelTileInfo targetInfo;
  // targetInfo as it was when the latest search began: after a prediction, the previous prediction's landing cell.
  LevelTileInfo lastTargetInfo;
  Bubble* touchedBubble = nullptr;
  engine::Vec2 startPoint = {0.0f, 0.0f};
  engine::Vec2 startDirection = {0.0f, 0.0f};
  engine::Vec2 bubblePoint = {0.0f, 0.0f};
  engine::Vec2 shootDirection = {0.0f, 0.0f};
  Bubble* currentBubble = nullptr;
  std::vector<engine::Ref<engine::GameObject>> matchesBubbles;
  std::vector<engine::Ref<engine::GameObject>> previewBubbles;
  std::vector<engine::Vec3> _waypoint;
  std::vector<engine::Vec3> _waypoint3;
  engine::Vec2 preShootDir = {0.0f, 0.0f};
  bool isTopBound = false;
  bool IsAimLineExtension = false;
  std::vector<Bubble*> missileBombBoosterTriggeredBubbles;
  // A landing was found by the latest recomputed normal prediction (false after a missile prediction, after one
  // that rose above the board and after one that ran out of steps).
  bool lastPredictionLanded = false;

  void SetGameInfo(const std::vector<std::vector<engine::Ref<Bubble>>>* bubbles, float radius);
  // The prediction entry: aim direction (any length), launch point, the launcher's current bubble, and whether
  // the aim line was hidden before this aim. Does nothing when the point and direction equal the previous ones
  // and the line was not hidden.
  void PredictFutureMatches(engine::Vec2 shootDir, engine::Vec2 hitPoint, Bubble* bubble, bool isAimLineHidden);
  // The pure landing query: where a normal (non-missile) shot of `bubble` from `hitPoint` along `shootDir` lands,
  // by the same steps and search the preview runs. It sets no target, shows or hides no ghost, marker or line and
  // leaves the preview's state alone. `out` is overwritten (its waypoint storage is reused). A shot that lands
  // nowhere (it rises above the board or runs out of steps) and a missile, which never lands, give a result that
  // is not landed, with the start point as its only waypoint. Returns out.landed.
  // BoardRead::Fresh reads the board again only when it changed since the last read (a cell holds another bubble
  // or none, any transform moved, the camera's walls, the board's offsets or its layout differ); BoardRead::Reuse
  // skips even that check and searches the board the previous query (or prediction) read: for a fan of aims on a
  // board that has not changed since.
  enum class BoardRead { Fresh, Reuse };
  bool QueryLanding(engine::Vec2 shootDir, engine::Vec2 hitPoint, const Bubble& bubble, LandingResult& out,
                    BoardRead read = BoardRead::Fresh);
  // Names the board the latest landing query searched: two queries under the same number searched the same
  // board (the same bubbles in the same cells at the same positions, walls, offsets and layout), so the same
  // shot lands the same way in both. A new read of an unchanged board keeps the number. 0 when the latest query
  // searched no board (a missile, or the prediction is not wired).
  uint64_t LandingBoardVersion() const { return queriedBoardVersion_; }
  // Hides the line (the missile and circle bomb also go back to their standing pose).
  void HideAimLine();
  // Returns every ghost to its pool and parks startPoint far away.
  void hidePreviewBubble();
  // Returns every marker to its pool.
  void clearMatchesBubbles();
  // During a missile's flight: the predicted bubbles within 2r of it, each handed out once (last listed first).
  std::vector<Bubble*> checkMissileBombBoosterRunMatchesBubbles(Bubble* shotBubble) override;

  // The point where a line from `from` along `direction` meets the next wall, for the bounce offsets of the
  // flight's steps (see bounce in the .cpp).
  static engine::Vec3 PredictingWallCollision(engine::Vec3 from, engine::Vec3 direction, float leftedgeX,
                                              float rightedgeX);

  // The world x of the screen's left and right edges through mainCamera (0 without a camera).
  float LeftEdgeX() const;
  float RightEdgeX() const;
  // The length of one simulated step for this bubble: Speed x (1/60) x 0.5.
  static float StepLength(const Bubble& bubble);

  engine::Vec2 PreviousLandingPosition() const override;

 private:
  // One board row as the snapshot holds it: its bubbles are entries_[begin, end) in column order.
  struct SnapshotRow {
    int32_t row = 0;
    int32_t begin = 0;
    int32_t end = 0;
    // The band of the row's first bubble: the point must lie in [bandLow, bandHigh] for the row to be searched.
    float bandLow = 0.0f;
    float bandHigh = 0.0f;
    // The lowest and highest bubble heights of the row, for the missile's search and the x window below.
    float minY = 0.0f;
    float maxY = 0.0f;
    // The row's bubbles lie left to right in x: when the whole row is in the band, only those within the contact
    // distance in x are looked at.
    bool sortedX = false;
  };
  struct SnapshotEntry {
    engine::Vec2 position;
    Bubble* bubble = nullptr;
    // The bubble's cell as it said at the read (the contact search reads it from the bubble).
    int32_t row = 0;
    int32_t column = 0;
    bool operator==(const SnapshotEntry&) const = default;
  };
  // What ghosts or markers are on screen for: set when drawn, cleared when hidden.
  struct ShownFor {
    bool shown = false;
    int32_t row = 0;
    int32_t column = 0;
    const Bubble* bubble = nullptr;
    bool Matches(const LevelTileInfo& cell, const Bubble* aimed) const {
      return shown && row == cell.Row && column == cell.Column && bubble == aimed;
    }
  };

  const ShootingContext& Context() const;
  bool ReadyToPredict() const;
  // The board snapshot of this prediction (predict_future_search.cpp).
  void TakeSnapshot();
  // Whether the last snapshot still is what TakeSnapshot would read now.
  bool SnapshotHolds() const;
  // Whether the snapshot just taken reads as the one before it (given the earlier read's scalars).
  bool SameAsPreviousRead(bool hadRead, const void* board, float radius, const BoardOffsets& offsets,
                          const ScreenLayoutInfo& layout, float wallLeft, float wallRight) const;
  // The reach grid of the current snapshot.
  void BuildReach();
  // Where a flight's row search stands: the counts of rows whose band lies wholly above the point (bandLow > y)
  // and of rows whose band reaches above it (bandHigh >= y), walked from the previous step's counts.
  struct BandCursor {
    bool started = false;
    int32_t above = 0;
    int32_t reaching = 0;
  };
  // Rows searched for a point at height y, as indices into rows_, searched from last to first. The points of one
  // flight barely move from step to step, so the cursor walks to the new counts instead of searching again; the
  // counts are those two binary searches would give.
  void BandRows(float y, BandCursor& cursor, int32_t& first, int32_t& last) const;

  // How a simulated flight ended.
  enum class FlightEnd { Landed, RoseAboveBoard, OutOfSteps };
  struct Flight {
    FlightEnd end = FlightEnd::OutOfSteps;
    int32_t searches = 0;  // steps that reached the contact search
    LevelTileInfo cell;
    Bubble* touched = nullptr;
    bool topBound = false;
    BandCursor band;
  };
  // The simulation (predict_future_simulation.cpp): the flight on the current snapshot, writing its path into
  // `waypoints` (which holds the start point on entry). Reads only the snapshot.
  Flight Fly(engine::Vec2 start, engine::Vec2 direction, float stepLength, std::vector<engine::Vec3>& waypoints) const;
  // The height below which a step of the flight searches nothing: below the rows' bands on ordered rows or the
  // reach grid's clear height, and below row 0's height.
  float QuietBelow() const;
  // The searches of one step: the contact, else the top landing.
  bool Search(engine::Vec2 point, Flight& flight) const;
  // The wall bounce of a step that reached a wall line: the wall point, the mirrored point and direction.
  void bounce(engine::Vec2& point, engine::Vec2& direction, std::vector<engine::Vec3>& waypoints) const;
  void normalStep(engine::Vec2 shootDir);
  // The search (predict_future_search.cpp): the contact at a point, or the top landing at it.
  bool checkTrigger(engine::Vec2 point, Flight& flight) const;
  bool checkTopBound(engine::Vec2 point, Flight& flight) const;
  // The aim line hand-off after a landing (normalStep has appended the landing point to _waypoint).
  void SetAimLine(engine::Vec2 shootDir);
  // Whether the path just found keeps ghosts and markers hidden: in normal mode a second bounce, a path longer
  // than 6.0 or a top landing; in extended mode only a top landing. Read with the landing point appended.
  bool PreviewHiddenForPath() const;
  // Ghosts and markers (predict_future_preview.cpp).
  void showPreviewBubble();
  void showMatchesBubbles();
  void AdoptTopRowTouchedBubble();
  void ReturnGhost(engine::GameObject* ghost);
  void PlaceMarker(const Bubble& bubble);
  void PlayAimOrStandAnimation(bool isAim);
  // The missile (predict_future_missile.cpp).
  void missileBombBoosterStep();
  void checkMissileBombTrigger();
  void SetMissileAimLine(engine::Vec2 shootDir);

  // Per-prediction snapshot.
  std::vector<SnapshotRow> rows_;  // non-empty rows, row index ascending
  std::vector<SnapshotEntry> entries_;
  std::vector<uint8_t> missileListed_;  // per entry: already in missileBombBoosterTriggeredBubbles
  bool rowsOrdered_ = false;            // bands never rise as the row index grows
  float topStopY_ = 0.0f;               // the lowest (row-0 bubble y + 2r); +inf with no row-0 bubble
  float topCellY_ = 0.0f;               // y of cell (0, 0)
  std::vector<LevelTileInfo> topEmptyCells_;
  // Where some bubble may be within the contact distance: steps elsewhere skip the contact search. Built for the
  // pure landing query only (a fan of queries searches one snapshot; a preview searches it once).
  ReachGrid reach_;
  bool reachBuilt_ = false;
  std::vector<engine::Vec2> reachPoints_;
  float wallLeft_ = 0.0f;   // L
  float wallRight_ = 0.0f;  // R
  float stepLength_ = 0.0f;
  bool isMissile_ = false;
  // What the snapshot was read from, for SnapshotHolds.
  bool snapshotTaken_ = false;
  uint64_t snapshotTransforms_ = 0;  // engine::Transform::Generation() at the read
  const void* snapshotBoard_ = nullptr;
  float snapshotRadius_ = 0.0f;
  BoardOffsets snapshotOffsets_;
  ScreenLayoutInfo snapshotLayout_;
  std::vector<const Bubble*> snapshotCells_;  // every cell, row after row; nullptr for an empty one
  std::vector<size_t> snapshotWidths_;        // each row's cell count
  // The read before the latest one, to tell whether the board changed between them.
  std::vector<SnapshotEntry> previousEntries_;
  std::vector<const Bubble*> previousCells_;
  std::vector<size_t> previousWidths_;
  uint64_t boardVersion_ = 0;         // grows when a read finds the board changed
  uint64_t queriedBoardVersion_ = 0;  // LandingBoardVersion

  mutable bool reportedUnwired_ = false;
  // The blink of the lone ghost, if one is shown.
  engine::Sequence ghostBlink_;
  ShownFor previewShownFor_;
  ShownFor matchesShownFor_;
};

}  // namespace Popvale

// The simulated flight: the fixed steps, the wall bounce with its path point, and the normal prediction loop.

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/bubbles/bubble.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "shooting/predict_future.h"

namespace Popvale {

void PredictFuture::bounce(engine::Vec2& point, engine::Vec2& direction, std::vector<engine::Vec3>& waypoints) const {
  const float left = wallLeft_;
  const float right = wallRight_;
  const float x = point.x;
  // The first bounce measures from the launch point to the wall line; later ones a full wall-to-wall width.
  const bool firstBounce = waypoints.size() < 2;
  const float a = firstBounce ? left : left - right;
  const float b = firstBounce ? right : right - left;
  if (x <= left) {
    waypoints.push_back(PredictingWallCollision(waypoints.back(), {direction.x, direction.y, 0.0f}, a, b));
    point.x += 2.0f * (left - x);
    direction.x = -direction.x;
  } else if (x >= right) {
    waypoints.push_back(PredictingWallCollision(waypoints.back(), {direction.x, direction.y, 0.0f}, a, b));
    point.x += 2.0f * (right - x);
    direction.x = -direction.x;
  }
}

engine::Vec3 PredictFuture::PredictingWallCollision(engine::Vec3 from, engine::Vec3 direction, float leftedgeX,
                                                    float rightedgeX) {
  const engine::Vec2 flat = direction.XY();
  if (direction.x < 0.0f) {
    const float theta = engine::UnsignedAngle(flat, engine::Vec2{-1.0f, 0.0f});
    return {from.x + leftedgeX, from.y - std::tan(theta * engine::kPi / 180.0f) * leftedgeX, from.z};
  }
  const float theta = engine::UnsignedAngle(flat, engine::Vec2{1.0f, 0.0f});
  return {from.x + rightedgeX, from.y + std::tan(theta * engine::kPi / 180.0f) * rightedgeX, from.z};
}

float PredictFuture::QuietBelow() const {
  float below = -std::numeric_limits<float>::infinity();
  // Below every row's band (on ordered rows, below the last row's) no row is searched.
  if (rowsOrdered_) below = rows_.empty() ? std::numeric_limits<float>::infinity() : rows_.back().bandLow;
  // Below the reach grid's clear height no bubble is within the contact distance.
  if (reachBuilt_) below = std::max(below, reach_.ClearBelow());
  return std::min(below, topCellY_);
}

bool PredictFuture::Search(engine::Vec2 point, Flight& flight) const {
  const bool belowBoard = rowsOrdered_ && (rows_.empty() || point.y < rows_.back().bandLow);
  // With no bubble within the contact distance, or below every row's band, the contact search finds nothing.
  return (!belowBoard && (!reachBuilt_ || reach_.MayReach(point)) && checkTrigger(point, flight)) ||
         (!(point.y < topCellY_) && checkTopBound(point, flight));
}

PredictFuture::Flight PredictFuture::Fly(engine::Vec2 start, engine::Vec2 direction, float stepLength,
                                         std::vector<engine::Vec3>& waypoints) const {
  Flight flight;
  engine::Vec2 point = start;
  // Read once: a flight changes none of them.
  const float stopY = topStopY_;
  const float left = wallLeft_;
  const float right = wallRight_;
  const float quietBelow = QuietBelow();
  // A fixed step, the length one 60 frames per second frame gives: the frame the aim is read in may be slow or
  // even of zero length, and a step that followed it would jump past the front bubbles or never move.
  engine::Vec2 step = direction * stepLength;
  for (int fruitless = 0;;) {
    point += step;
    // More than 2r above the top row: nothing can be reached by going on.
    if (point.y > stopY) {
      flight.end = FlightEnd::RoseAboveBoard;
      return flight;
    }
    if (point.x <= left || point.x >= right) {
      bounce(point, direction, waypoints);
      step = direction * stepLength;
    }
    ++flight.searches;
    if (!(point.y < quietBelow) && Search(point, flight)) break;
    if (++fruitless >= PreviewAllBubbles) {
      flight.end = FlightEnd::OutOfSteps;
      return flight;
    }
  }
  flight.end = FlightEnd::Landed;
  waypoints.emplace_back(point.x, point.y, 0.0f);
  return flight;
}

bool PredictFuture::QueryLanding(engine::Vec2 shootDir, engine::Vec2 hitPoint, const Bubble& bubble, LandingResult& out,
                                 BoardRead read) {
  out.landed = false;
  out.cell = {};
  out.touched = nullptr;
  out.topBound = false;
  out.waypoints.clear();
  out.waypoints.emplace_back(hitPoint.x, hitPoint.y, 0.0f);
  queriedBoardVersion_ = 0;
  if (IsLauncherBooster(&bubble, PurchasableBoosterBubbleType::Missile) || !ReadyToPredict()) return false;
  if (read == BoardRead::Fresh && !SnapshotHolds()) TakeSnapshot();
  if (!reachBuilt_) BuildReach();
  queriedBoardVersion_ = boardVersion_;
  const Flight flight = Fly(hitPoint, shootDir.Normalized(), StepLength(bubble), out.waypoints);
  if (flight.end != FlightEnd::Landed) {
    out.waypoints.resize(1);
    return false;
  }
  out.landed = true;
  out.cell = flight.cell;
  out.touched = flight.touched;
  out.topBound = flight.topBound;
  return true;
}

void PredictFuture::normalStep(engine::Vec2 shootDir) {
  const Flight flight = Fly(startPoint, shootDirection, stepLength_, _waypoint);
  // The state the preview keeps: every search notes the landing cell it began with, and every search that found
  // nothing clears the top flag.
  if (flight.searches > 0) {
    lastTargetInfo = targetInfo;
    isTopBound = flight.topBound;
  }
  if (flight.end == FlightEnd::RoseAboveBoard) {
    // Risen above the board: the line keeps its last drawing, the landing preview goes.
    hidePreviewBubble();
    clearMatchesBubbles();
    return;
  }
  if (flight.end == FlightEnd::OutOfSteps) return;  // nothing found: everything shown stays as it was

  lastPredictionLanded = true;
  targetInfo = flight.cell;
  if (flight.touched) touchedBubble = flight.touched;
  currentBubble->setTarget(flight.cell, flight.touched);
  // The preview is decided before it is drawn, so a path that hides it never takes ghosts out of their pool.
  if (PreviewHiddenForPath()) {
    if (isTopBound) AdoptTopRowTouchedBubble();
    hidePreviewBubble();
    clearMatchesBubbles();
  } else {
    showPreviewBubble();
    showMatchesBubbles();
  }
  SetAimLine(shootDir);
}

}  // namespace Popvale

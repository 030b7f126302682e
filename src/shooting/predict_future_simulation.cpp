// The simulated flight: one fixed step, the wall bounce with its path point, and the normal prediction loop.

#include <cmath>

#include "board/bubbles/bubble.h"
#include "shooting/predict_future.h"

namespace Popvale {

bool PredictFuture::virtualStep(float timerate) {
  // A fixed step, the length one 60 frames per second frame gives: the frame the aim is read in may be slow or
  // even of zero length, and a step that followed it would jump past the front bubbles or never move.
  bubblePoint += shootDirection * (currentBubble->Speed * kStepSeconds * timerate);

  const float left = wallLeft_;
  const float right = wallRight_;
  const float x = bubblePoint.x;
  if (isMissile_) return left < x && x < right;

  // More than 2r above the top row: nothing can be reached by going on.
  if (bubblePoint.y > topStopY_) return false;

  // The first bounce measures from the launch point to the wall line; later ones a full wall-to-wall width.
  const bool firstBounce = _waypoint.size() < 2;
  const float a = firstBounce ? left : left - right;
  const float b = firstBounce ? right : right - left;
  if (x <= left) {
    _waypoint.push_back(PredictingWallCollision(_waypoint.back(), {shootDirection.x, shootDirection.y, 0.0f}, a, b));
    bubblePoint.x += 2.0f * (left - x);
    shootDirection.x = -shootDirection.x;
  } else if (x >= right) {
    _waypoint.push_back(PredictingWallCollision(_waypoint.back(), {shootDirection.x, shootDirection.y, 0.0f}, a, b));
    bubblePoint.x += 2.0f * (right - x);
    shootDirection.x = -shootDirection.x;
  }
  return true;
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

void PredictFuture::normalStep(engine::Vec2 shootDir) {
  int fruitless = 0;
  for (;;) {
    if (!virtualStep(kTimeRate)) {
      // Risen above the board: the line keeps its last drawing, the landing preview goes.
      hidePreviewBubble();
      clearMatchesBubbles();
      return;
    }
    if (checkTrigger()) {
      // A contact is never a top landing, whatever the previous prediction found.
      isTopBound = false;
      break;
    }
    if (checkTopBound()) {
      isTopBound = true;
      break;
    }
    isTopBound = false;
    if (++fruitless >= PreviewAllBubbles) return;  // nothing found: everything shown stays as it was
  }

  lastPredictionLanded = true;
  _waypoint.emplace_back(bubblePoint.x, bubblePoint.y, 0.0f);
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

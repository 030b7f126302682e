// The missile's prediction: a straight line (no bounce, no top stop) that collects every bubble within 2r of it,
// markers on them, a line to the first one or to the wall, and the missile turned along the aim.

#include <cmath>

#include "board/bubbles/bubble.h"
#include "platform/scene/game_object.h"
#include "shooting/aim_line.h"
#include "shooting/predict_future.h"

namespace Popvale {

void PredictFuture::missileBombBoosterStep() {
  missileBombBoosterTriggeredBubbles.clear();
  bool wasInside = false;
  for (int step = 0; step < kMissileSteps; ++step) {
    // The same fixed step as a normal flight; the line neither bounces nor stops at the top.
    bubblePoint += shootDirection * stepLength_;
    const bool inside = wallLeft_ < bubblePoint.x && bubblePoint.x < wallRight_;
    if (inside) {
      checkMissileBombTrigger();
    } else if (wasInside) {
      // The line does not bend: once it has left the screen between the walls it never comes back.
      break;
    }
    wasInside = inside;
  }

  // Through empty space the markers of the previous direction stay.
  if (!missileBombBoosterTriggeredBubbles.empty()) {
    clearMatchesBubbles();
    for (const Bubble* bubble : missileBombBoosterTriggeredBubbles) PlaceMarker(*bubble);
  }
  SetMissileAimLine(startDirection);

  const float heading =
      engine::UnsignedAngle(engine::Vec3{startDirection.x, startDirection.y, 0.0f}, engine::Vec3{1.0f, 0.0f, 0.0f});
  currentBubble->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, heading - 90.0f});
}

void PredictFuture::checkMissileBombTrigger() {
  const float reach = kMissileCatchRate * bubbleRadius;
  const float reachSqr = reach * reach;
  // Rows are passed over by their height range; the slack keeps rounding from ever dropping a bubble in reach.
  const float slack = reach + bubbleRadius;
  const float y = bubblePoint.y;
  for (size_t k = rows_.size(); k-- > 0;) {
    const SnapshotRow& row = rows_[k];
    if (y < row.minY - slack || y > row.maxY + slack) continue;
    for (int32_t i = row.begin; i < row.end; ++i) {
      if (missileListed_[size_t(i)]) continue;
      const SnapshotEntry& entry = entries_[size_t(i)];
      if ((bubblePoint - entry.position).SqrMagnitude() > reachSqr) continue;
      missileListed_[size_t(i)] = 1;
      missileBombBoosterTriggeredBubbles.push_back(entry.bubble);
    }
  }
}

void PredictFuture::SetMissileAimLine(engine::Vec2 shootDir) {
  // The same direction as the last prediction keeps the line as it is (also when it was hidden meanwhile).
  if (engine::ApproximatelyEqual(shootDir, preShootDir)) return;
  const engine::Vec3 start = {startPoint.x, startPoint.y, 0.0f};
  if (!missileBombBoosterTriggeredBubbles.empty()) {
    _waypoint.resize(1);
    const float theta = engine::UnsignedAngle(shootDir, engine::Vec2{1.0f, 0.0f}) * engine::kPi / 180.0f;
    const engine::Vec3 first = missileBombBoosterTriggeredBubbles.front()->GetTransform().Position();
    const float distance = engine::Distance(start, first);
    _waypoint.push_back(start + engine::Vec3{distance * std::cos(theta), distance * std::sin(theta), 0.0f});
  } else {
    _waypoint.push_back(
        PredictingWallCollision(start, {shootDirection.x, shootDirection.y, 0.0f}, wallLeft_, wallRight_));
  }
  if (Popvale::AimLine* aimLine = Context().aimLine) {
    aimLine->SetAimLine(_waypoint, shootDir, AimLenthLimit);
    aimLine->SetAimLineColor(currentBubble);
  }
  PlayAimOrStandAnimation(true);
}

std::vector<Bubble*> PredictFuture::checkMissileBombBoosterRunMatchesBubbles(Bubble* shotBubble) {
  std::vector<Bubble*> reached;
  if (!shotBubble) return reached;
  const engine::Vec2 at = shotBubble->GetTransform().Position().XY();
  const float reach = kMissileCatchRate * bubbleRadius;
  for (size_t i = missileBombBoosterTriggeredBubbles.size(); i-- > 0;) {
    Bubble* bubble = missileBombBoosterTriggeredBubbles[i];
    if ((bubble->GetTransform().Position().XY() - at).SqrMagnitude() > reach * reach) continue;
    reached.push_back(bubble);
    missileBombBoosterTriggeredBubbles.erase(missileBombBoosterTriggeredBubbles.begin() + std::ptrdiff_t(i));
  }
  return reached;
}

}  // namespace Popvale

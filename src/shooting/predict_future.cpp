// The prediction's entry, the hand-off to the aim line, hiding and set-up.

#include <string>

#include "board/bubbles/bubble_animations.h"
#include "board/bubbles/purchasable_booster_bubble.h"
#include "board/pools/object_pool.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "rules/game_logic.h"
#include "shooting/aim_line.h"
#include "shooting/predict_future.h"

namespace Popvale {

namespace {

bool IsMissile(const Bubble* bubble) { return IsLauncherBooster(bubble, PurchasableBoosterBubbleType::Missile); }

bool HasAimPose(const Bubble* bubble) {
  return IsMissile(bubble) || IsLauncherBooster(bubble, PurchasableBoosterBubbleType::CircleBomb);
}

// Sums the straight segments between neighbouring points, so an empty or one-point path has length
// 0. For (0,0), (3,4), (3,6) it gives 5 + 2 = 7.
float PathLength(const std::vector<engine::Vec3>& points) {
  float length = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) length += engine::Distance(points[i - 1], points[i]);
  return length;
}

}  // namespace

const ShootingContext& PredictFuture::Context() const {
  // Static because a reference to it is returned. With no context set, callers still get an object
  // to read and only have to test the individual members they use.
  static const ShootingContext empty;
  return context ? *context : empty;
}

engine::Vec2 PredictFuture::PreviousLandingPosition() const { return lastTargetInfo.Position; }

// Only the pointer to the rows is kept, so they must outlive their use here, and later changes to
// the board are seen through it.
void PredictFuture::SetGameInfo(const std::vector<std::vector<engine::Ref<Bubble>>>* bubbles, float radius) {
  levelBubbles = bubbles;
  bubbleRadius = radius;
}

bool PredictFuture::ReadyToPredict() const {
  if (Context().gameLogic && levelBubbles && Context().camera) return true;
  // One line per refused prediction is too many while aiming; the wiring is fixed once, so once is enough.
  if (!reportedUnwired_) {
    reportedUnwired_ = true;
    engine::Log::Warning(std::string("PredictFuture: no prediction without ") + (!Context().gameLogic ? "its GameLogic"
                                                                                 : !levelBubbles
                                                                                     ? "a board (SetGameInfo)"
                                                                                     : "a camera"));
  }
  return false;
}

void PredictFuture::PredictFutureMatches(engine::Vec2 shootDir, engine::Vec2 hitPoint, Bubble* bubble,
                                         bool isAimLineHidden) {
  if (!bubble) return;
  // Leaves before any state changes, so the same aim is not taken for a repeat once the wiring is
  // complete.
  if (!ReadyToPredict()) return;
  // Nothing to recompute or redraw while the aim stands still.
  if (engine::ApproximatelyEqual(hitPoint, startPoint) && engine::ApproximatelyEqual(shootDir, startDirection) &&
      !isAimLineHidden) {
    return;
  }

  // startPoint keeps the launch point for the next call's comparison, while bubblePoint is the
  // copy that the missile's steps move along the path.
  startPoint = hitPoint;
  bubblePoint = hitPoint;
  startDirection = shootDir;
  // Unit length makes each step cover exactly stepLength_, however long the aim vector is; the raw
  // vector stays in startDirection for the comparison above.
  shootDirection = shootDir.Normalized();
  currentBubble = bubble;
  _waypoint.clear();
  _waypoint.emplace_back(startPoint.x, startPoint.y, 0.0f);
  isMissile_ = IsMissile(bubble);
  stepLength_ = StepLength(*bubble);
  lastPredictionLanded = false;
  // Must come before either branch: the missile's steps already read the rows, entries and wall
  // lines stored by this read.
  TakeSnapshot();

  if (isMissile_) {
    missileBombBoosterStep();
  } else {
    normalStep(shootDir);
  }
  // Stored last because SetMissileAimLine compares the new direction with the previous one; set
  // earlier, the two would always match and the missile's line would never be redrawn.
  preShootDir = shootDir;
}

bool PredictFuture::PreviewHiddenForPath() const {
  if (IsAimLineExtension) return isTopBound;
  // The normal line shows the first three points: a fourth means the path bounces twice or more.
  const bool bouncesTwice = _waypoint.size() > 3;
  // Start, one bounce and landing make 3 points and pass; a second bounce makes 4 and hides the
  // preview. A length of exactly 6.0 still passes.
  return bouncesTwice || PathLength(_waypoint) > kPreviewPathLengthLimit || isTopBound;
}

void PredictFuture::SetAimLine(engine::Vec2 shootDir) {
  _waypoint3.clear();
  if (!IsAimLineExtension) {
    // Capped at the path's size so the copy never reads past its end.
    const size_t count = _waypoint.size() < 3 ? _waypoint.size() : 3;
    _waypoint3.assign(_waypoint.begin(), _waypoint.begin() + std::ptrdiff_t(count));
  }
  if (Popvale::AimLine* aimLine = Context().aimLine) {
    aimLine->SetAimLine(IsAimLineExtension ? _waypoint : _waypoint3, shootDir, AimLenthLimit);
    aimLine->SetAimLineColor(currentBubble);
  }
  PlayAimOrStandAnimation(true);
}

void PredictFuture::HideAimLine() {
  if (HasAimPose(currentBubble)) PlayAimOrStandAnimation(false);
  if (Popvale::AimLine* aimLine = Context().aimLine) aimLine->HideLine();
}

void PredictFuture::PlayAimOrStandAnimation(bool isAim) {
  // The missile and the circle bomb raise ("Aim") and lower ("Stand") their launcher pose.
  engine::Animator* animator = currentBubble ? FindAnimator(currentBubble->GetGameObject()) : nullptr;
  if (!animator) return;
  // The two flags are always written as opposites, so the animator never holds both poses at once.
  animator->SetBool("Stand", !isAim);
  animator->SetBool("Aim", isAim);
}

float PredictFuture::LeftEdgeX() const {
  return Context().camera ? Context().camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x : 0.0f;
}

float PredictFuture::RightEdgeX() const {
  const engine::Camera* camera = Context().camera;
  return camera ? camera->ScreenToWorldPoint({float(camera->PixelWidth()), 0.0f, 0.0f}).x : 0.0f;
}

// A Speed of 12 gives 12 x 1/60 x 0.5 = 0.1 world units per step.
float PredictFuture::StepLength(const Bubble& bubble) { return bubble.Speed * kStepSeconds * kTimeRate; }

}  // namespace Popvale

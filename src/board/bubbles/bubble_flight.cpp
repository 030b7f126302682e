// The flight of a launched bubble: a straight line at Speed, mirrored at the screen's side walls, ending within
// three collider radii of the stored target cell, or, for a flight that cannot get there, through the rules'
// lost-shot landing.

#include "board/bubbles/bubble.h"
#include "board/bubbles/game_rules.h"
#include "platform/engine/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

namespace {

constexpr float kArrivalRadii = 3.0f;
// Without a collider the bubble measures itself as a template bubble would.
constexpr float kFallbackRadius = 0.5f;

}  // namespace

void Bubble::Shoot(engine::Vec2 dir) {
  shooting = true;
  repaired = false;
  flightTime = 0.0f;
  const engine::Vec2 unit = dir.Normalized();
  shootDir = {unit.x, unit.y, 0.0f};
}

void Bubble::setTarget(const LevelTileInfo& target, Bubble* touched) {
  targetInfo = target;
  touchedBubble = touched;
  hasTarget = true;
}

void Bubble::ClearTarget() {
  targetInfo = LevelTileInfo{};
  touchedBubble = nullptr;
  hasTarget = false;
  flightTime = 0.0f;
}

void Bubble::FixedUpdate() {
  if (SpecialFixedUpdate() || !shooting) return;
  FlyStep();
}

// Out of line, so the early return above stays a few instructions for the many bubbles that do not fly.
[[gnu::noinline]] void Bubble::FlyStep() {

  engine::GameObject* self = GetGameObject();
  const float step = GetEngine().GetTime().fixedDeltaTime;
  engine::Vec3 position = GetTransform().Position() + shootDir * (Speed * step);

  const engine::Camera* camera = mainCamera ? mainCamera : engine::Camera::Main(self->GetWorld());
  const float radius = circleCollider ? circleCollider->Radius() : kFallbackRadius;
  if (camera) {
    const float leftX = camera->ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x;
    const float rightX = camera->ScreenToWorldPoint({float(camera->PixelWidth()), 0.0f, 0.0f}).x;
    float offset = 0.0f;
    bool reverse = false;
    if (position.x <= leftX + radius) {
      offset = 2.0f * ((leftX + radius) - position.x);
      reverse = true;
    } else if (position.x >= rightX - radius) {
      offset = 2.0f * ((rightX - radius) - position.x);
      reverse = true;
    }
    if (reverse) {
      if (offset != 0.0f) position.x += offset;
      shootDir.x = -shootDir.x;
    }
  }
  GetTransform().SetPosition(position);
  flightTime += step;

  const engine::Vec2 toTarget = engine::Vec2{position.x, position.y} - targetInfo.Position;
  const float reach = kArrivalRadii * radius;
  if (hasTarget && toTarget.SqrMagnitude() <= reach * reach) {
    CollidingWithAnotherBubble = true;
    if (shooting) {
      shooting = false;
      if (GameLogic) GameLogic->SetMatches(this, targetInfo.Row, targetInfo.Column, touchedBubble);
    }
    return;
  }

  // A flight that can no longer reach a cell by going on ends here, so no shot ever flies for good.
  const bool aboveBoard = GameLogic && GameLogic->IsAboveBoard({position.x, position.y});
  if (aboveBoard || flightTime >= kMaxFlightSeconds) {
    shooting = false;
    if (GameLogic) GameLogic->LandLostShot(this);
  }
}

}  // namespace Popvale

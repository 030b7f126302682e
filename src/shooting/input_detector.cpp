#include "shooting/input_detector.h"

#include <optional>

#include "game/play_manager.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "shooting/player_bubbles.h"
#include "shooting/shooter.h"

namespace Popvale {

namespace {

// The control's own tap area holds the point (an inactive control or one without a tap area is never hit).
bool TapAreaHit(const engine::GameObject* control, engine::Vec2 point) {
  if (!control || !control->ActiveInHierarchy()) return false;
  const engine::CircleCollider2D* area = control->GetComponent<engine::CircleCollider2D>();
  return area && area->IsActiveAndEnabled() && area->OverlapPoint(point);
}

// Where a press began this frame: the left button, or the first finger going down (a phone has only fingers,
// and its platform reports the first one as the pointer too).
std::optional<engine::Vec2> PressThisFrame(const engine::Input& input) {
  if (input.GetMouseButtonDown(0)) return input.MousePosition();
  if (input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began) return input.GetTouch(0).position;
  return std::nullopt;
}

}  // namespace

void InputDetector::Update() {
  if (!context) return;
  engine::Engine& engine = GetEngine();
  const std::optional<engine::Vec2> pointer = PressThisFrame(engine.GetInput());
  if (!pointer) return;
  const PlayManager* playManager = PlayManager::Instance();
  engine::Camera* camera = context->camera;
  PlayerBubbles* playerBubbles = context->playerBubbles;
  if (!playManager || !playManager->IsCanShoot() || !camera || !playerBubbles) return;

  const engine::Vec3 world = camera->ScreenToWorldPoint({pointer->x, pointer->y, 0.0f});
  const engine::Vec2 point = {world.x, world.y};

  engine::GameObject* tapped = nullptr;
  if (TapAreaHit(context->swapBubblesIcon, point)) {
    tapped = context->swapBubblesIcon;
  } else if (TapAreaHit(context->energyOrb, point)) {
    tapped = context->energyOrb;
  } else if (engine::CircleCollider2D* hit = engine.Physics().OverlapPoint(point)) {
    tapped = hit->GetGameObject();
  }
  if (Shooter* shooter = context->shooter) shooter->isInputEnabled = tapped == nullptr;
  if (tapped) playerBubbles->ProcessInput(tapped);
}

}  // namespace Popvale

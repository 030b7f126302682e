#include "shooting/input_detector.h"

#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "game/play_manager.h"
#include "level/game_screen.h"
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

}  // namespace

void InputDetector::Start() {
  if (!mainCamera) mainCamera = engine::Camera::Main(GetGameObject()->GetWorld());
}

void InputDetector::Update() {
  engine::Engine& engine = GetEngine();
  const engine::Input& input = engine.GetInput();
  if (!input.GetMouseButtonDown(0)) return;
  const PlayManager* playManager = PlayManager::Instance();
  if (!playManager || !playManager->IsCanShoot() || !mainCamera || !playerBubbles) return;

  const engine::Vec2 pointer = input.MousePosition();
  const engine::Vec3 world = mainCamera->ScreenToWorldPoint({pointer.x, pointer.y, 0.0f});
  const engine::Vec2 point = {world.x, world.y};

  engine::GameObject* tapped = nullptr;
  if (TapAreaHit(swapBubblesIcon, point)) {
    tapped = swapBubblesIcon;
  } else if (TapAreaHit(energyOrb, point)) {
    tapped = energyOrb;
  } else if (engine::CircleCollider2D* hit = engine.Physics().OverlapPoint(point)) {
    tapped = hit->GetGameObject();
  }
  if (shooter) shooter->isInputEnabled = tapped == nullptr;
  if (tapped) playerBubbles->ProcessInput(tapped);
}

void InputDetector::RemapReferences(const engine::CloneMap& map) {
  gameScreen = map.Map(gameScreen);
  playerBubbles = map.Map(playerBubbles);
  shooter = map.Map(shooter);
  swapBubblesIcon = map.Map(swapBubblesIcon);
  energyOrb = map.Map(energyOrb);
  mainCamera = map.Map(mainCamera);
}

}  // namespace Popvale

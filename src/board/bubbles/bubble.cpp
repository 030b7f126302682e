#include "board/bubbles/bubble.h"

#include "platform/physics/circle_collider_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

void Bubble::ShowExplosionFx(FxPool& /*fxPool*/) {}

void Bubble::Explode() { SetColliderEnabled(false); }

void Bubble::SetColliderEnabled(bool colliderEnabled) {
  if (circleCollider) circleCollider->SetEnabled(colliderEnabled);
}

void Bubble::Awake() {
  engine::GameObject* self = GetGameObject();
  circleCollider = self->GetComponent<engine::CircleCollider2D>();
  // Inactive children count too: the visual may be hidden when the pool creates the bubble.
  spriteRenderer = self->GetComponentInChildren<engine::SpriteRenderer>(true);
  originalSprite = spriteRenderer ? spriteRenderer->GetSprite() : nullptr;
  mainCamera = engine::Camera::Main(self->GetWorld());
  // Not shooting, the fixed step does nothing (a missile's own step returns at once too).
  SetFixedUpdateGate(&shooting);
}

void Bubble::OnEnable() {
  shooting = false;
  CollidingWithAnotherBubble = false;
  SetColliderEnabled(true);
  IsBeingDestroyed = false;
  // A bubble back from its pool must not fly to the cell of its previous life.
  ClearTarget();
}

void Bubble::OnDisable() {
  if (spriteRenderer) spriteRenderer->SetSprite(originalSprite);
}

void Bubble::RemapReferences(const engine::CloneMap& map) {
  circleCollider = map.Map(circleCollider);
  spriteRenderer = map.Map(spriteRenderer);
  touchedBubble = map.Map(touchedBubble);
  targetInfo.Bubble = map.Map(targetInfo.Bubble);
  mainCamera = map.Map(mainCamera);
}

}  // namespace Popvale

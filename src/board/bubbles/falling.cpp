/*
 * Throws a dropped bubble off the board and brings it back to its pool. Fall starts three things
 * that run side by side: a velocity that FixedUpdate keeps accelerating, a delayed fade of the
 * sprite, and a routine that returns the object. The falling flag gates the acceleration, and
 * OnEnable undoes what a fall changed when the object is used again.
 */
#include "board/bubbles/falling.h"

#include "board/bubbles/color_bubble.h"
#include "board/config/gameplay_constants.h"
#include "board/pools/object_pool.h"
#include "board/pools/pooled_object.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/routine/routine_handle.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_manager.h"

namespace Popvale {

bool ReturnToOwnPool(engine::GameObject* object) {
  if (!object) return false;
  const PooledObject* marker = object->GetComponent<PooledObject>();
  // An object whose marker holds an empty pool reference takes the same path as one without a
  // marker.
  if (ObjectPool* pool = marker ? marker->Pool.Get() : nullptr) {
    pool->ReturnObject(object);
    return true;
  }
  engine::Log::Warning("\"" + object->Name() + "\" has no pool to return to; hidden instead");
  object->SetActive(false);
  return false;
}

void Falling::Awake() {
  engine::GameObject* self = GetGameObject();
  engine::Transform* visual = GetTransform().GetChild(0);
  spriteRenderer = visual ? visual->GetGameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
  circleCollider = self->GetComponent<engine::CircleCollider2D>();
  body = self->GetComponent<engine::Rigidbody2D>();
  // Not falling, the fixed step does nothing.
  SetFixedUpdateGate(&falling);
}

void Falling::OnEnable() {
  falling = false;
  if (spriteRenderer) {
    // A fade of the previous fall may still run (tweens go on while the object is pooled): it must not reach
    // the bubble's new life.
    GetEngine().Tweens().Kill(spriteRenderer);
    // The fade ends at alpha 0, so without this reset a reused bubble would be invisible.
    engine::Color color = spriteRenderer->GetColor();
    color.a = 1.0f;
    spriteRenderer->SetColor(color);
  }
  if (circleCollider) circleCollider->SetEnabled(true);
  if (body) body->SetVelocity({0.0f, 0.0f});
}

void Falling::Fall() {
  falling = true;
  if (circleCollider) circleCollider->SetEnabled(false);
  engine::Random& random = GetEngine().GetRandom();
  float vx = random.Range(GameplayConstants::FallingMinXForce, GameplayConstants::FallingMaxXForce);
  // A draw of 1 mirrors the push, so 1.2 becomes -1.2. Size, sign and height are drawn in this
  // order; changing it gives different throws for the same random sequence.
  if (random.Range(0, 2) == 1) vx = -vx;
  const float vy = random.Range(GameplayConstants::FallingMinYForce, GameplayConstants::FallingMaxYForce);
  if (body) body->SetVelocity({vx, vy});
  if (spriteRenderer) {
    GetEngine()
        .Tweens()
        .Fade(spriteRenderer, 0.0f, GameplayConstants::FallingFadeOutDuration)
        .SetDelay(GameplayConstants::FallingFadeOutDelay);
  }
  // An inactive object gets no routine, so this call does not return it to a pool.
  if (GetGameObject()->ActiveInHierarchy()) StartRoutine(ReturnToPoolLater());
}

engine::Routine Falling::ReturnToPoolLater() {
  // A cover falls away at once: it goes back to its own pool rather than riding the bubble down.
  if (auto* colorBubble = GetGameObject()->GetComponent<ColorBubble>();
      colorBubble && colorBubble->CoverType != CoverType::None) {
    // ReleaseCover leaves CoverType alone, so the type is cleared here as well.
    colorBubble->CoverType = CoverType::None;
    colorBubble->ReleaseCover();
  }
  // With a delay of 0.4 s and a fade of 0.25 s the sprite is transparent after 0.65 s, well before
  // this wait ends.
  co_await engine::WaitForSeconds{kReturnToPoolSeconds};
  ReturnToOwnPool(GetGameObject());
}

void Falling::FixedUpdate() {
  if (!falling || !body) return;
  const float step = GetEngine().GetTime().fixedDeltaTime;
  const engine::Vec2 gravity = GetEngine().Physics().Gravity();
  // With gravity -10, a step of 0.02 s and a multiplier of 4, each step adds -0.8 to the vertical
  // speed.
  body->SetVelocity(body->Velocity() + gravity * (step * GameplayConstants::FallingGravityMultiplier));
}

void Falling::RemapReferences(const engine::CloneMap& map) {
  spriteRenderer = map.Map(spriteRenderer);
  circleCollider = map.Map(circleCollider);
  body = map.Map(body);
}

}  // namespace Popvale

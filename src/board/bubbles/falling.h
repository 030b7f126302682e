#pragma once
// The throw of a bubble dropped with a floating island: it gets a random sideways and upward push, falls with
// four times the world's gravity on top of what its body does, fades out and goes back to its pool 2.0 s later.
//
// Hooks:
//   Awake      caches the first child's sprite renderer, the collider and the physics body.
//   OnEnable   a bubble fresh from its pool: not falling, sprite fully opaque (colour kept), collider on, body at
//              rest (a reused bubble must not drift off with the speed of its previous fall).
//   FixedUpdate while falling: velocity += world gravity x fixed step x FallingGravityMultiplier.
// Fall(): collider off; velocity (+-[1.0, 1.5], [2.0, 2.5]) drawn from the engine's random source (the sign
// from an integer in {0, 1}); the sprite fades to alpha 0 over 0.25 s after 0.4 s; when the object is active a
// routine drops a cover it carries at once and returns the bubble to its pool after 2.0 s.

#include "platform/routine/routine.h"
#include "platform/scene/component.h"

namespace engine {
class CircleCollider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace Popvale {

// Gives a pooled object back to the pool named by its marker. An object that no pool made is hidden instead, with
// one log line, so it never stays on screen. False when it had no pool.
bool ReturnToOwnPool(engine::GameObject* object);

class Falling final : public engine::ComponentOf<Falling> {
 public:
  static constexpr float kReturnToPoolSeconds = 2.0f;

  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::CircleCollider2D* circleCollider = nullptr;
  engine::Rigidbody2D* body = nullptr;
  bool falling = false;

  void Fall();

  void Awake() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::Routine ReturnToPoolLater();
};

}  // namespace Popvale

#pragma once
// The live bubbles: components on pooled scene objects that sit in a board cell or in the launcher.
// Each bubble object has a sprite child, a circular collider and a pooled-object marker; bubbles are taken from
// and returned to pools during play, never created or destroyed.
//
// Hooks (see the .cpp files): Awake caches the collider, the sprite renderer in the children with its sprite, and
// the main camera; OnEnable resets the flight and destruction state; OnDisable puts the original sprite back.

#include "board/tile_info.h"
#include "platform/core/math.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"

namespace engine {
class CircleCollider2D;
class SpriteRenderer;
class Camera;
}  // namespace engine

namespace Popvale {

class GameLogic;
class FxPool;

class Bubble : public engine::Component {
 public:
  int32_t Row = 0;
  int32_t Column = 0;
  Popvale::GameLogic* GameLogic = nullptr;  // set by the factory on every creation
  float Speed = 0.0f;
  bool CollidingWithAnotherBubble = false;
  engine::Vec3 shootDir = {0, 0, 0};
  bool shooting = false;
  bool repaired = false;
  LevelTileInfo targetInfo;
  Bubble* touchedBubble = nullptr;
  engine::CircleCollider2D* circleCollider = nullptr;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::SpritePtr originalSprite;
  engine::Camera* mainCamera = nullptr;
  bool IsBeingDestroyed = false;

  // Every bubble can be destroyed except an iron blocker.
  virtual bool CanBeDestroyed() const { return true; }
  virtual void SpecialFixedUpdate() {}
  // Takes one effect from the matching pool of fxPool and moves it to the bubble; the base shows nothing.
  virtual void ShowExplosionFx(FxPool& fxPool);
  // Plays the bubble's own sound effect; the base plays nothing.
  virtual void PlaySoundFx() {}

  // Disables the collider (a bubble blown away).
  void Explode();
  void SetColliderEnabled(bool colliderEnabled);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale

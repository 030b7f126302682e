#pragma once
// The live bubbles: components on pooled scene objects that sit in a board cell or in the launcher.
// Each bubble object has a sprite child, a circular collider and a pooled-object marker; bubbles are taken from
// and returned to pools during play, never created or destroyed.
//
// Hooks (see the .cpp files): Awake caches the collider, the sprite renderer in the children with its sprite, and
// the main camera; OnEnable resets the flight and destruction state and forgets any target; OnDisable puts the
// original sprite back.
//
// Flight (bubble_flight.cpp): Shoot starts it; every fixed step the bubble moves at Speed along shootDir, is
// mirrored back inside the screen's side walls, and hands itself to GameLogic->SetMatches once it is within three
// collider radii of its target cell. A flight that cannot end there (no target, above the top row, or longer than
// kMaxFlightSeconds) ends through GameLogic->LandLostShot instead, so every flight ends.

#include "board/bubble_types.h"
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

class GameRules;
class FxPool;

class Bubble : public engine::Component {
 public:
  BubbleKind Kind() const { return kind_; }

  int32_t Row = 0;
  int32_t Column = 0;
  // A flight longer than this has missed its target for good.
  static constexpr float kMaxFlightSeconds = 10.0f;
  static constexpr float kDefaultSpeed = 14.0f;

  GameRules* GameLogic = nullptr;  // the level's rules; set by whoever hands the bubble out
  float Speed = kDefaultSpeed;
  bool CollidingWithAnotherBubble = false;
  engine::Vec3 shootDir = {0, 0, 0};
  bool shooting = false;
  bool repaired = false;
  LevelTileInfo targetInfo;
  Bubble* touchedBubble = nullptr;
  // A landing cell was stored since the bubble was last taken from its pool or put into a launcher slot.
  bool hasTarget = false;
  // Seconds of the current flight.
  float flightTime = 0.0f;
  engine::CircleCollider2D* circleCollider = nullptr;
  engine::SpriteRenderer* spriteRenderer = nullptr;
  engine::SpritePtr originalSprite;
  engine::Camera* mainCamera = nullptr;
  bool IsBeingDestroyed = false;

  // Every bubble can be destroyed except an iron blocker.
  virtual bool CanBeDestroyed() const { return true; }
  // A kind that flies on its own returns true and takes over the whole flight step; the base returns false.
  virtual bool SpecialFixedUpdate() { return false; }
  // Takes one effect from the matching pool of fxPool and moves it to the bubble; the base shows nothing.
  virtual void ShowExplosionFx(FxPool& fxPool);
  // Plays the bubble's own sound effect; the base plays nothing.
  virtual void PlaySoundFx() {}

  // Disables the collider (a bubble blown away).
  void Explode();
  void SetColliderEnabled(bool colliderEnabled);

  // Starts the flight along dir (any length; stored normalised with z = 0) from where the bubble is now.
  void Shoot(engine::Vec2 dir);
  // Stores the landing cell and the board bubble whose contact chose it (nullptr for a top-row landing).
  void setTarget(const LevelTileInfo& target, Bubble* touched);
  // Forgets the landing cell (a bubble fresh from its pool or newly placed in a launcher slot).
  void ClearTarget();
  // The flight step (most bubbles sit on the board and return at once).
  void FixedUpdate() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(const engine::CloneMap& map) override;

 protected:
  explicit Bubble(BubbleKind kind) : kind_(kind) {}

 private:
  // The flight step of a shooting bubble.
  void FlyStep();
  BubbleKind kind_;
};

// The bubble as the class of its kind (T::kKind), or nullptr when it is of another kind or null. Include the
// class's header where it is used.
template <class T>
T* BubbleAs(Bubble* bubble) {
  return bubble && bubble->Kind() == T::kKind ? static_cast<T*>(bubble) : nullptr;
}
template <class T>
const T* BubbleAs(const Bubble* bubble) {
  return bubble && bubble->Kind() == T::kKind ? static_cast<const T*>(bubble) : nullptr;
}

}  // namespace Popvale

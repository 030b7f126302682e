#pragma once
// A circle that point and circle queries can find (see PhysicsWorld).
//
// The collider is known to its engine's PhysicsWorld exactly while it is enabled and its object is active in the
// hierarchy: it joins in OnEnable and leaves in OnDisable, so an inactive, disabled or destroyed collider is
// never found. A copy (template instantiation) joins when its own OnEnable runs. Colliders of templates never
// join.
//
// Placement follows the object's Transform at query time: the world centre is the offset carried through the
// transform (rotated and scaled with it), and the world radius is the radius times the larger of |x| and |y| of
// the lossy scale.

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

class PhysicsWorld;

class CircleCollider2D final : public ComponentOf<CircleCollider2D> {
 public:
  CircleCollider2D() = default;
  explicit CircleCollider2D(float radius) { SetRadius(radius); }
  // A copy has the same shape but is not registered anywhere until its own OnEnable.
  CircleCollider2D(const CircleCollider2D& other);
  ~CircleCollider2D() override;

  float Radius() const { return radius_; }
  // Negative radii are taken as 0.
  void SetRadius(float radius) { radius_ = radius > 0.0f ? radius : 0.0f; }
  // Centre in the object's local space.
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset) { offset_ = offset; }
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

  Vec2 WorldCenter() const;
  float WorldRadius() const;
  // Inclusive: a point exactly on the rim is inside.
  bool OverlapPoint(Vec2 point) const;

  // True while the PhysicsWorld knows this collider (enabled and active).
  bool IsRegistered() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  float radius_ = 0.5f;
  Vec2 offset_ = {0.0f, 0.0f};
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;  // where it is registered, or nullptr
};

}  // namespace engine

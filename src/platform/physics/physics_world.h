#pragma once
// The engine's 2D physics: moves bodies in the fixed step and answers overlap queries on circle colliders.
//
// The engine calls Step(fixedDeltaTime) once per fixed step, after the components' FixedUpdate. Each step, for
// every registered body (see Rigidbody2D for which ones), in the order they were enabled:
//   Dynamic:   velocity += gravity * gravityScale * dt, then position += velocity * dt (semi-implicit Euler)
//   Kinematic: position += velocity * dt
// Nothing moves outside Step.
//
// Queries look at registered colliders only (enabled, on active objects, see CircleCollider2D) whose object's
// layer is in the mask; triggers are included unless QueriesHitTriggers is turned off. When several colliders
// match, the single-result queries return the one whose world centre is nearest the query point, and among
// equally near ones the one enabled earliest; the *All queries return every match in that same order. Rims are
// inclusive: a point on the rim is inside, and circles that just touch overlap.

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/layer_mask.h"

namespace engine {

class Engine;
class CircleCollider2D;
class Rigidbody2D;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  // Colliders and bodies still registered are let go (they no longer point here).
  ~PhysicsWorld();

  Vec2 Gravity() const { return gravity_; }
  void SetGravity(Vec2 gravity) { gravity_ = gravity; }
  bool QueriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  // One fixed step of dt seconds. Non-positive dt does nothing.
  void Step(float dt);

  // The collider containing the point, or nullptr.
  CircleCollider2D* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::All()) const;
  std::vector<CircleCollider2D*> OverlapPointAll(Vec2 point, LayerMask mask = LayerMask::All()) const;
  // The collider overlapping the circle, or nullptr. Negative radii are taken as 0 (a point query).
  CircleCollider2D* OverlapCircle(Vec2 centre, float radius, LayerMask mask = LayerMask::All()) const;
  std::vector<CircleCollider2D*> OverlapCircleAll(Vec2 centre, float radius, LayerMask mask = LayerMask::All()) const;

  int ColliderCount() const { return int(colliders_.size()); }
  int BodyCount() const { return int(bodies_.size()); }

 private:
  friend class CircleCollider2D;
  friend class Rigidbody2D;

  struct Hit {
    float sqrDistance = 0.0f;
    CircleCollider2D* collider = nullptr;
  };

  void Add(CircleCollider2D& collider);
  void Remove(CircleCollider2D& collider);
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  // Puts a registered body in or out of movers_ after a change of its settings.
  void Restate(Rigidbody2D& body);
  static bool Moves(const Rigidbody2D& body);
  // Whether the collider is seen by a query for a circle of `radius` around `centre` (radius 0: a point).
  bool Matches(const CircleCollider2D& collider, Vec2 centre, float radius, LayerMask mask, float& sqrDistance) const;
  CircleCollider2D* Nearest(Vec2 centre, float radius, LayerMask mask) const;
  std::vector<CircleCollider2D*> AllSorted(Vec2 centre, float radius, LayerMask mask) const;

  Vec2 gravity_ = {0.0f, -9.81f};
  bool queriesHitTriggers_ = true;
  std::vector<CircleCollider2D*> colliders_;  // enable order
  std::vector<Rigidbody2D*> bodies_;          // enable order
  std::vector<Rigidbody2D*> movers_;          // the bodies for which Moves holds, enable order
  uint64_t nextOrder_ = 0;
};

}  // namespace engine

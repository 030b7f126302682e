#pragma once
// A 2D body that the PhysicsWorld moves in the fixed step.
//
// Body types:
//   Dynamic    gravity (times gravityScale) changes the velocity, and the velocity moves the object.
//   Kinematic  the velocity moves the object; gravity does not act on it.
//   Static     never moves; becoming static clears the velocity.
// A body moves only while it is simulated, enabled and its object active in the hierarchy, and only when the
// engine runs a fixed step (never in Update). There is no collision response: colliders are only queried.

#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D final : public ComponentOf<Rigidbody2D> {
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(RigidbodyType2D type) { SetBodyType(type); }
  // A copy has the same settings and velocity but is not registered anywhere until its own OnEnable.
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  // World units per second. A static body keeps a zero velocity: setting one is ignored.
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity);
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale) { gravityScale_ = scale; }
  bool Simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // The object's world position in the plane.
  Vec2 Position() const;

  bool IsRegistered() const { return world_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  Vec2 velocity_ = {0.0f, 0.0f};
  float gravityScale_ = 1.0f;
  bool simulated_ = true;
  PhysicsWorld* world_ = nullptr;  // where it is registered, or nullptr
  // Kept by the world it is registered in: when it registered, and whether it is in the world's list of bodies
  // that a step moves.
  uint64_t order_ = 0;
  bool moving_ = false;
};

}  // namespace engine

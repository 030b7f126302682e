/*
 * Holds a body's settings and registers it with the engine's physics world while enabled; setters
 * that affect whether it moves report to that world through Restate.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"

namespace engine {

// world_, order_ and moving_ keep their defaults; a copied world_ would make the destructor remove
// a body the world never listed.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : ComponentOf<Rigidbody2D>(other),
      bodyType_(other.bodyType_),
      velocity_(other.velocity_),
      gravityScale_(other.gravityScale_),
      simulated_(other.simulated_) {}

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->Remove(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  bodyType_ = type;
  if (type == RigidbodyType2D::Static) velocity_ = {0.0f, 0.0f};
  // Runs after the velocity is cleared, so the world judges the final state.
  if (world_) world_->Restate(*this);
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
  // A static body has no velocity to set.
  if (bodyType_ != RigidbodyType2D::Static) velocity_ = velocity;
  if (world_) world_->Restate(*this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (world_) world_->Restate(*this);
}

Vec2 Rigidbody2D::Position() const { return GetTransform().Position().XY(); }

void Rigidbody2D::OnEnable() { GetEngine().Physics().Add(*this); }

void Rigidbody2D::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace engine

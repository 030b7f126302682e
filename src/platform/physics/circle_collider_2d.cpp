/*
 * Ties a circle to its physics world while enabled and works out its world shape from the
 * transform on every call, so nothing cached can go stale.
 */
#include "platform/physics/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"

namespace engine {

// world_ is left out and stays null; copying it would make the copy's destructor remove a collider
// that was never added.
CircleCollider2D::CircleCollider2D(const CircleCollider2D& other)
    : ComponentOf<CircleCollider2D>(other),
      radius_(other.radius_),
      offset_(other.offset_),
      isTrigger_(other.isTrigger_) {}

CircleCollider2D::~CircleCollider2D() {
  // Normally OnDisable has already unregistered; this covers a collider freed without its hooks.
  if (world_) world_->Remove(*this);
}

Vec2 CircleCollider2D::WorldCenter() const { return GetTransform().TransformPoint(Vec3(offset_)).XY(); }

float CircleCollider2D::WorldRadius() const {
  const Vec3 scale = GetTransform().LossyScale();
  // Absolute values keep mirrored objects valid: radius 0.5 at scale (-2, 1) gives 1.
  return radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

bool CircleCollider2D::OverlapPoint(Vec2 point) const {
  const float radius = WorldRadius();
  return (point - WorldCenter()).SqrMagnitude() <= radius * radius;
}

void CircleCollider2D::OnEnable() { GetEngine().Physics().Add(*this); }

void CircleCollider2D::OnDisable() {
  if (world_) world_->Remove(*this);
}

}  // namespace engine

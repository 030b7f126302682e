/*
 * Keeps raw pointers to enabled colliders and bodies, while each of those holds a pointer back to
 * its world, so both sides must change together. Registering a body, or changing a setting that
 * decides whether a step moves it, goes through Restate, which keeps movers_ a subset of bodies_
 * in the same order. Step walks only that subset. Overlap queries scan the whole collider list
 * with Matches as the filter, then keep the nearest hit or sort them all.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/game_object.h"

namespace engine {

PhysicsWorld::PhysicsWorld(Engine& /*engine*/) {}

PhysicsWorld::~PhysicsWorld() {
  for (CircleCollider2D* collider : colliders_) collider->world_ = nullptr;
  for (Rigidbody2D* body : bodies_) {
    body->world_ = nullptr;
    // A body may register with another world later. With a stale true here, Restate there would
    // see no change and leave it out of movers_.
    body->moving_ = false;
  }
}

void PhysicsWorld::Add(CircleCollider2D& collider) {
  if (collider.world_ == this) return;
  collider.world_ = this;
  colliders_.push_back(&collider);
}

void PhysicsWorld::Remove(CircleCollider2D& collider) {
  if (collider.world_ != this) return;
  collider.world_ = nullptr;
  // erase keeps the enable order the tie rule depends on.
  colliders_.erase(std::find(colliders_.begin(), colliders_.end(), &collider));
}

void PhysicsWorld::Add(Rigidbody2D& body) {
  if (body.world_ == this) return;
  body.world_ = this;
  // Numbers are not reused: if bodies 0, 1 and 2 exist and 1 is disabled and enabled again, it
  // gets 3 and moves last.
  body.order_ = nextOrder_++;
  bodies_.push_back(&body);
  Restate(body);
}

void PhysicsWorld::Remove(Rigidbody2D& body) {
  if (body.world_ != this) return;
  body.world_ = nullptr;
  bodies_.erase(std::find(bodies_.begin(), bodies_.end(), &body));
  // With world_ already null, Restate finds that the body doesn't move and drops it from movers_
  // whatever its settings.
  Restate(body);
}

bool PhysicsWorld::Moves(const Rigidbody2D& body) {
  // What Step would do to it: a dynamic body always takes gravity; a kinematic one moves only with a velocity.
  if (!body.simulated_ || body.bodyType_ == RigidbodyType2D::Static) return false;
  return body.bodyType_ == RigidbodyType2D::Dynamic || !(body.velocity_ == Vec2{});
}

void PhysicsWorld::Restate(Rigidbody2D& body) {
  const bool moves = body.world_ == this && Moves(body);
  // moving_ mirrors membership in movers_, so this return prevents a second insertion and ensures
  // that the erase below finds its entry.
  if (moves == body.moving_) return;
  body.moving_ = moves;
  const auto before = [](const Rigidbody2D* a, const Rigidbody2D* b) { return a->order_ < b->order_; };
  if (moves) {
    // A body can start moving long after it registered: order 3 goes between 2 and 5, not at the
    // end.
    movers_.insert(std::upper_bound(movers_.begin(), movers_.end(), &body, before), &body);
  } else {
    movers_.erase(std::find(movers_.begin(), movers_.end(), &body));
  }
}

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is refused too.
  if (!(dt > 0.0f)) return;
  // Only the bodies a step can move, in enable order; the rest stay as they are.
  for (Rigidbody2D* body : movers_) {
    if (!body->simulated_ || body->bodyType_ == RigidbodyType2D::Static) continue;
    if (body->bodyType_ == RigidbodyType2D::Dynamic) body->velocity_ += gravity_ * (body->gravityScale_ * dt);
    // A dynamic body at rest with zero gravity scale stays in movers_, but its transform isn't
    // touched.
    if (body->velocity_ == Vec2{}) continue;
    Transform& transform = body->GetTransform();
    transform.SetPosition(transform.Position() + Vec3(body->velocity_ * dt));
  }
}

bool PhysicsWorld::Matches(const CircleCollider2D& collider, Vec2 centre, float radius, LayerMask mask,
                           float& sqrDistance) const {
  if (!mask.Contains(collider.GetGameObject()->Layer())) return false;
  if (!queriesHitTriggers_ && collider.isTrigger_) return false;
  const float reach = collider.WorldRadius() + radius;
  sqrDistance = (collider.WorldCenter() - centre).SqrMagnitude();
  // Squares avoid a root: radii 0.5 and 1 give a reach of 1.5, so a squared distance of 2.25 still
  // matches.
  return sqrDistance <= reach * reach;
}

CircleCollider2D* PhysicsWorld::Nearest(Vec2 centre, float radius, LayerMask mask) const {
  CircleCollider2D* best = nullptr;
  float bestSqrDistance = 0.0f;
  for (CircleCollider2D* collider : colliders_) {
    float sqrDistance = 0.0f;
    // Strictly nearer only: an equally near collider enabled later never replaces the earlier one.
    if (Matches(*collider, centre, radius, mask, sqrDistance) && (!best || sqrDistance < bestSqrDistance)) {
      best = collider;
      bestSqrDistance = sqrDistance;
    }
  }
  return best;
}

std::vector<CircleCollider2D*> PhysicsWorld::AllSorted(Vec2 centre, float radius, LayerMask mask) const {
  std::vector<Hit> hits;
  for (CircleCollider2D* collider : colliders_) {
    float sqrDistance = 0.0f;
    if (Matches(*collider, centre, radius, mask, sqrDistance)) hits.push_back({sqrDistance, collider});
  }
  // Stability keeps equally near hits in enable order, so the first element is the one Nearest
  // would return.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.sqrDistance < b.sqrDistance; });
  std::vector<CircleCollider2D*> found;
  found.reserve(hits.size());
  for (const Hit& hit : hits) found.push_back(hit.collider);
  return found;
}

CircleCollider2D* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask) const { return Nearest(point, 0.0f, mask); }

std::vector<CircleCollider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, LayerMask mask) const {
  return AllSorted(point, 0.0f, mask);
}

CircleCollider2D* PhysicsWorld::OverlapCircle(Vec2 centre, float radius, LayerMask mask) const {
  // An unclamped -2 against a collider of radius 0.5 would give a reach of -1.5, whose square is
  // positive and would match.
  return Nearest(centre, std::max(radius, 0.0f), mask);
}

std::vector<CircleCollider2D*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, LayerMask mask) const {
  return AllSorted(centre, std::max(radius, 0.0f), mask);
}

}  // namespace engine

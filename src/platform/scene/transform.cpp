/*
 * Transforms store only local values; world values are worked out on demand by combining them with
 * the parent's placement, recursively up to the root. The result is cached against one generation
 * counter shared by all transforms, which the setters and parent changes here raise, so code that
 * writes a local field directly must raise it too. Point conversions and LossyScale read the
 * composed placement, while angles are summed up the chain separately. Hierarchy edits keep
 * parent_ and the parent's children_ list in agreement, and the order of children_ is the sibling
 * order.
 */
#include "platform/scene/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace engine {

Transform::Placement Transform::WorldPlacement() const {
  // The counter is global, so a change to an unrelated transform also causes a recompute here; in
  // exchange, no setter has to visit its descendants.
  if (cachedGeneration_ != generation_) {
    cachedPlacement_ = ComposeWorldPlacement();
    cachedGeneration_ = generation_;
  }
  return cachedPlacement_;
}

Transform::Placement Transform::ComposeWorldPlacement() const {
  Placement local;
  const float radians = localEuler_.z * kDeg2Rad;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  // Scale is applied before rotation. With z = 90 and scale (2, 1) this gives a = 0, b = 2, c =
  // -1, d = 0, so local (1, 0) lands at (0, 2) from the position.
  local.a = c * localScale_.x;
  local.b = s * localScale_.x;
  local.c = -s * localScale_.y;
  local.d = c * localScale_.y;
  local.tx = localPosition_.x;
  local.ty = localPosition_.y;
  local.zScale = localScale_.z;
  local.tz = localPosition_.z;
  local.rotation = localEuler_.z;
  local.scale = localScale_;
  if (!parent_) return local;

  const Placement p = parent_->WorldPlacement();
  Placement world;
  // Parent times local, in that order: a child at (3, 0) under a parent at (10, 0) turned by 90
  // degrees ends up at (10, 3).
  world.a = p.a * local.a + p.c * local.b;
  world.b = p.b * local.a + p.d * local.b;
  world.c = p.a * local.c + p.c * local.d;
  world.d = p.b * local.c + p.d * local.d;
  world.tx = p.a * local.tx + p.c * local.ty + p.tx;
  world.ty = p.b * local.tx + p.d * local.ty + p.ty;
  world.zScale = p.zScale * local.zScale;
  world.tz = p.zScale * local.tz + p.tz;
  // Rotation and scale are carried beside the matrix because turned, unevenly scaled parents can
  // shear it, and then neither can be read back. The sum is not wrapped: 350 + 20 gives 370.
  world.rotation = p.rotation + local.rotation;
  world.scale = {p.scale.x * local.scale.x, p.scale.y * local.scale.y, p.scale.z * local.scale.z};
  return world;
}

Vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(Vec3 position) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
  ++generation_;
}

Vec3 Transform::EulerAngles() const {
  Vec3 angles = localEuler_;
  if (parent_) angles.z += parent_->EulerAngles().z;
  return angles;
}

void Transform::SetEulerAngles(Vec3 degrees) {
  // Only z is made relative to the parent, matching EulerAngles, which adds only the parents' z; x
  // and y are stored as given.
  if (parent_) degrees.z -= parent_->EulerAngles().z;
  localEuler_ = degrees;
  ++generation_;
}

Vec3 Transform::LossyScale() const { return WorldPlacement().scale; }

Vec3 Transform::TransformPoint(Vec3 local) const {
  const Placement p = WorldPlacement();
  return {p.a * local.x + p.c * local.y + p.tx, p.b * local.x + p.d * local.y + p.ty, p.zScale * local.z + p.tz};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Placement p = WorldPlacement();
  // Equals the product of the x and y scales up the chain, whatever the rotation: scales 2 and 3
  // give 6.
  const float determinant = p.a * p.d - p.b * p.c;
  const float x = world.x - p.tx;
  const float y = world.y - p.ty;
  // A zero scale has no inverse: the point collapses onto the object's origin.
  if (std::fabs(determinant) < 1e-12f) return {0, 0, 0};
  const float z = p.zScale != 0.0f ? (world.z - p.tz) / p.zScale : 0.0f;
  return {(p.d * x - p.c * y) / determinant, (-p.b * x + p.a * y) / determinant, z};
}

Vec3 Transform::TransformDirection(Vec3 local) const {
  // Uses the summed angle instead of the matrix, so neither scale nor a mirroring negative scale
  // affects a direction.
  const Vec2 turned = Rotate(local.XY(), EulerAngles().z);
  return {turned.x, turned.y, local.z};
}

Vec3 Transform::InverseTransformDirection(Vec3 world) const {
  const Vec2 turned = Rotate(world.XY(), -EulerAngles().z);
  return {turned.x, turned.y, world.z};
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse an
  // object as its own parent.
  for (const Transform* at = this; at; at = at->parent_) {
    if (at == &ancestor) return true;
  }
  return false;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
  ++generation_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Accepting such a parent would close a loop, and walks up the chain such as Root would not end.
  if (parent && parent->IsChildOf(*this)) {
    Log::Error("SetParent refused: \"" + owner_.Name() + "\" cannot become a child of its own descendant");
    return;
  }
  if (parent && parent->owner_.IsTemplate() != owner_.IsTemplate()) {
    Log::Error("SetParent refused: \"" + owner_.Name() + "\" and its new parent are not both templates or both live");
    return;
  }
  // Read before detaching, because these values still depend on the old parent.
  const Vec3 position = Position();
  const Vec3 euler = EulerAngles();
  const Vec3 scale = LossyScale();

  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    if (parent->owner_.GetScene() != owner_.GetScene()) owner_.SetSceneRecursive(parent->owner_.GetScene());
  }
  if (worldPositionStays) {
    SetPosition(position);
    SetEulerAngles(euler);
    const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3{1, 1, 1};
    // A world scale of 4 under a parent scale of 2 becomes a local 2. Under a zero parent scale
    // the world value itself is kept as the local one.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    localScale_ = {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)};
  }
  // localScale_ was written directly above, so the counter must be raised again after it.
  ++generation_;
  owner_.RefreshActiveInHierarchy();
}

Transform& Transform::Root() {
  Transform* at = this;
  while (at->parent_) at = at->parent_;
  return *at;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return children_[size_t(index)];
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    // Without a slash the position is npos, and substr takes the whole remainder as the last name.
    const std::string_view name = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : at->children_) {
      if (child->owner_.Name() == name) {
        next = child;
        // The first child of that name is taken for good: if a later sibling of the same name
        // holds the rest of the path, it is not tried.
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  // The index counts places after removal: in A, B, C, moving A to 2 gives B, C, A. Clamping also
  // lets SetAsLastSibling pass the full child count, which is one too many by then.
  index = std::clamp(index, 0, int(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

}  // namespace engine

namespace engine {

Transform* CloneMap::MapTransform(Transform* original) const {
  // Goes through the owning objects because CopyTree registers objects and components in the map,
  // not transforms.
  return original ? &Map(&original->GetGameObject())->GetTransform() : nullptr;
}

}  // namespace engine

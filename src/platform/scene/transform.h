#pragma once
// Where an object is: local position, rotation (Euler degrees) and scale relative to its parent, and the
// object's place in the hierarchy. Every GameObject has exactly one Transform.
//
// Placement is 2D: the world position follows the parents' positions, z rotations and scales; z positions add
// up scaled. x and y Euler angles are kept for effects that read them but do not move children.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& GetGameObject() const { return owner_; }

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position) {
    localPosition_ = position;
    ++generation_;
  }
  Vec3 LocalEulerAngles() const { return localEuler_; }
  void SetLocalEulerAngles(Vec3 degrees) {
    localEuler_ = degrees;
    ++generation_;
  }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) {
    localScale_ = scale;
    ++generation_;
  }

  // A count that grows with every change of any transform's local placement or parent (main thread only): while
  // it stands still, every world position read before is still the same. Caches of world positions compare it.
  static uint64_t Generation() { return generation_; }

  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Vec3 EulerAngles() const;
  void SetEulerAngles(Vec3 degrees);
  // The product of the scales up the hierarchy.
  Vec3 LossyScale() const;

  // Local point to world point, and back.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Local direction to world direction (rotation only), and back.
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 InverseTransformDirection(Vec3 world) const;

  // Adds to the position (world space).
  void Translate(Vec3 delta) { SetPosition(Position() + delta); }

  Transform* Parent() const { return parent_; }
  // Moves under a new parent (nullptr: to the root of the object's scene). With worldPositionStays the world
  // position, rotation and scale are kept; otherwise the local values are kept. A parent inside this object's
  // own subtree is refused with a log line.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& Root();

  int ChildCount() const { return int(children_.size()); }
  // nullptr when the index is out of range.
  Transform* GetChild(int index) const;
  // The child with this name, or a path of names such as "LineBody/Line"; nullptr when any step is missing.
  // Inactive children are found too.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& ancestor) const;

  const std::vector<Transform*>& Children() const { return children_; }

 private:
  friend class GameObject;
  friend class World;

  // The world placement as a 2D affine map plus z, composed up the hierarchy.
  struct Placement {
    float a = 1, b = 0, c = 0, d = 1;  // columns (a, b) and (c, d): rotation times scale
    float tx = 0, ty = 0;
    float zScale = 1, tz = 0;
    float rotation = 0;
    Vec3 scale = {1, 1, 1};
  };
  // Composed again only after some transform changed since the last composition (see Generation): reads
  // between two changes repeat the same result.
  Placement WorldPlacement() const;
  Placement ComposeWorldPlacement() const;
  void DetachFromParent();

  static inline uint64_t generation_ = 0;

  GameObject& owner_;
  Vec3 localPosition_ = {0, 0, 0};
  Vec3 localEuler_ = {0, 0, 0};
  Vec3 localScale_ = {1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Placement cachedPlacement_;
  mutable uint64_t cachedGeneration_ = UINT64_MAX;  // generation_ when cachedPlacement_ was composed
};

}  // namespace engine

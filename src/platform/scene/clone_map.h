#pragma once
// While a template tree is copied, maps each original object and component to its copy, so copied
// components can point at their own tree's members instead of the original's.

#include <unordered_map>

#include "platform/scene/object.h"

namespace engine {

class Transform;

class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { copies_[original] = copy; }

  // The copy of `original` when it belongs to the copied tree; otherwise `original` itself.
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    const auto found = copies_.find(original);
    return found == copies_.end() ? original : static_cast<T*>(found->second);
  }

  template <class T>
  Ref<T> Map(const Ref<T>& original) const {
    return Ref<T>(Map(original.Get()));
  }

  // A transform is not an object of its own: it is copied with its game object.
  Transform* MapTransform(Transform* original) const;

 private:
  std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace engine

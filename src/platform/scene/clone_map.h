#pragma once
// While a template tree is copied, maps each original object and component to its copy, so copied
// components can point at their own tree's members instead of the original's.

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/scene/object.h"

namespace engine {

class Transform;

class CloneMap {
 public:
  // A later Add for the same original wins.
  void Add(const Object* original, Object* copy) {
    copies_.emplace_back(original, copy);
    sorted_ = false;
  }

  // The copy of `original` when it belongs to the copied tree; otherwise `original` itself.
  template <class T>
  T* Map(T* original) const {
    if (!original) return nullptr;
    Object* copy = Find(original);
    return copy ? static_cast<T*>(copy) : original;
  }

  template <class T>
  Ref<T> Map(const Ref<T>& original) const {
    return Ref<T>(Map(original.Get()));
  }

  // A transform is not an object of its own: it is copied with its game object.
  Transform* MapTransform(Transform* original) const;

 private:
  using Entry = std::pair<const Object*, Object*>;
  static bool Before(const Entry& a, const Entry& b) { return std::less<const Object*>()(a.first, b.first); }

  // A tree copy maps a few dozen entries at most: a sorted array (sorted once, when the first lookup comes) costs
  // less than a node per entry.
  Object* Find(const Object* original) const {
    if (!sorted_) {
      // Stable, so among equal originals the last added sorts last.
      std::stable_sort(copies_.begin(), copies_.end(), Before);
      sorted_ = true;
    }
    const auto after = std::upper_bound(copies_.begin(), copies_.end(), Entry{original, nullptr}, Before);
    if (after == copies_.begin() || std::prev(after)->first != original) return nullptr;
    return std::prev(after)->second;
  }

  mutable std::vector<Entry> copies_;
  mutable bool sorted_ = true;
};

}  // namespace engine

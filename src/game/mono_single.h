#pragma once
// The base of the game's scene-component singletons (the managers and the in-level animation manager).
//
// The first instance whose creation hook runs becomes Instance(); later instances stay alive but are not
// reachable through it and never replace it. When it is destroyed, the earliest later instance still alive takes
// its place (a level built on a fresh engine while the previous engine still lives, which goes next); with none,
// Instance() reads nullptr until another instance is created. With Global set before the object is created (a
// template's value), the object is kept across scene loads.
//
//   class PlayManager : public engine::ComponentOf<PlayManager, MonoSingle<PlayManager>> { ... };
//
// A derived class that overrides Awake must call MonoSingle<T>::Awake() first.

#include <vector>

#include "platform/engine/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace Popvale {

template <class T>
class MonoSingle : public engine::Component {
 public:
  bool Global = false;

  static T* Instance() {
    for (const engine::Ref<T>& instance : instances_) {
      if (T* alive = instance.Get()) return alive;
    }
    return nullptr;
  }

  void Awake() override {
    std::erase_if(instances_, [](const engine::Ref<T>& instance) { return !instance; });
    instances_.emplace_back(static_cast<T*>(this));
    if (Global) GetGameObject()->GetWorld().DontDestroyOnLoad(GetGameObject());
  }

 private:
  // In creation order. Weak, so a destroyed instance reads as none rather than dangling.
  static inline std::vector<engine::Ref<T>> instances_;
};

}  // namespace Popvale

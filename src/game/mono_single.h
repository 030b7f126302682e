#pragma once
// The base of the game's scene-component singletons (the managers and the in-level animation manager).
//
// The first instance whose creation hook runs becomes Instance(); later instances stay alive but are not
// reachable through it and never replace it. When the first instance is destroyed, Instance() reads nullptr
// until another instance is created. With Global set before the object is created (a template's value), the
// object is kept across scene loads.
//
//   class PlayManager : public engine::ComponentOf<PlayManager, MonoSingle<PlayManager>> { ... };
//
// A derived class that overrides Awake must call MonoSingle<T>::Awake() first.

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

  static T* Instance() { return instance_.Get(); }

  void Awake() override {
    if (!instance_) instance_ = static_cast<T*>(this);
    if (Global) GetGameObject()->GetWorld().DontDestroyOnLoad(GetGameObject());
  }

 private:
  // Weak, so a destroyed first instance reads as none rather than dangling.
  static inline engine::Ref<T> instance_;
};

}  // namespace Popvale

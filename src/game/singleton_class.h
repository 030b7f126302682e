#pragma once
// The base of the service singletons that live for the whole process (advertising, the host bridge, the
// analytics senders). Instance(world) returns the one instance, finding or creating it on first use:
//   1. the stored instance, while its object still exists;
//   2. otherwise the first active object in the world carrying a T;
//   3. otherwise a new object named after the type (typeName), carrying a T and kept across scene loads.
// Creation happens under a lock on the type, and once the lock is taken no second search is made.

#include <mutex>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace Popvale {

template <class T>
class SingletonClass : public engine::Component {
 public:
  static T* Instance(engine::World& world) {
    if (T* existing = instance_.Get()) return existing;
    if (T* found = world.FindObjectOfType<T>()) {
      instance_ = found;
      return found;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    engine::GameObject* object = world.CreateObject(T::typeName);
    T* created = object->AddComponent<T>();
    instance_ = created;
    world.DontDestroyOnLoad(object);
    return created;
  }

 private:
  static inline engine::Ref<T> instance_;
  static inline std::mutex mutex_;
};

}  // namespace Popvale

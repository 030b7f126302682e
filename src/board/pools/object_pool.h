#pragma once
// A pool of copies of one template object (a component on the pool's node object).
//
// Objects are copies of Prefab made with World::Instantiate under the pool's node; each carries a PooledObject
// marker naming this pool (the pool adds a marker to the template when it has none, so a copy carries it from its
// creation hooks on, and the copy's marker is pointed at this pool right after). Idle objects are inactive and wait in
// a first-in first-out queue.
//   Initialize()     creates InitialSize more objects, each made inactive and queued (again on every call).
//   GetObject()      the oldest idle object, or a new one when none is idle; made active, so its activation hook
//                    runs. nullptr (and one log line) without a template.
//   ReturnObject(o)  makes it inactive (deactivation hook) and queues it, unless it is queued already: returning
//                    twice leaves one entry. An object another pool made is refused with a log line.
//   Reset()          returns every active object under the pool's node that this pool made.
// Objects are never destroyed by the pool; they go with the pool's node.

#include <cstdint>
#include <deque>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace engine {
class GameObject;
}

namespace Popvale {

class ObjectPool : public engine::ComponentOf<ObjectPool> {
 public:
  // The template copied for every object (a template root made with World::CreateTemplate, or a live object).
  engine::GameObject* Prefab = nullptr;
  int32_t InitialSize = 0;
  // Idle objects, oldest first. Refs, so an object destroyed behind the pool's back is skipped, never touched.
  std::deque<engine::Ref<engine::GameObject>> instances;

  void Initialize();
  engine::GameObject* GetObject();
  void ReturnObject(engine::GameObject* obj);
  void Reset();

  // Idle objects still alive (the queue can hold refs of objects destroyed elsewhere).
  int IdleCount() const;

  void RemapReferences(const engine::CloneMap& map) override;

 private:
  engine::GameObject* CreateObject();
};

}  // namespace Popvale

#pragma once
// The world owns every scene object and runs the component hooks of the frame phases.
//
// Creation order is kept: searches return the earliest-created match, and components are updated in the order
// they were enabled. Destroy is deferred: the object stays usable until FlushDestroyed at the end of the frame,
// which runs OnDisable (when it was active), then OnDestroy on every component of the subtree (parent first),
// then frees it; refs to it read empty from then on.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace engine {

class Engine;

class World {
 public:
  explicit World(Engine& engine);
  World(const World&) = delete;
  World& operator=(const World&) = delete;
  // Destroys every object (running their hooks) and then the templates.
  ~World();

  Engine& GetEngine() const { return engine_; }

  // A new active object; under `parent` when given (in the parent's scene), else a root of the active scene.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // A new root of the template scene: build the tree under it, then copy it with Instantiate.
  GameObject* CreateTemplate(std::string name);
  // Copies an object tree (a template or a live object): names, tags, layers, active flags, local placement,
  // components (Clone, then RemapReferences). The copy's hooks run as for new components (Awake, then OnEnable
  // where active), parent before children. The copy keeps the original's local placement under `parent`.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  // As above, then placed at a world position.
  GameObject* Instantiate(const GameObject& original, Vec3 position, Transform* parent = nullptr);

  // Deferred destruction of an object and its subtree, or of one component. Repeated calls are harmless.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Moves a root object (or the root of the given object) into the persistent scene.
  void DontDestroyOnLoad(GameObject* object);

  // Searches see active, non-template objects only. Find accepts a name or a path from a root ("UI/Top/Score").
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& object : objects_) {
      if (!Searchable(object.get(), includeInactive)) continue;
      if (T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!Searchable(object.get(), includeInactive)) continue;
      for (T* each : object->GetComponents<T>()) found.push_back(each);
    }
    return found;
  }

  // Root objects of a scene in creation order.
  std::vector<GameObject*> RootObjects(const Scene& scene) const;
  Scene& ActiveScene() const { return *active_; }
  Scene& PersistentScene() const { return *persistent_; }
  // Destroys every object of the active scene at once (hooks run) and starts an empty scene with this name.
  void ReplaceActiveScene(std::string name);

  // Frame phases, called by the engine in frame order.
  void RunPendingStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();

  // Live objects, templates excluded.
  int ObjectCount() const;

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  bool Searchable(const GameObject* object, bool includeInactive) const {
    return object && !object->IsTemplate() && !object->pendingDestroy_ &&
           (includeInactive || object->activeInHierarchy_);
  }
  GameObject* NewObject(std::string name, Scene* scene);
  GameObject* CopyTree(const GameObject& original, Transform* parent, CloneMap& map, std::vector<GameObject*>& made);
  void ComponentBecameLive(Component& component);
  void ComponentStoppedBeingLive(Component& component);
  void SetActiveHooks(GameObject& object, bool active);
  void MarkPendingDestroy(GameObject& object);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void FreeTree(GameObject& object);
  template <class Hook>
  void RunScheduled(size_t pass, Hook hook);
  void CompactLists();
  // The fixed-pass gate of a component: its own flag, or one that is always open.
  static const bool* GateOf(const Component& component);
  // Empties a slot of a pass's list (and shuts its gate in the fixed pass).
  void ClearSlot(size_t pass, size_t slot);
  // Follows a component's new fixed-update gate while it is in the fixed pass.
  void GateChanged(const Component& component);

  Engine& engine_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  Scene* templates_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; freed entries become nullptr
  // Per pass (Component::kFixedPass...): the enabled-and-active components whose hook for it is not known to be
  // the empty default, enable order.
  std::array<std::vector<Component*>, Component::kPassCount> scheduled_;
  // Beside the fixed pass's list, slot for slot: the flag each component gates its fixed step on. Never null; an
  // empty slot's gate is shut.
  std::vector<const bool*> fixedGates_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  bool listsNeedCompaction_ = false;
  // The lowest slot emptied since the last compaction, of objects_ and of each pass's list; kNoGap when none.
  static constexpr size_t kNoGap = SIZE_MAX;
  size_t objectsGap_ = kNoGap;
  std::array<size_t, Component::kPassCount> passGaps_ = {kNoGap, kNoGap, kNoGap};
  int iterating_ = 0;
};

}  // namespace engine

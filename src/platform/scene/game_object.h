#pragma once
// A scene object: name, tag, layer, active flag, a Transform and components.
//
// Objects are created and owned by the World (see world.h); game code holds plain pointers while an object is
// known to be alive and `Ref<GameObject>` where it may outlive it. Destroy is deferred to the end of the frame.
//
// Activation: ActiveSelf is the object's own flag; ActiveInHierarchy is true when it and all its parents are
// active. When ActiveInHierarchy changes, OnEnable / OnDisable run on the enabled components of every object
// whose state changed, parent before children, components in the order they were added.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

namespace engine {

class Engine;
class Scene;
class World;

inline constexpr const char* kUntagged = "Untagged";

class GameObject final : public Object {
 public:
  GameObject(World& world, Scene* scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  // Layers are 0 to 31; other values are refused with a log line.
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Grows every time the object stops being active in the hierarchy; routines use it to stop with their object.
  unsigned DeactivationCount() const { return deactivations_; }

  // Destroy was requested; the object goes at the end of the frame.
  bool IsPendingDestroy() const { return pendingDestroy_; }
  // A template's objects never run hooks and are never found by searches.
  bool IsTemplate() const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  GameObject* ParentObject() const;
  // The direct child with this name or path ("LineBody/Line"), or nullptr.
  GameObject* FindChild(std::string_view path) const;

  World& GetWorld() const { return world_; }
  Engine& GetEngine() const;
  Scene* GetScene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  // The first component of type T (or derived from T) on this object, or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* typed = ComponentAs<T>(component.get())) return typed;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* typed = ComponentAs<T>(component.get())) found.push_back(typed);
    }
    return found;
  }

  // Depth-first, this object first; inactive objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.Children()) {
      if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;

  // The component as a T, or nullptr. A final class has no derived classes, so comparing the exact type gives
  // the cast's answer without a walk of the class hierarchy.
  template <class T>
  static T* ComponentAs(Component* component) {
    if constexpr (std::is_final_v<T>) {
      return component != nullptr && typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    } else {
      return dynamic_cast<T*>(component);
    }
  }

  void Attach(std::unique_ptr<Component> component);
  void RefreshActiveInHierarchy();
  void SetSceneRecursive(Scene* scene);

  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && !IsTemplate()) return;
    for (const auto& component : components_) {
      if (auto* typed = ComponentAs<T>(component.get())) found.push_back(typed);
    }
    for (Transform* child : transform_.Children()) child->GetGameObject().CollectInChildren(found, includeInactive);
  }

  World& world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = kUntagged;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  unsigned deactivations_ = 0;
  size_t storageSlot_ = 0;  // index in the world's object list
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

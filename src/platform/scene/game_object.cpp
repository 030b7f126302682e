/*
 * Derives each object's effective active state from its own flag and its parent's, and wakes
 * components as they are attached. A change runs down the child tree and stops where the effective
 * state stays the same. Template objects follow the same state changes, but without hooks.
 */
#include "platform/scene/game_object.h"

#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace engine {

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : world_(world), scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components go first so their destructors can still read their object.
  components_.clear();
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("SetLayer refused on \"" + name_ + "\": layer " + std::to_string(layer) + " is not 0 to 31");
    return;
  }
  layer_ = layer;
}

bool GameObject::IsTemplate() const { return scene_ && scene_->IsTemplates(); }

GameObject* GameObject::ParentObject() const {
  return transform_.Parent() ? &transform_.Parent()->GetGameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  Transform* found = transform_.Find(path);
  return found ? &found->GetGameObject() : nullptr;
}

Engine& GameObject::GetEngine() const { return world_.GetEngine(); }

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const bool parentActive = !ParentObject() || ParentObject()->activeInHierarchy_;
  const bool nowActive = activeSelf_ && parentActive;
  // Children depend only on this value, so an unchanged one leaves the subtree as it was:
  // SetActive(true) under an inactive parent ends here.
  if (nowActive == activeInHierarchy_) return;
  // Stored before the recursion because each child reads it through ParentObject.
  activeInHierarchy_ = nowActive;
  if (!nowActive) ++deactivations_;
  if (!IsTemplate()) world_.SetActiveHooks(*this, nowActive);
  for (Transform* child : transform_.Children()) child->GetGameObject().RefreshActiveInHierarchy();
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (Transform* child : transform_.Children()) child->GetGameObject().SetSceneRecursive(scene);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.gameObject_ = this;
  // Owned before Awake so that Awake can find it with GetComponent; the reference stays valid if
  // Awake adds more components and the vector grows.
  components_.push_back(std::move(component));
  if (IsTemplate()) return;
  // Set first so that a SetEnabled call inside Awake passes its awoken_ check.
  added.awoken_ = true;
  added.Awake();
  // Awake may have disabled the component, deactivated the object or destroyed it.
  if (added.enabled_ && activeInHierarchy_ && !added.IsDestroyed()) world_.ComponentBecameLive(added);
}

}  // namespace engine

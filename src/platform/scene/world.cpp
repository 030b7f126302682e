/*
 * Owns scenes and objects, and moves components through their life: becoming live gives a
 * component slots in the pass lists and an entry in pendingStarts_, RunPendingStarts marks it
 * started, and the passes call only started components. Components and objects know their own slot
 * numbers, so removal just empties a slot, and running loops keep valid indices. CompactLists
 * closes the gaps once no pass is running and renumbers what it moves. Destroy only queues;
 * FlushDestroyed runs the hooks and frees the memory.
 */
#include "platform/scene/world.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/clone_map.h"

namespace engine {

World::World(Engine& engine) : engine_(engine) {
  // Scenes are held by pointer, so active_, persistent_ and templates_ stay valid when scenes_
  // grows or loses another entry.
  scenes_.push_back(std::make_unique<Scene>("", SceneKind::Regular));
  active_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", SceneKind::Persistent));
  persistent_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("Templates", SceneKind::Templates));
  templates_ = scenes_.back().get();
}

World::~World() {
  for (auto& object : objects_) {
    // Only roots are queued, since destroying a root takes its subtree along. Templates wait, so
    // they still exist while the hooks of live objects run.
    if (object && !object->ParentObject() && !object->IsTemplate()) Destroy(object.get());
  }
  FlushDestroyed();
  for (auto& object : objects_) {
    // Frees the templates, and any live tree a hook created during the flush, without running
    // hooks. Entries are only reset here, so the loop over objects_ stays valid.
    if (object && !object->ParentObject()) FreeTree(*object);
  }
  objects_.clear();
}

GameObject* World::NewObject(std::string name, Scene* scene) {
  objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
  // Lets FreeTree release the object without a search; CompactLists must update it whenever the
  // entry moves.
  objects_.back()->storageSlot_ = objects_.size() - 1;
  return objects_.back().get();
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
  GameObject* object = NewObject(std::move(name), parent ? parent->GetGameObject().GetScene() : active_);
  if (parent) {
    object->transform_.parent_ = parent;
    // parent_ is set directly rather than through SetParent, so the shared counter has to be
    // raised by hand.
    ++Transform::generation_;
    parent->children_.push_back(&object->transform_);
    object->activeInHierarchy_ = parent->GetGameObject().activeInHierarchy_;
  }
  return object;
}

GameObject* World::CreateTemplate(std::string name) { return NewObject(std::move(name), templates_); }

// Copies one object, then recurses into its children, so `made` lists parents before children: A
// with children B and C, where B holds D, gives A, B, D, C. The hook loops in Instantiate depend
// on that order.
GameObject* World::CopyTree(const GameObject& original, Transform* parent, CloneMap& map,
                            std::vector<GameObject*>& made) {
  GameObject* copy = NewObject(original.name_, parent ? parent->GetGameObject().GetScene() : active_);
  map.Add(&original, copy);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  // Worked out from the new parent, not taken from the original, whose own parents may be in a
  // different state.
  copy->activeInHierarchy_ = original.activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
  copy->transform_.localPosition_ = original.transform_.localPosition_;
  copy->transform_.localEuler_ = original.transform_.localEuler_;
  copy->transform_.localScale_ = original.transform_.localScale_;
  ++Transform::generation_;
  if (parent) {
    copy->transform_.parent_ = parent;
    parent->children_.push_back(&copy->transform_);
  }
  for (const auto& component : original.components_) {
    std::unique_ptr<Component> cloned = component->Clone();
    if (!cloned) {
      // A scene-only component: the copy goes without it.
      Log::Error("Instantiate: \"" + original.Name() + "\" carries a component that only its scene makes (" +
                 component->SceneOnlyName() + "); the copy leaves it out");
      continue;
    }
    cloned->gameObject_ = copy;
    // The copy starts outside all lists. A slot number carried over from the original would make
    // the copy clear the original's entry when it is disabled.
    cloned->awoken_ = cloned->started_ = cloned->hooked_ = false;
    for (int& slot : cloned->updateSlots_) slot = -1;
    map.Add(component.get(), cloned.get());
    copy->components_.push_back(std::move(cloned));
  }
  made.push_back(copy);
  for (const Transform* child : original.transform_.children_) {
    CopyTree(child->GetGameObject(), &copy->transform_, map, made);
  }
  return copy;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  if (parent && parent->GetGameObject().IsTemplate()) {
    Log::Error("Instantiate refused: a copy of \"" + original.Name() + "\" cannot be placed inside a template");
    return nullptr;
  }
  CloneMap map;
  std::vector<GameObject*> made;
  GameObject* root = CopyTree(original, parent, map, made);
  // References are remapped only after the whole tree is copied, because a component may refer to
  // an object that is copied later than itself.
  for (GameObject* object : made) {
    for (const auto& component : object->components_) component->RemapReferences(map);
  }
  // Hooks run once the whole tree exists, parent before children, so Awake can look at children.
  const Ref<GameObject> rootRef(root);
  for (GameObject* object : made) {
    for (size_t i = 0; i < object->components_.size(); ++i) {
      Component& component = *object->components_[i];
      // Set before the call so that activity changes made inside Awake reach this component;
      // SetActiveHooks skips those not yet awoken.
      component.awoken_ = true;
      component.Awake();
    }
  }
  for (GameObject* object : made) {
    if (!object->activeInHierarchy_) continue;
    for (size_t i = 0; i < object->components_.size(); ++i) {
      Component& component = *object->components_[i];
      // Activity is tested again for each component, because an earlier OnEnable may have switched
      // the object off. A component already made live during Awake is ignored by the call, so
      // OnEnable does not run twice.
      if (component.enabled_ && object->activeInHierarchy_) ComponentBecameLive(component);
    }
  }
  return rootRef.Get();
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, Transform* parent) {
  GameObject* copy = Instantiate(original, parent);
  // Awake and OnEnable have already run by now, so they saw the original's local placement rather
  // than this position.
  if (copy) copy->transform_.SetPosition(position);
  return copy;
}

void World::ComponentBecameLive(Component& component) {
  if (component.hooked_ || component.IsDestroyed()) return;
  // Set before OnEnable runs, so a hook that disables the component again finds it live and takes
  // it back out of the lists.
  component.hooked_ = true;
  for (size_t pass = 0; pass < Component::kPassCount; ++pass) {
    // A hook already seen to be the empty default is not called again.
    if (component.plainHooks_ & Component::PlainBit(pass)) continue;
    // The slot is the list's size before the push: with five entries the new one gets slot 5. The
    // gate is pushed in the same step so both fixed-pass lists stay aligned.
    component.updateSlots_[pass] = int(scheduled_[pass].size());
    scheduled_[pass].push_back(&component);
    if (pass == Component::kFixedPass) fixedGates_.push_back(GateOf(component));
  }
  // Disabling and enabling again before Start can queue a component twice; RunPendingStarts skips
  // the second entry because started_ is set by then.
  if (!component.started_) pendingStarts_.emplace_back(&component);
  component.OnEnable();
}

void World::ComponentStoppedBeingLive(Component& component) {
  if (!component.hooked_) return;
  component.hooked_ = false;
  for (size_t pass = 0; pass < Component::kPassCount; ++pass) {
    int& slot = component.updateSlots_[pass];
    if (slot < 0) continue;
    // The entry is emptied, not erased, since a pass may be walking this list. Any entry in
    // pendingStarts_ is left for RunPendingStarts to drop.
    ClearSlot(pass, size_t(slot));
    slot = -1;
    listsNeedCompaction_ = true;
  }
  component.OnDisable();
}

void World::SetActiveHooks(GameObject& object, bool active) {
  // Index loop: a hook may add components to this object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (!component.awoken_ || !component.enabled_) continue;
    if (active) {
      ComponentBecameLive(component);
    } else {
      ComponentStoppedBeingLive(component);
    }
  }
}

void World::MarkPendingDestroy(GameObject& object) {
  // The whole subtree is marked but only its top is queued. Searches skip marked objects at once,
  // and a later Destroy on a child does nothing.
  object.pendingDestroy_ = true;
  for (Transform* child : object.transform_.children_) MarkPendingDestroy(child->GetGameObject());
}

void World::Destroy(GameObject* object) {
  if (!object || object->pendingDestroy_) return;
  MarkPendingDestroy(*object);
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->IsDestroyed()) return;
  // The same component can be queued twice before a flush; the second ref reads empty once the
  // first has freed it.
  componentDestroyQueue_.emplace_back(component);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsTemplate()) return;
  // The whole tree moves, even when a child is passed in, so a parent and its children stay in one
  // scene.
  GameObject& root = object->transform_.Root().GetGameObject();
  root.SetSceneRecursive(persistent_);
}

namespace {
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
  out.push_back(&object);
  for (Transform* child : object.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}
}  // namespace

void World::DestroyNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // Hooks below can free objects of this subtree, so it is held through refs that are checked
  // again before each use.
  std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
  for (auto& ref : refs) {
    GameObject* each = ref.Get();
    if (!each) continue;
    // The whole subtree is disabled before the first OnDestroy, so no component in it is still
    // scheduled when those hooks begin.
    for (size_t i = 0; i < each->components_.size(); ++i) ComponentStoppedBeingLive(*each->components_[i]);
  }
  for (auto& ref : refs) {
    GameObject* each = ref.Get();
    if (!each) continue;
    for (size_t i = 0; i < each->components_.size(); ++i) {
      Component& component = *each->components_[i];
      if (component.awoken_) component.OnDestroy();
      // Routine frames go with their owner, so no routine local outlives the component it belongs to.
      if (component.awoken_) component.StopAllRoutines();
      // Keeps OnDestroy from running again, and makes SetActiveHooks pass over the component from
      // here on.
      component.awoken_ = false;
    }
  }
  if (!object.IsDestroyed()) {
    // Must come before freeing: FreeTree unlinks children from their parents, but not this object
    // from its own parent.
    object.transform_.DetachFromParent();
    FreeTree(object);
  }
}

// Frees memory without running hooks, so callers that need OnDisable and OnDestroy must run them
// first.
void World::FreeTree(GameObject& object) {
  // Children first; each freed object leaves a nullptr in objects_ that CompactLists removes.
  while (!object.transform_.children_.empty()) {
    Transform* child = object.transform_.children_.back();
    object.transform_.children_.pop_back();
    child->parent_ = nullptr;
    FreeTree(child->GetGameObject());
  }
  for (auto& component : object.components_) {
    for (size_t pass = 0; pass < Component::kPassCount; ++pass) {
      // Components freed while still scheduled would leave dangling pointers in the pass lists, so
      // their slots are emptied here.
      if (component->updateSlots_[pass] >= 0) ClearSlot(pass, size_t(component->updateSlots_[pass]));
    }
  }
  listsNeedCompaction_ = true;
  // Keeps the lowest freed slot: freeing 7 and then 3 leaves 3, and compaction starts there.
  objectsGap_ = std::min(objectsGap_, object.storageSlot_);
  // Deletes `object` itself, so nothing may use it after this line.
  objects_[object.storageSlot_].reset();
}

void World::DestroyComponentNow(Component& component) {
  GameObject* owner = component.gameObject_;
  ComponentStoppedBeingLive(component);
  if (component.awoken_) {
    component.OnDestroy();
    component.StopAllRoutines();
  }
  if (!owner || component.IsDestroyed()) return;
  // The position is looked up only after the hooks, which may have changed the list; erasing the
  // entry frees the component.
  auto& list = owner->components_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      list.erase(it);
      break;
    }
  }
}

void World::FlushDestroyed() {
  // Destruction hooks may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    // Swapped into a local list so that hooks can queue more without disturbing this loop; those
    // wait for the next round. Components go before objects in each round.
    components.swap(componentDestroyQueue_);
    for (auto& ref : components) {
      if (Component* component = ref.Get()) DestroyComponentNow(*component);
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects) {
      if (GameObject* object = ref.Get()) DestroyNow(*object);
    }
  }
  CompactLists();
}

void World::CompactLists() {
  // While a pass runs the flag stays set, so the compaction is postponed rather than lost.
  if (!listsNeedCompaction_ || iterating_ > 0) return;
  listsNeedCompaction_ = false;
  // Entries before the first gap keep their places: only those from it on are moved and numbered again. A list
  // with no gap since the last compaction is left alone.
  if (objectsGap_ < objects_.size()) {
    const auto firstObjectGap = std::find(objects_.begin() + std::ptrdiff_t(objectsGap_), objects_.end(), nullptr);
    const size_t objectsFrom = size_t(firstObjectGap - objects_.begin());
    objects_.erase(std::remove(firstObjectGap, objects_.end(), nullptr), objects_.end());
    // With A, null, C, D and the gap at 1, C moves to 1 and D to 2, and only those two are
    // renumbered.
    for (size_t i = objectsFrom; i < objects_.size(); ++i) objects_[i]->storageSlot_ = i;
  }
  objectsGap_ = kNoGap;
  for (size_t pass = 0; pass < Component::kPassCount; ++pass) {
    std::vector<Component*>& list = scheduled_[pass];
    const size_t gap = passGaps_[pass];
    passGaps_[pass] = kNoGap;
    if (gap >= list.size()) continue;
    const auto firstGap = std::find(list.begin() + std::ptrdiff_t(gap), list.end(), nullptr);
    const size_t from = size_t(firstGap - list.begin());
    list.erase(std::remove(firstGap, list.end(), nullptr), list.end());
    for (size_t i = from; i < list.size(); ++i) list[i]->updateSlots_[pass] = int(i);
    if (pass == Component::kFixedPass) {
      // Gates are looked up again from the moved components rather than shifted, which keeps slot
      // i of both lists on the same component.
      fixedGates_.resize(list.size());
      for (size_t i = from; i < list.size(); ++i) fixedGates_[i] = GateOf(*list[i]);
    }
  }
}

void World::ReplaceActiveScene(std::string name) {
  for (auto& object : objects_) {
    if (object && object->scene_ == active_ && !object->ParentObject()) Destroy(object.get());
  }
  // Flushes at once, so anything else already queued for destruction goes too. It must precede
  // removing the old scene, which its objects still point to.
  FlushDestroyed();
  Scene* old = active_;
  scenes_.push_back(std::make_unique<Scene>(std::move(name), SceneKind::Regular));
  active_ = scenes_.back().get();
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [old](const auto& s) { return s.get() == old; }),
                scenes_.end());
}

void World::RunPendingStarts() {
  // Start may enable more components; those join this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* component = pendingStarts_[i].Get();
    if (!component || component->started_ || !component->hooked_) continue;
    // A scene still being built starts when it goes live.
    if (const Scene* scene = component->GetGameObject()->GetScene(); scene && scene->Building()) continue;
    // Set before the call, so disabling and enabling itself inside Start does not queue the
    // component again.
    component->started_ = true;
    component->Start();
  }
  // Live components of a scene still being built have not started, so they stay queued for a later
  // call.
  pendingStarts_.erase(std::remove_if(pendingStarts_.begin(), pendingStarts_.end(),
                                      [](const Ref<Component>& ref) {
                                        const Component* c = ref.Get();
                                        // Not live any more: it comes back when it becomes live again.
                                        return !c || c->started_ || !c->hooked_;
                                      }),
                       pendingStarts_.end());
}

template <class Hook>
void World::RunScheduled(size_t pass, Hook hook) {
  // A count rather than a flag, so passes may nest; while it is above zero CompactLists moves
  // nothing and index i keeps its meaning.
  ++iterating_;
  // Components enabled during this pass wait for the next one (after their Start); a component whose hook for
  // this pass turns out to be the empty default leaves this pass's list for good.
  std::vector<Component*>& list = scheduled_[pass];
  const uint8_t plainBit = Component::PlainBit(pass);
  // Fixed before the first hook: entries added during the pass lie beyond it. Indexing through the
  // vector stays valid even if those additions reallocate it.
  const size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    // The fixed pass reads its gates from their own list: most of its components are gated off most of the time,
    // and skipping one then costs no visit to the component.
    if (pass == Component::kFixedPass && !*fixedGates_[i]) continue;
    Component* component = list[i];
    if (!component || !component->started_) continue;
    hook(*component);
    // The hook may have destroyed or disabled it, which clears its slot.
    if ((component = list[i]) != nullptr && (component->plainHooks_ & plainBit)) {
      ClearSlot(pass, i);
      component->updateSlots_[pass] = -1;
      listsNeedCompaction_ = true;
    }
  }
  --iterating_;
  // Must follow the decrement, otherwise CompactLists would return without doing anything.
  CompactLists();
}

namespace {
// Gates are stored as pointers, so these two constants supply lasting addresses for components
// without a flag and for emptied slots.
constexpr bool kGateOpen = true;
constexpr bool kGateShut = false;
}  // namespace

const bool* World::GateOf(const Component& component) {
  // The fixed pass reads through the pointer, so a component can flip its flag without telling the
  // world. Only pointing it at another flag needs GateChanged.
  return component.fixedUpdateGate_ ? component.fixedUpdateGate_ : &kGateOpen;
}

void World::ClearSlot(size_t pass, size_t slot) {
  scheduled_[pass][slot] = nullptr;
  passGaps_[pass] = std::min(passGaps_[pass], slot);
  // A shut gate lets the fixed pass skip the emptied slot before it reads the list entry.
  if (pass == Component::kFixedPass) fixedGates_[slot] = &kGateShut;
}

void World::GateChanged(const Component& component) {
  // A slot of -1 means the component is not in the fixed pass; ComponentBecameLive picks up the
  // current gate when it joins.
  if (const int slot = component.updateSlots_[Component::kFixedPass]; slot >= 0) {
    fixedGates_[size_t(slot)] = GateOf(component);
  }
}

void World::RunFixedUpdates() {
  RunScheduled(Component::kFixedPass, [](Component& c) { c.FixedUpdate(); });
}
void World::RunUpdates() {
  RunScheduled(Component::kUpdatePass, [](Component& c) { c.Update(); });
}
void World::RunLateUpdates() {
  RunScheduled(Component::kLatePass, [](Component& c) { c.LateUpdate(); });
}

GameObject* World::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& object : objects_) {
      // A bare name matches at any depth, not just among roots.
      if (Searchable(object.get(), false) && object->name_ == nameOrPath) return object.get();
    }
    return nullptr;
  }
  const std::string_view rootName = nameOrPath.substr(0, slash);
  for (const auto& object : objects_) {
    if (!Searchable(object.get(), false) || object->ParentObject() || object->name_ != rootName) continue;
    // For "UI/Top/Score" the root is "UI" and the rest "Top/Score". If this root lacks the path,
    // or its match is inactive, later roots of the same name are tried.
    GameObject* found = object->FindChild(nameOrPath.substr(slash + 1));
    if (found && found->activeInHierarchy_) return found;
  }
  return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (Searchable(object.get(), false) && object->tag_ == tag) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (Searchable(object.get(), false) && object->tag_ == tag) found.push_back(object.get());
  }
  return found;
}

std::vector<GameObject*> World::RootObjects(const Scene& scene) const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    // Inactive roots are included, unlike in the default searches; those waiting for destruction
    // are not.
    if (object && object->scene_ == &scene && !object->ParentObject() && !object->pendingDestroy_) {
      roots.push_back(object.get());
    }
  }
  return roots;
}

int World::ObjectCount() const {
  int count = 0;
  for (const auto& object : objects_) {
    // Inactive objects count, and so do those queued for destruction until FlushDestroyed frees
    // them.
    if (object && !object->IsTemplate()) ++count;
  }
  return count;
}

}  // namespace engine

/*
 * Hands out copies of one template and takes them back for reuse. GetObject takes from the front
 * of the queue and falls back on CreateObject; ReturnObject appends to the back. The marker's
 * queued flag and the queue must change together, because the flag alone tells ReturnObject
 * whether an entry exists.
 */
#include "board/pools/object_pool.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/pools/pooled_object.h"
#include "platform/core/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace Popvale {

namespace {
std::string PoolName(const ObjectPool& pool) {
  const engine::GameObject* node = pool.GetGameObject();
  return node ? "\"" + node->Name() + "\"" : std::string("(detached)");
}
}  // namespace

engine::GameObject* ObjectPool::CreateObject() {
  engine::GameObject* node = GetGameObject();
  if (!Prefab || !node) {
    engine::Log::Error("ObjectPool " + PoolName(*this) + ": no template to create an object from");
    return nullptr;
  }
  // The template gets a marker once, so every copy carries one from its creation hooks on (an effect's
  // AutoKillPooled finds it in Awake); the copy's marker is then pointed at this pool.
  if (!Prefab->GetComponent<PooledObject>()) Prefab->AddComponent<PooledObject>();
  // Placing the copy under the pool's node is what lets Reset find it later through the node's
  // children.
  engine::GameObject* obj = node->GetWorld().Instantiate(*Prefab, &node->GetTransform());
  if (!obj) return nullptr;
  PooledObject* marker = obj->GetComponent<PooledObject>();
  if (!marker) marker = obj->AddComponent<PooledObject>();
  marker->Pool = engine::Ref<ObjectPool>(this);
  // A flag left true here would make ReturnObject hide the object without queueing it.
  marker->queued = false;
  return obj;
}

void ObjectPool::Initialize() {
  for (int32_t i = 0; i < InitialSize; ++i) {
    engine::GameObject* obj = CreateObject();
    // Stopping at the first failure gives one log line for a missing template, not InitialSize of
    // them.
    if (!obj) return;
    obj->SetActive(false);
    instances.emplace_back(obj);
    if (PooledObject* marker = obj->GetComponent<PooledObject>()) marker->queued = true;
  }
}

engine::GameObject* ObjectPool::GetObject() {
  while (!instances.empty()) {
    engine::GameObject* obj = instances.front().Get();
    instances.pop_front();
    // Dead entries are dropped as they are met: with a destroyed object in front of a live one,
    // this call removes both and returns the live one.
    if (!obj || obj->IsPendingDestroy()) continue;
    // Cleared before activation, so that an activation hook which returns the object at once still
    // gets it queued.
    if (PooledObject* marker = obj->GetComponent<PooledObject>()) marker->queued = false;
    obj->SetActive(true);
    return obj;
  }
  engine::GameObject* obj = CreateObject();
  if (obj) obj->SetActive(true);
  return obj;
}

void ObjectPool::ReturnObject(engine::GameObject* obj) {
  if (!obj) return;
  PooledObject* marker = obj->GetComponent<PooledObject>();
  if (!marker || marker->Pool.Get() != this) {
    engine::Log::Error("ObjectPool " + PoolName(*this) + ": refused \"" + obj->Name() +
                       "\", which this pool did not make");
    return;
  }
  // Hiding comes before the flag test, so a queued object that was activated elsewhere is hidden
  // again. If a deactivation hook returns the object itself, the flag is already set on the way
  // back and no second entry is added.
  obj->SetActive(false);
  if (marker->queued) return;
  marker->queued = true;
  instances.emplace_back(obj);
}

void ObjectPool::Reset() {
  engine::GameObject* node = GetGameObject();
  if (!node) return;
  std::vector<engine::Ref<engine::GameObject>> active;
  for (PooledObject* marker : node->GetComponentsInChildren<PooledObject>(true)) {
    engine::GameObject* obj = marker->GetGameObject();
    // Objects of another pool are left out here, as ReturnObject would refuse each with a log
    // line.
    if (marker->Pool.Get() == this && obj->ActiveSelf()) active.emplace_back(obj);
  }
  // Returning runs hooks that may move objects around; refs keep the walk safe.
  for (const auto& ref : active) {
    if (engine::GameObject* obj = ref.Get()) ReturnObject(obj);
  }
}

int ObjectPool::IdleCount() const {
  return int(std::count_if(instances.begin(), instances.end(),
                           [](const engine::Ref<engine::GameObject>& idle) { return idle.Alive(); }));
}

void ObjectPool::RemapReferences(const engine::CloneMap& map) {
  // Refs left at the source pool's idle objects would let two pools hand out the same ones.
  for (auto& idle : instances) idle = map.Map(idle);
}

}  // namespace Popvale

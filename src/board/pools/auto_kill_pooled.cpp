/*
 * Counts game time from each activation and, on expiry, has the marker's pool take the object
 * back, or hides the object when there is no pool.
 */
#include "board/pools/auto_kill_pooled.h"

#include "board/pools/object_pool.h"
#include "board/pools/pooled_object.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/game_object.h"

namespace Popvale {

void AutoKillPooled::Awake() { pooledObject = GetGameObject()->GetComponent<PooledObject>(); }

// Pooled objects are used again, so time left from the last use would end the next one early.
void AutoKillPooled::OnEnable() { accTime = 0.0f; }

void AutoKillPooled::Update() {
  accTime += GetEngine().GetTime().deltaTime;
  // With Delay 1.0 and frames of 0.4 s, accTime goes 0.4, 0.8, 1.2, so the third update returns
  // the object.
  if (accTime < Delay) return;
  // An object given its marker after it woke up (not made by a pool) is still found.
  if (!pooledObject) pooledObject = GetGameObject()->GetComponent<PooledObject>();
  if (ObjectPool* pool = pooledObject ? pooledObject->Pool.Get() : nullptr) {
    pool->ReturnObject(GetGameObject());
    return;
  }
  engine::Log::Error("AutoKillPooled: \"" + GetGameObject()->Name() + "\" has no pool to return to; hidden instead");
  GetGameObject()->SetActive(false);
}

void AutoKillPooled::RemapReferences(const engine::CloneMap& map) { pooledObject = map.Map(pooledObject); }

}  // namespace Popvale

#pragma once
// The marker every pooled object carries: which pool made it and takes it back. The pool puts one on its template,
// so every copy has it from its creation hooks on, and points the copy's marker at itself.

#include "platform/scene/clone_map.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace Popvale {

class ObjectPool;

class PooledObject final : public engine::ComponentOf<PooledObject> {
 public:
  // The owning pool; empty once that pool has gone.
  engine::Ref<ObjectPool> Pool;
  // Waiting in the pool's idle queue: lets a return skip the queue search (returning many objects stays linear).
  bool queued = false;

  // A copied pool tree keeps its markers pointing at the copied pool.
  void RemapReferences(const engine::CloneMap& map) override { Pool = map.Map(Pool); }
};

}  // namespace Popvale

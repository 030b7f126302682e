/*
 * Reads registry lists by index with a bounds check, and re-points them when a registry is copied.
 */
#include "board/pools/pool_list.h"

#include <string>

#include "board/pools/object_pool.h"
#include "platform/core/log.h"
#include "platform/scene/clone_map.h"

namespace Popvale {

ObjectPool* PoolAt(const std::vector<ObjectPool*>& pools, int index, std::string_view registry, std::string_view list,
                   std::string_view typeName) {
  // For a list of 4, index 6 is logged with the list's size, while a null at index 2 is logged as
  // an empty entry.
  const bool inRange = index >= 0 && size_t(index) < pools.size();
  ObjectPool* pool = inRange ? pools[size_t(index)] : nullptr;
  if (pool) return pool;
  std::string what = std::to_string(index);
  if (!typeName.empty()) what += " (" + std::string(typeName) + ")";
  engine::Log::Error(
      std::string(registry) + ": no pool for type " + what + " in " + std::string(list) +
      (inRange ? " (the entry is empty)" : " (the list has " + std::to_string(pools.size()) + " entries)"));
  return nullptr;
}

void RemapPools(std::vector<ObjectPool*>& pools, const engine::CloneMap& map) {
  // The loop variable is a reference to the pointer, so the assignment changes the list itself.
  for (ObjectPool*& pool : pools) pool = map.Map(pool);
}

}  // namespace Popvale

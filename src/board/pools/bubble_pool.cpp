/*
 * Finds the pool for a bubble kind. Each getter casts its enumeration value to an index and gives
 * it to PoolAt, which does the bounds check and the logging; the registry, list and type names
 * passed along serve only that log line. Callers have to cope with nullptr.
 */
#include "board/pools/bubble_pool.h"

#include "board/pools/object_pool.h"
#include "board/pools/pool_list.h"
#include "platform/scene/clone_map.h"

namespace Popvale {

namespace {
constexpr const char* kRegistry = "BubblePool";
}  // namespace

ObjectPool* BubblePool::GetColorBubblePool(ColorBubbleType type) const {
  // The value is used as the index with no offset, so a type of value 2 reads the third entry.
  return PoolAt(ColorBubblePools, int(type), kRegistry, "ColorBubblePools", ToString(type));
}
ObjectPool* BubblePool::GetBoosterBubblePool(BoosterBubbleType type) const {
  return PoolAt(BoosterBubblePools, int(type), kRegistry, "BoosterBubblePools", ToString(type));
}
ObjectPool* BubblePool::GetBlockerBubblePool(BlockerBubbleType type) const {
  return PoolAt(BlockerBubblePools, int(type), kRegistry, "BlockerBubblePools", ToString(type));
}
ObjectPool* BubblePool::GetCollectableBubblePool(CollectableBubbleType type) const {
  return PoolAt(CollectableBubblePools, int(type), kRegistry, "CollectableBubblePools", ToString(type));
}
ObjectPool* BubblePool::GetCoverPool(CoverType type) const {
  return PoolAt(CoverPools, int(type), kRegistry, "CoverPools", ToString(type));
}
ObjectPool* BubblePool::GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType type) const {
  return PoolAt(PurchasableBoosterBubblePools, int(type), kRegistry, "PurchasableBoosterBubblePools", ToString(type));
}

// A pool field added to the class needs a line here too, or a copied registry would keep pointing
// at the pools of the tree it was copied from.
void BubblePool::RemapReferences(const engine::CloneMap& map) {
  RemapPools(ColorBubblePools, map);
  RemapPools(BoosterBubblePools, map);
  RemapPools(BlockerBubblePools, map);
  RemapPools(CollectableBubblePools, map);
  RemapPools(CoverPools, map);
  RemapPools(PurchasableBoosterBubblePools, map);
  EnergyBubblePool = map.Map(EnergyBubblePool);
  LeafPool = map.Map(LeafPool);
}

}  // namespace Popvale

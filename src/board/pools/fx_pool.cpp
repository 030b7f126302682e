/*
 * Finds the effect pool for a bubble kind and lists the registry's pools for bulk work. The
 * getters pass the enumeration value to PoolAt as an index, so a missing pool is logged there and
 * comes back as nullptr. AllPools reads the same lists without PoolAt, so it passes over empty
 * entries silently.
 */
#include "board/pools/fx_pool.h"

#include <algorithm>

#include "board/pools/object_pool.h"
#include "board/pools/pool_list.h"
#include "platform/scene/clone_map.h"

namespace Popvale {

namespace {
constexpr const char* kRegistry = "FxPool";
}  // namespace

ObjectPool* FxPool::GetColorBubblePool(ColorBubbleType type) const {
  return PoolAt(ColorBubbleParticlePools, int(type), kRegistry, "ColorBubbleParticlePools", ToString(type));
}
ObjectPool* FxPool::GetBoosterBubblePool(BoosterBubbleType type) const {
  return PoolAt(BoosterBubbleParticlePools, int(type), kRegistry, "BoosterBubbleParticlePools", ToString(type));
}
ObjectPool* FxPool::GetBlockerBubblePool(BlockerBubbleType type) const {
  return PoolAt(BlockerBubbleParticlePools, int(type), kRegistry, "BlockerBubbleParticlePools", ToString(type));
}
ObjectPool* FxPool::GetCollectableBubblePool(CollectableBubbleType type) const {
  return PoolAt(CollectableBubbleParticlePools, int(type), kRegistry, "CollectableBubbleParticlePools", ToString(type));
}
ObjectPool* FxPool::GetCoverPool(CoverType type) const {
  return PoolAt(CoverParticlePools, int(type), kRegistry, "CoverParticlePools", ToString(type));
}
ObjectPool* FxPool::GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType type) const {
  return PoolAt(PurchasableBoosterBubbleParticlePools, int(type), kRegistry, "PurchasableBoosterBubbleParticlePools",
                ToString(type));
}

// A pool's first appearance fixes its place: lists {A, B} and {B, null, C} give A, B, C.
std::vector<ObjectPool*> FxPool::AllPools() const {
  std::vector<ObjectPool*> all;
  const auto add = [&all](ObjectPool* pool) {
    // One pool may serve several types. Listed twice, it would be filled twice, since
    // ObjectPool::Initialize adds InitialSize more objects on every call.
    if (pool && std::find(all.begin(), all.end(), pool) == all.end()) all.push_back(pool);
  };
  // Lists are walked in the order the fields are declared, blockers before boosters, and the two
  // single pools follow. A new list has to be added here as well as in RemapReferences.
  for (const auto* list :
       {&ColorBubbleParticlePools, &BlockerBubbleParticlePools, &BoosterBubbleParticlePools,
        &CollectableBubbleParticlePools, &CoverParticlePools, &PurchasableBoosterBubbleParticlePools}) {
    for (ObjectPool* pool : *list) add(pool);
  }
  add(LeafParticlePool);
  add(EnergyBubblePool);
  return all;
}

void FxPool::RemapReferences(const engine::CloneMap& map) {
  RemapPools(ColorBubbleParticlePools, map);
  RemapPools(BlockerBubbleParticlePools, map);
  RemapPools(BoosterBubbleParticlePools, map);
  RemapPools(CollectableBubbleParticlePools, map);
  RemapPools(CoverParticlePools, map);
  RemapPools(PurchasableBoosterBubbleParticlePools, map);
  LeafParticlePool = map.Map(LeafParticlePool);
  EnergyBubblePool = map.Map(EnergyBubblePool);
}

}  // namespace Popvale

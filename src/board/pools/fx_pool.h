#pragma once
// The registry of effect pools, wired in the game screen; indexed like BubblePool, with the same six getters
// over the particle lists. A value beyond a list, or an empty entry, logs one line and returns nullptr.

#include <vector>

#include "board/bubble_types.h"
#include "platform/scene/component.h"

namespace Popvale {

class ObjectPool;

class FxPool : public engine::ComponentOf<FxPool> {
 public:
  std::vector<ObjectPool*> ColorBubbleParticlePools;               // by ColorBubbleType
  std::vector<ObjectPool*> BlockerBubbleParticlePools;             // by BlockerBubbleType
  std::vector<ObjectPool*> BoosterBubbleParticlePools;             // by BoosterBubbleType
  std::vector<ObjectPool*> CollectableBubbleParticlePools;         // by CollectableBubbleType
  std::vector<ObjectPool*> CoverParticlePools;                     // by CoverType
  std::vector<ObjectPool*> PurchasableBoosterBubbleParticlePools;  // by PurchasableBoosterBubbleType
  ObjectPool* LeafParticlePool = nullptr;
  ObjectPool* EnergyBubblePool = nullptr;

  ObjectPool* GetColorBubblePool(ColorBubbleType type) const;
  ObjectPool* GetBoosterBubblePool(BoosterBubbleType type) const;
  ObjectPool* GetBlockerBubblePool(BlockerBubbleType type) const;
  ObjectPool* GetCollectableBubblePool(CollectableBubbleType type) const;
  ObjectPool* GetCoverPool(CoverType type) const;
  ObjectPool* GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType type) const;

  // Every pool of the registry, each once, in list order (the game screen pre-fills them all).
  std::vector<ObjectPool*> AllPools() const;

  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale

#pragma once
// The registry of bubble pools, wired in the game screen. Lists are indexed by enumeration value; a getter asked
// for a value beyond its list, or for an empty entry, logs one line and returns nullptr (an error of the level
// data: the level names a kind that has no pool).

#include <vector>

#include "board/bubble_types.h"
#include "platform/scene/component.h"

namespace Popvale {

class ObjectPool;

class BubblePool : public engine::ComponentOf<BubblePool> {
 public:
  std::vector<ObjectPool*> ColorBubblePools;               // by ColorBubbleType
  std::vector<ObjectPool*> BoosterBubblePools;             // by BoosterBubbleType
  std::vector<ObjectPool*> BlockerBubblePools;             // by BlockerBubbleType
  std::vector<ObjectPool*> CollectableBubblePools;         // by CollectableBubbleType
  std::vector<ObjectPool*> CoverPools;                     // by CoverType; entry 0 (None) is never asked for
  std::vector<ObjectPool*> PurchasableBoosterBubblePools;  // by PurchasableBoosterBubbleType
  ObjectPool* EnergyBubblePool = nullptr;
  ObjectPool* LeafPool = nullptr;

  ObjectPool* GetColorBubblePool(ColorBubbleType type) const;
  ObjectPool* GetBoosterBubblePool(BoosterBubbleType type) const;
  ObjectPool* GetBlockerBubblePool(BlockerBubbleType type) const;
  ObjectPool* GetCollectableBubblePool(CollectableBubbleType type) const;
  ObjectPool* GetCoverPool(CoverType type) const;
  ObjectPool* GetPurchasableBoosterBubblePool(PurchasableBoosterBubbleType type) const;

  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale

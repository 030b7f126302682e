/*
 * Shows the pooled effect chosen by the collectable's Type at the bubble's world position at that
 * moment.
 */
#include "board/bubbles/collectable_bubble.h"

#include "board/bubbles/explosion_fx.h"
#include "board/pools/fx_pool.h"
#include "platform/scene/game_object.h"

namespace Popvale {

void CollectableBubble::ShowExplosionFx(FxPool& fxPool) {
  ShowFxAt(fxPool.GetCollectableBubblePool(Type), GetTransform().Position());
}

}  // namespace Popvale

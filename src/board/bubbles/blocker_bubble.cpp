/*
 * Shows a blocker's explosion effect, drawn from the pool for its Type, at the blocker's position.
 */
#include "board/bubbles/blocker_bubble.h"

#include "board/bubbles/explosion_fx.h"
#include "board/pools/fx_pool.h"
#include "platform/scene/game_object.h"

namespace Popvale {

void BlockerBubble::ShowExplosionFx(FxPool& fxPool) {
  ShowFxAt(fxPool.GetBlockerBubblePool(Type), GetTransform().Position());
}

}  // namespace Popvale

#include "board/bubbles/booster_bubble.h"

#include "board/bubbles/bubble_sounds.h"
#include "board/bubbles/explosion_fx.h"
#include "board/pools/fx_pool.h"
#include "platform/scene/game_object.h"

namespace Popvale {

void BoosterBubble::ShowExplosionFx(FxPool& fxPool) {
  ShowFxAt(fxPool.GetBoosterBubblePool(Type), GetTransform().Position());
}

void BombBubble::PlaySoundFx() { BubbleSounds::Play("Bomb"); }

void HorizontalBombBubble::PlaySoundFx() { BubbleSounds::Play("BombHorizontal"); }

}  // namespace Popvale

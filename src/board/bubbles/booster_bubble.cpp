#include "board/bubbles/booster_bubble.h"

#include "game/sound_player.h"
#include "board/bubbles/explosion_fx.h"
#include "board/pools/fx_pool.h"
#include "platform/scene/game_object.h"

namespace Popvale {

void BoosterBubble::ShowExplosionFx(FxPool& fxPool) {
  ShowFxAt(fxPool.GetBoosterBubblePool(Type), GetTransform().Position());
}

void BombBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("Bomb"); }

void HorizontalBombBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("BombHorizontal"); }

}  // namespace Popvale

#include "board/bubbles/purchasable_booster_bubble.h"

#include "game/sound_player.h"

namespace Popvale {

void BombBoosterBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("BigBomb"); }

void HorizontalBombBoosterBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("BombHorizontal"); }

void RainbowBoosterBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("Windmill"); }

void MissileBombBoosterBubble::PlaySoundFx() { SoundPlayer::PlaySoundFx("Missile"); }

}  // namespace Popvale

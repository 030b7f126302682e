#include "board/bubbles/purchasable_booster_bubble.h"

#include "board/bubbles/bubble_sounds.h"

namespace Popvale {

void BombBoosterBubble::PlaySoundFx() { BubbleSounds::Play("BigBomb"); }

void HorizontalBombBoosterBubble::PlaySoundFx() { BubbleSounds::Play("BombHorizontal"); }

void RainbowBoosterBubble::PlaySoundFx() { BubbleSounds::Play("Windmill"); }

void MissileBombBoosterBubble::PlaySoundFx() { BubbleSounds::Play("Missile"); }

}  // namespace Popvale

// The colour refresh run whenever input is unlocked: a launcher bubble whose colour has left the board explodes
// and a bubble the board can still use takes its slot.

#include <algorithm>

#include "board/bubble_factory.h"
#include "board/bubbles/color_bubble.h"
#include "board/level.h"
#include "board/pools/fx_pool.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween_manager.h"
#include "rules/game_logic.h"
#include "shooting/player_bubbles.h"

namespace Popvale {

void PlayerBubbles::UpdateCreatedBubbles() {
  BubbleFactory* factory = Context().factory;
  if (!factory || factory->ShootingColorTypes.empty()) return;
  if (isPlayingEndGameSequence || IsSpecialBubbleActive || !primaryBubble) return;
  // Never while a bubble is on its way between slots: it could be the one replaced.
  if (isSwappingBubbles || isSpawningNextBubbles()) return;
  const Level* board = Context().gameLogic ? Context().gameLogic->level() : nullptr;
  if (!board) return;

  factory->PostLevelReset(*board);
  const std::vector<ColorBubbleType>& onBoard = factory->ShootingColorTypes;
  // With no colour left on the board there is nothing to match against (the level is being won).
  if (onBoard.empty()) return;

  struct Slot {
    engine::Ref<engine::GameObject>* bubble;
    engine::Vec3 position;
    float scale;
  };
  const Slot slots[] = {{&primaryBubble, SlotP(), kSlotScale},
                        {&secondaryBubble, SlotS(), kWaitingScale},
                        {&thirdBubble, SlotT(), kWaitingScale}};
  for (const Slot& slot : slots) {
    engine::GameObject* old = slot.bubble->Get();
    auto* colorBubble = old ? old->GetComponent<ColorBubble>() : nullptr;
    if (!colorBubble || std::find(onBoard.begin(), onBoard.end(), colorBubble->Type) != onBoard.end()) continue;
    if (FxPool* fxPool = Context().pools.fxPool) colorBubble->ShowExplosionFx(*fxPool);
    const bool wasCurrent = CurrentBubble == old;
    Tweens().Kill(old);
    ReturnToPool(old);
    *slot.bubble = CreateSlotBubble(slot.position, slot.scale);
    if (wasCurrent) CurrentBubble = *slot.bubble;
  }
}

}  // namespace Popvale

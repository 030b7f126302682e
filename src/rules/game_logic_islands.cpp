// Dropping what no longer hangs from the top row once a group has gone.

#include <algorithm>

#include "board/bubbles/blocker_bubble.h"
#include "board/bubbles/bubble.h"
#include "board/bubbles/bubble_animations.h"
#include "board/bubbles/color_bubble.h"
#include "board/config/gameplay_constants.h"
#include "board/level.h"
#include "board/pools/fx_pool.h"
#include "platform/routine/routine_handle.h"
#include "rules/game_logic.h"

namespace Popvale {

namespace {

bool IsBlockerOf(const Bubble* bubble, BlockerBubbleType type) {
  const auto* blocker = BubbleAs<BlockerBubble>(bubble);
  return blocker && blocker->Type == type;
}

}  // namespace

void GameLogic::RemoveFloatingBubbles() {
  if (!IsActiveAndEnabled()) {
    // No routine can run now: the step ends at once, as a cut-short routine's would.
    IsRemovingFloating = false;
    isMatchEnd = true;
    return;
  }
  StartRoutine(FloatingBubblesRoutine(WorkToken(Context().work, this, "GameLogic: the drop of floating islands")));
}

engine::Routine GameLogic::FloatingBubblesRoutine([[maybe_unused]] WorkToken work) {
  std::vector<engine::Ref<Bubble>> toRemove;
  if (level_) {
    for (const std::vector<Bubble*>& island : LevelUtils::FindFloatingIslands(*level_)) {
      // A sticky bubble holds an island of two or more in place; alone it goes (destroyed where it is).
      const bool held = island.size() >= 2 && std::any_of(island.begin(), island.end(), [](const Bubble* bubble) {
                          return IsBlockerOf(bubble, BlockerBubbleType::StickyBubble);
                        });
      if (!held) toRemove.insert(toRemove.end(), island.begin(), island.end());
    }
  }
  for (const engine::Ref<Bubble>& ref : toRemove) {
    Bubble* bubble = ref.Get();
    const bool flashes =
        IsBlockerOf(bubble, BlockerBubbleType::VoidBubble) || IsBlockerOf(bubble, BlockerBubbleType::StickyBubble);
    if (BubbleAs<ColorBubble>(bubble)) FireAnimatorTrigger(bubble->GetGameObject(), "Falling");
    if (FxPool* fxPool = Context().pools.fxPool; flashes && fxPool) bubble->ShowExplosionFx(*fxPool);
  }

  if (toRemove.empty()) {
    co_await engine::NextFrame{};
    CheckGoals();
  } else {
    IsRemovingFloating = true;
    co_await engine::WaitForSeconds{GameplayConstants::FloatingIslandsRemovalDelay};
    // Only what is still where it was found drops: a bubble taken by another destruction meanwhile is not
    // dropped twice, nor one already back from its pool in a new life.
    std::vector<Bubble*> dropping;
    for (const engine::Ref<Bubble>& ref : toRemove) {
      if (Bubble* bubble = ref.Get(); bubble && IsOnBoard(*bubble)) dropping.push_back(bubble);
    }
    DestroyTiles(dropping, true, true);
  }
  isMatchEnd = true;
}

}  // namespace Popvale

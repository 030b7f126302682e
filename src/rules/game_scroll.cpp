#include "rules/game_scroll.h"

#include "platform/scene/clone_map.h"
#include "level/game_loop_manager.h"

namespace Popvale {

void GameScroll::PerformScroll() {
  ++scrollRequests;
  isPerformScrollEnd = true;
  if (isScrollDisabled) return;
  // The ground is not followed yet, so it is always the ground of the last scroll: the request ends here.
  if (GameLoopManager) GameLoopManager->ChangeStatesToAim();
}

void GameScroll::RemapReferences(const engine::CloneMap& map) { GameLoopManager = map.Map(GameLoopManager); }

}  // namespace Popvale

#include "rules/game_scroll.h"

namespace Popvale {

void GameScroll::PerformScroll() {
  ++scrollRequests;
  isPerformScrollEnd = true;
}

}  // namespace Popvale

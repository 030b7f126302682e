#pragma once
// Board scrolling as the rest of the level sees it: the scroll request made after every landing, destruction
// and drop, and the flag that tells a scroll has ended.
//
// The board does not follow its lowest row: every request finds the ground unchanged, which ends it at once with
// isPerformScrollEnd set, and nothing is left pending.

#include "platform/scene/component.h"

namespace Popvale {

class GameScroll : public engine::SceneComponentOf<GameScroll> {
 public:
  static constexpr const char* kComponentName = "GameScroll";

  bool isPerformScrollEnd = true;
  bool isScrollDisabled = false;
  // Requests seen, for tests and tools.
  int scrollRequests = 0;

  void PerformScroll();
};

}  // namespace Popvale

#pragma once
// Board scrolling as the rest of the level sees it: the scroll request made after every landing, destruction
// and drop, and the flag that tells the phase machine a scroll has ended.
//
// The scrolling rules themselves (measuring the lowest row, sliding the board, pinning it) are not part of this
// build yet: every request finds the ground unchanged, which ends it at once with isPerformScrollEnd set and a
// request for Aim_2, exactly as an unchanged ground does.

#include "platform/scene/component.h"

namespace Popvale {

class GameLoopManager;

class GameScroll : public engine::ComponentOf<GameScroll> {
 public:
  Popvale::GameLoopManager* GameLoopManager = nullptr;

  bool isPerformScrollEnd = true;
  bool isScrollDisabled = false;
  // Requests seen, for tests and tools.
  int scrollRequests = 0;

  void PerformScroll();

  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Popvale

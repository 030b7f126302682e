#pragma once
// Holds whether the launcher may take input. Writers: the popup layer (false when a popup opens, true when the
// last one closes) and the level-start popup. The single subscriber is the level's game loop manager, which
// assigns IsCanShootAction when it starts.

#include <functional>

#include "game/mono_single.h"

namespace Popvale {

class PlayManager : public engine::ComponentOf<PlayManager, MonoSingle<PlayManager>> {
 public:
  // Number of the level most recently won.
  int LastWinLevel = 0;
  // One subscriber slot: assigned, not added to.
  std::function<void(bool)> IsCanShootAction;
  // True while the popup layer holds the flag down (one of its popups is open, a popup that spans the scene load
  // included). A false that nobody holds is stale when a level starts, and the level clears it.
  bool HeldByPopups = false;

  bool IsCanShoot() const { return isCanShoot; }
  // Stores the value, then calls IsCanShootAction (if set) with it, also when the value did not change.
  void SetIsCanShoot(bool value);

 private:
  bool isCanShoot = true;
};

}  // namespace Popvale

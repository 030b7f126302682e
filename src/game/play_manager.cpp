#include "game/play_manager.h"

namespace Popvale {

void PlayManager::SetIsCanShoot(bool value) {
  isCanShoot = value;
  // Copied first: the subscriber may reassign the slot while it runs.
  const std::function<void(bool)> action = IsCanShootAction;
  if (action) action(value);
}

}  // namespace Popvale

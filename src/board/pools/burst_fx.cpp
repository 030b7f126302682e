/*
 * Spends the flag OnEnable sets, so later updates fire nothing until re-enabled.
 */
#include "board/pools/burst_fx.h"

#include "board/bubbles/bubble_animations.h"

namespace Popvale {

void BurstFx::Update() {
  if (!due_) return;
  due_ = false;
  FireAnimatorTrigger(GetGameObject(), kTrigger);
}

}  // namespace Popvale

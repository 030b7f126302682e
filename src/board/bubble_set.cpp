/*
 * Doubles the probe table and reinserts each stored pointer, since slots depend on the mask.
 */
#include "board/bubble_set.h"

namespace Popvale {

void BubbleSet::Grow() {
  std::vector<const Bubble*> old(slots_.size() * 2, nullptr);
  old.swap(slots_);
  mask_ = slots_.size() - 1;
  for (const Bubble* bubble : old) {
    if (bubble != nullptr) slots_[SlotOf(bubble)] = bubble;
  }
}

}  // namespace Popvale

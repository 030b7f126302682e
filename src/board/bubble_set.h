#pragma once
// A small set of bubbles by identity, for the visited bookkeeping of board queries: open addressing over a flat
// array, so a membership test is a hash and a probe or two instead of a walk through the result list. It only
// answers "seen before?"; the queries keep their results in their own ordered lists.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Popvale {

class Bubble;

class BubbleSet {
 public:
  // Room for about `expected` bubbles before the first growth.
  explicit BubbleSet(size_t expected = 8) {
    // Kept at most half full.
    const size_t capacity = std::bit_ceil(expected < 4 ? size_t(8) : expected * 2);
    slots_.assign(capacity, nullptr);
    mask_ = capacity - 1;
  }

  bool Contains(const Bubble* bubble) const { return bubble != nullptr && slots_[SlotOf(bubble)] == bubble; }

  // Adds the bubble; false when it was already there. nullptr is never stored.
  bool Insert(const Bubble* bubble) {
    if (bubble == nullptr) return false;
    size_t slot = SlotOf(bubble);
    if (slots_[slot] == bubble) return false;
    if ((count_ + 1) * 2 > slots_.size()) {
      Grow();
      slot = SlotOf(bubble);
    }
    slots_[slot] = bubble;
    ++count_;
    return true;
  }

  size_t Size() const { return count_; }

 private:
  // The bubble's slot, or the empty slot where it would go.
  size_t SlotOf(const Bubble* bubble) const {
    // Objects are heap blocks: drop the alignment bits, then mix so neighbouring blocks spread over the table.
    const uint64_t key = (uint64_t(reinterpret_cast<uintptr_t>(bubble)) >> 4) * 0x9E3779B97F4A7C15ull;
    size_t slot = size_t(key >> 32) & mask_;
    while (slots_[slot] != nullptr && slots_[slot] != bubble) slot = (slot + 1) & mask_;
    return slot;
  }
  void Grow();

  std::vector<const Bubble*> slots_;
  size_t count_ = 0;
  size_t mask_ = 0;
};

}  // namespace Popvale
